#pragma once

namespace ze {

// Intrusive reference count. A new object starts with one reference owned by its creator;
// autorelease() hands that reference to the current release pool, drained once per frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;

private:
    unsigned m_referenceCount = 1;
};

// Allocates T, runs its init(args...), and hands it to the release pool; null when init fails.
template <typename T, typename... Args>
T* createAndInit(Args&&... args)
{
    T* object = new T();
    if (!object->init(static_cast<Args&&>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace ze
