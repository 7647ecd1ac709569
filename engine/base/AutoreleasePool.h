#pragma once

#include <cstddef>
#include <vector>

namespace ze {

class Ref;

// Holds one reference of each object handed to it and drops them all on clear().
// Pools nest: the newest pool alive on this thread is the current one. The director owns
// the frame pool and clears it at the end of every frame.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return m_objects.size(); }

    // The innermost pool of this thread; a process-lifetime fallback pool when none was made.
    static AutoreleasePool& current();

private:
    std::vector<Ref*> m_objects;
    AutoreleasePool* m_previous = nullptr;
};

}  // namespace ze
