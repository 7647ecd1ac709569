/*
 * Stores a callable of any matching type behind one fixed-size object. The constructor picks
 * in-place or heap storage and records the choice in m_ops, a table of functions for that exact
 * type; calls, copies, moves and destruction then go through the table. A null m_ops means empty,
 * and m_storage holds nothing usable in that state.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace ze {

template <typename Signature>
class InlineFunction;

// A copyable function wrapper like std::function, that keeps callables of up to CAPACITY bytes
// (a lambda holding a few references or pointers) inside itself instead of on the heap. Call
// actions are made by the hundred each frame, each with such a lambda.
template <typename R, typename... Args>
class InlineFunction<R(Args...)> {
public:
    static constexpr size_t CAPACITY = 48;

    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}
    // Empty when given an empty function (a null pointer, an empty std::function).
    template <typename F>
        requires(!std::is_same_v<std::decay_t<F>, InlineFunction> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    InlineFunction(F&& function)
    {
        using D = std::decay_t<F>;
        // Only types that convert to bool can be empty, so other callables skip the test.
        if constexpr (std::is_constructible_v<bool, const D&>) {
            if (!static_cast<bool>(function))
                return;
        }
        if constexpr (fitsInside<D>()) {
            ::new (static_cast<void*>(m_storage)) D(std::forward<F>(function));
            m_ops = &insideOps<D>;
        } else {
            *reinterpret_cast<D**>(m_storage) = new D(std::forward<F>(function));
            m_ops = &outsideOps<D>;
        }
    }
    InlineFunction(const InlineFunction& other) : m_ops(other.m_ops)
    {
        if (m_ops)
            m_ops->copy(m_storage, other.m_storage);
    }
    InlineFunction(InlineFunction&& other) noexcept : m_ops(std::exchange(other.m_ops, nullptr))
    {
        if (m_ops)
            m_ops->move(m_storage, other.m_storage);
    }
    InlineFunction& operator=(const InlineFunction& other)
    {
        if (this != &other) {
            // Copying first means that if the callable's copy throws, this object keeps its old
            // one.
            InlineFunction copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept
    {
        // Without this check, reset would destroy the very callable about to be moved.
        if (this != &other) {
            reset();
            m_ops = std::exchange(other.m_ops, nullptr);
            if (m_ops)
                m_ops->move(m_storage, other.m_storage);
        }
        return *this;
    }
    ~InlineFunction() { reset(); }

    explicit operator bool() const { return m_ops != nullptr; }
    // Must not be called when empty.
    R operator()(Args... args) const { return m_ops->invoke(m_storage, std::forward<Args>(args)...); }

private:
    struct Ops {
        R (*invoke)(void* storage, Args&&... args);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from);  // leaves from without a callable
        void (*destroy)(void* storage);
    };

    template <typename D>
    static constexpr bool fitsInside()
    {
        // A 48-byte lambda fits and a 56-byte one goes to the heap. The move must not throw
        // because the wrapper's own moves are noexcept.
        return sizeof(D) <= CAPACITY && alignof(D) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<D>;
    }

    template <typename D>
    static constexpr Ops insideOps = {
        [](void* s, Args&&... args) -> R { return std::invoke(*static_cast<D*>(s), std::forward<Args>(args)...); },
        [](void* to, const void* from) { ::new (to) D(*static_cast<const D*>(from)); },
        [](void* to, void* from) {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            // Ends the source's lifetime here, since its owner has already cleared m_ops and will
            // not destroy it.
            static_cast<D*>(from)->~D();
        },
        [](void* s) { static_cast<D*>(s)->~D(); },
    };

    // The storage holds only a D*, so a move hands over the pointer and a copy allocates a new D.
    template <typename D>
    static constexpr Ops outsideOps = {
        [](void* s, Args&&... args) -> R { return std::invoke(**static_cast<D**>(s), std::forward<Args>(args)...); },
        [](void* to, const void* from) { *static_cast<D**>(to) = new D(**static_cast<D* const*>(from)); },
        [](void* to, void* from) { *static_cast<D**>(to) = *static_cast<D**>(from); },
        [](void* s) { delete *static_cast<D**>(s); },
    };

    void reset()
    {
        // Clears m_ops before destroying, so code run by the callable's destructor already sees
        // this wrapper as empty.
        if (const Ops* ops = std::exchange(m_ops, nullptr))
            ops->destroy(m_storage);
    }

    // Mutable so that the const call operator can invoke callables that change their own state.
    alignas(std::max_align_t) mutable unsigned char m_storage[CAPACITY];
    const Ops* m_ops = nullptr;
};

}  // namespace ze
