/*
 * Tests the storage behind the actions: a map keyed by pointers, a holder for callables and an
 * allocator that recycles blocks. The map is compared with a standard one under random changes,
 * the holder is checked through the use count of a captured shared_ptr, and the allocator through
 * byte marks written into its blocks. The last test runs many nodes through the manager at once,
 * where a mix-up between targets would show in their counts. Random seeds are fixed, so a failure
 * can be repeated.
 */
#include <memory>
#include <random>
#include <thread>
#include <unordered_map>
#include <vector>

#include "ActionFixture.h"
#include "engine/actions/ActionAllocator.h"
#include "engine/actions/InlineFunction.h"
#include "engine/actions/PointerMap.h"

using namespace ze;

namespace {

// Churn against a reference map: removals must never hide keys that probed past the removed one.
TEST(PointerMapTest, FindsExactlyWhatWasSetAfterRandomSetsAndErases)
{
    // Only the addresses of these ints matter, as keys and values. With 300 of them over 20000
    // rounds, keys are often set again, erased, or erased while absent.
    std::vector<int> objects(300);
    PointerMap<int, int> map;
    std::unordered_map<const int*, int*> reference;
    std::mt19937 random(5);
    for (int round = 0; round < 20000; ++round) {
        int* key = &objects[random() % objects.size()];
        if (random() % 3 == 0) {
            map.erase(key);
            reference.erase(key);
        } else {
            int* value = &objects[random() % objects.size()];
            map.set(key, value);
            reference[key] = value;
        }
        if (round % 97 == 0) {
            // Goes through all 300 keys, not just those set, so a key that should be gone but is
            // still found counts as a failure too.
            for (const int& object : objects) {
                auto it = reference.find(&object);
                ASSERT_EQ(map.find(&object), it == reference.end() ? nullptr : it->second) << "round " << round;
            }
        }
    }
    EXPECT_EQ(map.size(), reference.size());
    EXPECT_EQ(map.find(nullptr), nullptr);
}

TEST(InlineFunctionTest, HoldsSmallAndLargeCallablesAndLetsGoOfTheirCaptures)
{
    auto token = std::make_shared<int>(0);
    struct Large {
        std::shared_ptr<int> token;
        // The padding alone fills CAPACITY, so together with the token this callable is too large
        // for it.
        char padding[InlineFunction<int()>::CAPACITY];
        int operator()() const { return ++*token; }
    };
    // A copy shares the target's captures, a move hands them over and empties its source.
    auto exercise = [&token](InlineFunction<int()> function) {
        // Counts are compared with this starting value because the caller's own token, and perhaps
        // a temporary, hold references too.
        const long before = token.use_count();
        InlineFunction<int()> copy = function;
        EXPECT_EQ(token.use_count(), before + 1);
        InlineFunction<int()> moved = std::move(function);
        EXPECT_FALSE(function);
        EXPECT_EQ(token.use_count(), before + 1);
        // Both callables raise the same shared int, so the second call returns one more than the
        // first. Two calls for each exercise() make the 4 checked below.
        const int first = copy();
        EXPECT_EQ(moved(), first + 1);
    };
    exercise([token] { return ++*token; });
    exercise(Large{token, {}});
    EXPECT_EQ(*token, 4);
    // Only the local token is left: the copies, the moved ones and the emptied sources have all
    // released their captures.
    EXPECT_EQ(token.use_count(), 1);

    // Wrapping an empty std::function or a null function pointer must give an empty holder, not
    // one that looks callable and fails when called.
    EXPECT_FALSE(InlineFunction<void()>(std::function<void()>()));
    EXPECT_FALSE(InlineFunction<void()>(static_cast<void (*)()>(nullptr)));
    EXPECT_TRUE(InlineFunction<void()>([] {}));
}

// Blocks of every size class, freed in a shuffled order and partly on another thread, come back
// whole: no block is handed out twice or too small for what it is asked for.
TEST(ActionAllocatorTest, RecycledBlocksAreWholeAndNeverShared)
{
    struct Block {
        unsigned char* data;
        size_t size;
    };
    std::mt19937 random(9);
    std::vector<Block> live;
    auto fill = [&](size_t count) {
        for (size_t i = 0; i < count; ++i) {
            // Sizes run from 1 to 64 bytes past MAX_POOLED_SIZE, so requests above the pooled
            // limit are covered as well.
            const size_t size = 1 + random() % (ActionAllocator::MAX_POOLED_SIZE + 64);
            auto* data = static_cast<unsigned char*>(ActionAllocator::allocate(size));
            std::fill(data, data + size, static_cast<unsigned char>(live.size()));
            live.push_back({data, size});
        }
    };
    auto checkAndFree = [&live](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            for (size_t b = 0; b < live[i].size; ++b)
                ASSERT_EQ(live[i].data[b], static_cast<unsigned char>(i));
            // The size passed here must be the one given to allocate, which is why Block keeps it.
            ActionAllocator::deallocate(live[i].data, live[i].size);
        }
    };
    // From the second round on, allocations can be served from blocks that the round before gave
    // back.
    for (int round = 0; round < 3; ++round) {
        fill(2000);
        std::shuffle(live.begin(), live.end(), random);
        // The shuffle moved the blocks, so each is marked again with its new index, cut to a byte:
        // block 300 holds 44. If two blocks overlapped, the later mark would damage the earlier
        // one.
        for (size_t i = 0; i < live.size(); ++i)
            std::fill(live[i].data, live[i].data + live[i].size, static_cast<unsigned char>(i));
        std::thread other([&] { checkAndFree(0, live.size() / 2); });
        // Joined before the main thread frees its half, so blocks change threads but no two
        // threads free at the same time.
        other.join();
        checkAndFree(live.size() / 2, live.size());
        live.clear();
    }
}

class ActionManagerChurnTest : public ActionFixture {};

// Hundreds of nodes start, finish, lose and restart their actions: every node's count and
// every call stay its own, round after round.
TEST_F(ActionManagerChurnTest, ManyTargetsKeepTheirOwnActionsThroughRounds)
{
    constexpr int kNodes = 300;
    std::vector<Node*> nodes;
    for (int i = 0; i < kNodes; ++i)
        nodes.push_back(addNode());
    for (int round = 0; round < 3; ++round) {
        // The sequences refer to this vector, which ends with the round. That holds because the
        // longest takes 0.5 and six steps of 0.1 are made, so none is left to call into it.
        std::vector<int> calls(kNodes, 0);
        for (int i = 0; i < kNodes; ++i) {
            Action* action = nodes[i]->runAction(Sequence::create(
                MoveBy::create(0.1f * static_cast<float>(i % 5 + 1), {1, 0}), CallFunc::create([&calls, i] { ++calls[i]; }),
                nullptr));
            action->setTag(i % 3);
            if (i % 7 == 0)
                nodes[i]->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        }
        // Takes the sequence of every eleventh node before its first step, so its call must never
        // come. Node 77 also has a rotation, which has to survive this.
        for (int i = 0; i < kNodes; i += 11)
            nodes[i]->stopActionByTag(i % 3);
        for (int k = 1; k <= 6; ++k) {
            step(0.1f);
            for (int i = 0; i < kNodes; ++i) {
                const bool stopped = i % 11 == 0;
                // The move of node i lasts i % 5 + 1 steps. Node 7 therefore counts 2 actions
                // after steps 1 and 2, and from step 3 on only its rotation.
                const bool finished = k >= i % 5 + 1;
                const size_t expected = (stopped || finished ? 0u : 1u) + (i % 7 == 0 ? 1u : 0u);
                ASSERT_EQ(nodes[i]->getNumberOfRunningActions(), expected) << "round " << round << " node " << i;
                ASSERT_EQ(calls[i], !stopped && finished ? 1 : 0) << "round " << round << " node " << i;
            }
        }
        // Only the endless rotations are left by now; clearing them lets the next round start from
        // zero on the same nodes.
        for (int i = 0; i < kNodes; i += 7)
            nodes[i]->stopAllActions();
        EXPECT_EQ(manager().getNumberOfRunningActions(), 0u);
    }
}

}  // namespace
