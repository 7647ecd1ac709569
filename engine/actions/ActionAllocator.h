#pragma once

#include <cstddef>

namespace ze {

// Recycles the memory of small action objects. A cascade of falls builds and drops hundreds
// of them a frame; handing their blocks back to a free list of their size class, instead of
// to the heap, makes that nearly free. Each thread keeps its own lists, so a block freed on
// another thread than the one that made it simply joins that thread's list (every block is
// a plain heap block of its class size). Larger sizes go straight to the heap.
class ActionAllocator {
public:
    static constexpr size_t MAX_POOLED_SIZE = 256;

    static void* allocate(size_t size);
    static void deallocate(void* block, size_t size);
};

}  // namespace ze
