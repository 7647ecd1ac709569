/*
 * Ties one counted reference to a pointer's lifetime: taking an object retains it, the destructor
 * and reset() release it, and moves pass the reference on without touching the count.
 */
#pragma once

#include <cstddef>
#include <utility>

namespace ze {

// An owning reference to a Ref-counted object: retains on take, releases on drop.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Adds its own reference, so an object fresh from new has count 2 here and its creator must
    // still release one.
    RefPtr(T* object) : m_ptr(object) { if (m_ptr) m_ptr->retain(); }
    RefPtr(const RefPtr& other) : RefPtr(other.m_ptr) {}
    RefPtr(RefPtr&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { if (m_ptr) m_ptr->release(); }

    RefPtr& operator=(const RefPtr& other) { reset(other.m_ptr); return *this; }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = std::exchange(m_ptr, std::exchange(other.m_ptr, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* object) { reset(object); return *this; }
    RefPtr& operator=(std::nullptr_t) { reset(nullptr); return *this; }

    void reset(T* object = nullptr)
    {
        // Retaining first keeps self-assignment alive: a count of 1 goes to 2, then back to 1,
        // where releasing first would delete the object.
        if (object) object->retain();
        T* old = std::exchange(m_ptr, object);
        if (old) old->release();
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    operator T*() const { return m_ptr; }

private:
    T* m_ptr = nullptr;
};

}  // namespace ze
