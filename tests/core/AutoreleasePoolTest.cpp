/*
 * Checks when reference-counted objects die, by means of a counter that each Counted raises when
 * built and lowers when destroyed. A pool releases its objects when it is cleared or goes out of
 * scope, and the innermost living pool takes the new ones.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

using namespace ze;

namespace {
struct Counted : Ref {
    explicit Counted(int* alive) : m_alive(alive) { ++*m_alive; }
    ~Counted() override { --*m_alive; }
    int* m_alive;
};
}  // namespace

TEST(AutoreleasePool, ReleasesOnClearUnlessRetained)
{
    int alive = 0;
    AutoreleasePool pool;
    Counted* kept = new Counted(&alive);
    kept->autorelease();
    // This second reference outlives pool.clear(), so one of the two objects is left until
    // release() below.
    kept->retain();
    (new Counted(&alive))->autorelease();
    EXPECT_EQ(alive, 2);
    pool.clear();
    EXPECT_EQ(alive, 1);
    kept->release();
    EXPECT_EQ(alive, 0);
}

TEST(AutoreleasePool, NestedPoolsTakeObjectsWhileAlive)
{
    int alive = 0;
    AutoreleasePool outer;
    {
        AutoreleasePool inner;
        (new Counted(&alive))->autorelease();
        EXPECT_EQ(inner.size(), 1u);
        EXPECT_EQ(outer.size(), 0u);
    }
    EXPECT_EQ(alive, 0);
    (new Counted(&alive))->autorelease();
    EXPECT_EQ(outer.size(), 1u);
}

TEST(RefPtr, RetainsAndReleasesThroughCopiesAndMoves)
{
    int alive = 0;
    Counted* object = new Counted(&alive);
    {
        RefPtr<Counted> a(object);
        object->release();  // a holds the only reference now
        RefPtr<Counted> b = a;
        EXPECT_EQ(object->getReferenceCount(), 2u);
        // The copy raised the count to 2. The move hands b's reference to c, so the count stays 2
        // and b is empty.
        RefPtr<Counted> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(object->getReferenceCount(), 2u);
        a = nullptr;
        EXPECT_EQ(alive, 1);
        c = c;  // self-assignment keeps the object
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}
