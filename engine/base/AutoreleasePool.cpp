#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace ze {

namespace {
thread_local AutoreleasePool* t_current = nullptr;
}

AutoreleasePool::AutoreleasePool() : m_previous(t_current)
{
    t_current = this;
}

AutoreleasePool::~AutoreleasePool()
{
    clear();
    t_current = m_previous;
}

void AutoreleasePool::addObject(Ref* object)
{
    m_objects.push_back(object);
}

void AutoreleasePool::clear()
{
    // Releasing may destroy objects whose destructors autorelease others: drain until empty.
    // The two lists trade places each round, so the pool keeps its storage from frame to frame.
    std::vector<Ref*> objects;
    while (!m_objects.empty()) {
        objects.swap(m_objects);
        for (Ref* object : objects)
            object->release();
        objects.clear();
    }
    if (objects.capacity() > m_objects.capacity())
        m_objects.swap(objects);
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

AutoreleasePool& AutoreleasePool::current()
{
    if (!t_current)
        new AutoreleasePool();  // becomes this thread's outermost pool, alive as long as the thread
    return *t_current;
}

}  // namespace ze
