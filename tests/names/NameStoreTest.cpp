/*
 * Tests the store of claimed names directly, without a server in front of it. The tests open a
 * database file in a temporary directory, claim names and compare the outcomes: Claimed for the
 * first caller, Taken for later ones, Failed when the store could not decide. They also cover
 * reopening a file, sharing one between two stores and refusing paths that cannot hold a database.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

#include "NameStore.h"
#include "TempDir.h"

namespace {

using names::NameStore;
using Outcome = NameStore::Outcome;

// An ASSERT cannot be used in a function that returns a value, so this only records the failure;
// callers still have to check for null before using the store.
std::unique_ptr<NameStore> openStore(const std::string& path)
{
    std::string error;
    auto store = NameStore::open(path, error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

class NameStoreTest : public ::testing::Test {
protected:
    // m_dir must stay above m_db, whose initializer calls it.
    TempDir m_dir;
    std::string m_db = m_dir.path("names.db");
};

TEST_F(NameStoreTest, ClaimsAFreeNameOnceAndKeepsCaseApart)
{
    auto store = openStore(m_db);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->claim("Kiwi").outcome, Outcome::Claimed);
    EXPECT_EQ(store->claim("Kiwi").outcome, Outcome::Taken);
    EXPECT_EQ(store->claim("kiwi").outcome, Outcome::Claimed);
    EXPECT_EQ(store->claim("Kiwi2").outcome, Outcome::Claimed);
}

TEST_F(NameStoreTest, ClaimsOutliveTheStore)
{
    {
        // The inner block destroys this store before the file is opened again, so the second store
        // can know about "Mango" only from the disk.
        auto store = openStore(m_db);
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(store->claim("Mango").outcome, Outcome::Claimed);
    }
    auto reopened = openStore(m_db);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->claim("Mango").outcome, Outcome::Taken);
    EXPECT_EQ(reopened->claim("Papaya").outcome, Outcome::Claimed);
}

// Two stores on one file stand for two server processes: each name still has exactly one winner.
TEST_F(NameStoreTest, TwoStoresOnOneFileGiveEachNameOneWinner)
{
    auto first = openStore(m_db);
    auto second = openStore(m_db);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    constexpr int nameCount = 40;
    std::vector<std::atomic<int>> winners(nameCount);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // Odd threads use the first store and even ones the second, four threads each. Claims thus
        // compete both inside one store and between two connections to the same file.
        NameStore& store = t % 2 ? *first : *second;
        threads.emplace_back([&store, &winners, &failures] {
            for (int n = 0; n < nameCount; ++n) {
                const Outcome outcome = store.claim("Lime" + std::to_string(n)).outcome;
                if (outcome == Outcome::Claimed)
                    ++winners[n];
                // Failures are counted apart from lost races: of the 8 x 40 = 320 claims, 40 must
                // be Claimed and the other 280 Taken. Waiting for the other store's lock must not
                // surface as an error.
                if (outcome == Outcome::Failed)
                    ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    for (int n = 0; n < nameCount; ++n)
        EXPECT_EQ(winners[n], 1) << "Lime" << n;
}

TEST_F(NameStoreTest, RefusesFilesItCannotUse)
{
    const std::string notADatabase = m_dir.path("notes.txt");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the store tries to open it.
    std::ofstream(notADatabase) << "these are not the names you are looking for, not at all\n";
    // Three kinds of bad path: a file in a directory that does not exist, a file that is not a
    // database, and the directory itself, since an empty name leaves just the trailing slash.
    for (const std::string& path : {m_dir.path("missing/names.db"), notADatabase, m_dir.path("")}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_EQ(NameStore::open(path, error), nullptr);
        EXPECT_NE(error, "");
    }
}

}  // namespace
