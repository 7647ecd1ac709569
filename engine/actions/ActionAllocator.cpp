#include "engine/actions/ActionAllocator.h"

#include <new>

namespace ze {

namespace {

constexpr size_t kGranule = 16;
constexpr size_t kClasses = ActionAllocator::MAX_POOLED_SIZE / kGranule;
// Beyond this many spare blocks of a class, freed blocks go back to the heap, so that one
// big scene torn down does not pin its memory for the rest of the run.
constexpr size_t kMaxSpare = 512;

struct FreeBlock {
    FreeBlock* next;
};

// Trivially destructible, so that it stays usable while the thread's other thread-local
// objects are destroyed; the drain below empties it and closes it at thread exit.
struct FreeLists {
    FreeBlock* heads[kClasses];
    size_t counts[kClasses];
    bool closed;
};

thread_local FreeLists t_lists;

struct Drain {
    bool armed = false;
    ~Drain()
    {
        FreeLists& lists = t_lists;
        lists.closed = true;
        for (size_t c = 0; c < kClasses; ++c) {
            while (FreeBlock* block = lists.heads[c]) {
                lists.heads[c] = block->next;
                ::operator delete(block, (c + 1) * kGranule);
            }
            lists.counts[c] = 0;
        }
    }
};

thread_local Drain t_drain;

size_t classOf(size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }

}  // namespace

void* ActionAllocator::allocate(size_t size)
{
    if (size > MAX_POOLED_SIZE)
        return ::operator new(size);
    const size_t c = classOf(size);
    FreeLists& lists = t_lists;
    if (FreeBlock* block = lists.heads[c]) {
        lists.heads[c] = block->next;
        --lists.counts[c];
        return block;
    }
    if (!lists.closed)
        t_drain.armed = true;  // registers the drain of this thread's lists
    return ::operator new((c + 1) * kGranule);
}

void ActionAllocator::deallocate(void* block, size_t size)
{
    if (!block)
        return;
    if (size > MAX_POOLED_SIZE) {
        ::operator delete(block, size);
        return;
    }
    const size_t c = classOf(size);
    FreeLists& lists = t_lists;
    if (lists.closed || lists.counts[c] >= kMaxSpare) {
        ::operator delete(block, (c + 1) * kGranule);
        return;
    }
    if (!lists.heads[c])
        t_drain.armed = true;
    auto* free = static_cast<FreeBlock*>(block);
    free->next = lists.heads[c];
    lists.heads[c] = free;
    ++lists.counts[c];
}

}  // namespace ze
