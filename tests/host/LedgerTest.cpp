/*
 * Plays the payment ledger against a simulated host: a test files requests, pushes the host's
 * answers into the inbox as feed ids, polls, and compares the profile in memory with what has
 * reached the disk. An answer has no effect until poll() takes it, so the place of that call
 * decides what each check can see. The ledger, inbox, profile and folder come from the fixture and
 * are shared by the helpers here. Tests about restarts put kill() and restart() between the steps,
 * so that only saved requests and journalled answers carry over.
 */
#include <filesystem>
#include <fstream>

#include "HostFixture.h"
#include "Host/FeedId.h"

namespace {

struct Settlement {
    int id;
    PaymentLedger::Outcome outcome;
    int goldOnDisk;  // what a restart would show at the moment the dialog was told
};

// An open dialog of one channel, remembering what it was told.
class RecordingDialog : public PaymentLedger::Listener {
public:
    // Only the addresses of the fixture and of its reader function are kept, so the fixture must
    // outlive the dialog.
    explicit RecordingDialog(const HostFixture* fixture, int (HostFixture::*gold)() const) : m_fixture(fixture), m_gold(gold) {}
    void onPaymentSettled(const PaymentLedger::Request& request, PaymentLedger::Outcome outcome) override
    {
        // The disk is read inside the callback, not after poll() returns: a ledger that told the
        // dialog first and saved afterwards would leave the old amount here.
        told.push_back({request.id, outcome, (m_fixture->*m_gold)()});
    }
    std::vector<Settlement> told;

private:
    const HostFixture* m_fixture;
    int (HostFixture::*m_gold)() const;
};

class LedgerTest : public HostFixture {
protected:
    // savedGold is inherited, so its address fits the HostFixture member pointer the constructor
    // takes. Callers hold the dialog in a local, because the ledger is given its address.
    RecordingDialog dialog() const { return RecordingDialog(this, &LedgerTest::savedGold); }
};

TEST_F(LedgerTest, ARequestIsSavedBeforeTheHostIsAskedAndSetsItsFlag)
{
    // A leftover answer in the gift channel, so the -1 checked further down must have been written
    // by request() itself.
    session().host.payResult[PayGift] = 7;
    std::string pendingOnDisk;
    // This ledger's charge callback opens a second store on the same folder. It sees just what was
    // on disk when the host was asked, which a look at the shared store in memory could not prove.
    m_ledger = std::make_unique<PaymentLedger>(*m_profile, *ze::UserDefault::getInstance(), *m_inbox, m_folder,
                                               [&](int) {
                                                   pendingOnDisk = ze::UserDefault(m_folder).getStringForKey(
                                                       PaymentLedger::kPendingKey);
                                               });
    int id = m_ledger->request(PayGift, 2, gold(1500, ProductKind::GiftBag));
    EXPECT_GT(id, 0);
    EXPECT_NE(pendingOnDisk.find(std::to_string(id) + " 1 2 1 "), std::string::npos) << pendingOnDisk;
    // The waiting mark goes to the requested channel alone; the mall's value stays 0.
    EXPECT_EQ(session().host.payResult[PayGift], -1);
    EXPECT_EQ(session().host.payResult[PayMall], 0);
    EXPECT_TRUE(m_ledger->isWaiting(PayGift));
    EXPECT_FALSE(m_ledger->isWaiting(PayMall));
}

TEST_F(LedgerTest, AFeedIdOutsideTheRangeIsNeverCharged)
{
    // Values on both sides of the range. The returned 0 means that no request was made, so neither
    // the charges nor the waiting list may grow.
    for (int feedId : {0, -1, 13}) {
        EXPECT_EQ(m_ledger->request(PayMall, feedId, gold(600)), 0);
        EXPECT_NE(logText().find("feed id " + std::to_string(feedId) + " is not a product"), std::string::npos);
    }
    EXPECT_TRUE(m_charged.empty());
    EXPECT_TRUE(m_ledger->pending().empty());
}

TEST_F(LedgerTest, EachApprovalCreditsOneRequestOnceAndSavesBeforeTellingTheDialog)
{
    RecordingDialog mall = dialog();
    m_ledger->setListener(PayMall, &mall);
    // Two requests before the first answer: both paid, both credited.
    int first = m_ledger->request(PayMall, 5, gold(1000));
    int second = m_ledger->request(PayMall, 5, gold(1000));
    m_inbox->push(5);
    EXPECT_TRUE(m_ledger->poll());
    ASSERT_EQ(mall.told.size(), 1u);
    // Both requests carry feed id 5, so the id alone cannot tell them apart: the older one is paid
    // first.
    EXPECT_EQ(mall.told[0].id, first);
    EXPECT_EQ(mall.told[0].goldOnDisk, 1000);
    m_inbox->push(5);
    m_inbox->push(5);  // a duplicate: nothing left to credit
    m_ledger->poll();
    ASSERT_EQ(mall.told.size(), 2u);
    EXPECT_EQ(mall.told[1].id, second);
    // Two requests of 1000 make 2000; the third answer would have made it 3000 had it been
    // credited.
    EXPECT_EQ(m_profile->getGoldCount(), 2000);
    EXPECT_EQ(savedGold(), 2000);
    EXPECT_NE(logText().find("approval of feed id 5 with no payment waiting; nothing credited"), std::string::npos);
    EXPECT_EQ(m_charged, (std::vector<int>{5, 5}));
}

TEST_F(LedgerTest, AnAnswerAfterTheDialogClosedIsStillCredited)
{
    RecordingDialog gift = dialog();
    m_ledger->setListener(PayGift, &gift);
    m_ledger->request(PayGift, 2, gold(1500, ProductKind::GiftBag));
    // Closing the dialog takes its address out of the ledger. The object itself lives on here, so
    // its empty list shows that it was really let go.
    m_ledger->setListener(PayGift, nullptr);
    m_inbox->push(2);
    m_ledger->poll();
    EXPECT_TRUE(gift.told.empty());
    EXPECT_EQ(savedGold(), 1500);
    EXPECT_FALSE(m_ledger->isWaiting(PayGift));
}

TEST_F(LedgerTest, OneAnswerSettlesOnlyTheRequestItPaysAmongTheFourDialogs)
{
    RecordingDialog mall = dialog(), gift = dialog();
    m_ledger->setListener(PayMall, &mall);
    m_ledger->setListener(PayGift, &gift);
    // The gift request is filed first on purpose: if an answer paid the oldest request whatever
    // its feed id, the gift's 1500 would be credited in place of the mall's 1000.
    m_ledger->request(PayGift, 2, gold(1500, ProductKind::GiftBag));
    int mallId = m_ledger->request(PayMall, 5, gold(1000));
    m_inbox->push(5);
    m_ledger->poll();
    EXPECT_EQ(savedGold(), 1000);
    ASSERT_EQ(mall.told.size(), 1u);
    EXPECT_EQ(mall.told[0].id, mallId);
    EXPECT_TRUE(gift.told.empty());
    EXPECT_TRUE(m_ledger->isWaiting(PayGift));
}

TEST_F(LedgerTest, ARefusalClearsTheOldestRequestAndCreditsNothing)
{
    RecordingDialog mall = dialog();
    m_ledger->setListener(PayMall, &mall);
    int first = m_ledger->request(PayMall, 4, gold(600));
    m_ledger->request(PayLottery, 8, gold(0, ProductKind::Lottery));
    // Both values count as refusals and neither names a waiting request, so each clears the
    // oldest: 0 takes the mall's, then 13 the lottery's. That is why the mall dialog is told once.
    for (int refusal : {0, 13}) {
        m_inbox->push(refusal);
        m_ledger->poll();
    }
    ASSERT_EQ(mall.told.size(), 1u);
    EXPECT_EQ(mall.told[0].id, first);
    EXPECT_EQ(mall.told[0].outcome, PaymentLedger::Outcome::Refused);
    EXPECT_TRUE(m_ledger->pending().empty());
    m_inbox->push(0);
    m_ledger->poll();
    EXPECT_NE(logText().find("refusal of feed id 0 with no payment waiting"), std::string::npos);
    EXPECT_EQ(savedGold(), 0);
}

TEST_F(LedgerTest, AnApprovalUnderAnotherFeedIdPaysTheOldestRequest)
{
    m_ledger->request(PayExit, 3, gold(2500, ProductKind::ExitBag));
    m_ledger->request(PayMall, 4, gold(600));
    // Feed id 4 matches the mall request and pays 600. Feed id 9 matches nothing, so it pays the
    // oldest one left, the exit bag with 2500, which makes 3100.
    m_inbox->push(4);
    m_inbox->push(9);
    m_ledger->poll();
    EXPECT_EQ(savedGold(), 3100);
    EXPECT_TRUE(m_ledger->pending().empty());
}

TEST_F(LedgerTest, EachKindIsCreditedByItsCreditorAfterARestartWithNoDialogOpen)
{
    // Counts of 10 stand at the first and the last of the nine places, so a record that is cut
    // short or shifted on its way through the store cannot compare equal.
    Product bag{ProductKind::GiftBag, 9, 2, 2500, {10, 0, 0, 0, 0, 0, 0, 0, 10}};
    m_ledger->request(PayGift, 3, bag);
    m_ledger->request(PayMall, 1, gold(200));
    kill();
    restart();
    std::vector<Product> bags;
    // Set after the restart and before the poll, on the ledger that does the crediting. It is
    // called for the gift bag alone; the mall's 200 is credited without it, giving 2500 + 200 =
    // 2700.
    m_ledger->setCreditor(ProductKind::GiftBag, [&](const Product& product, AllUserData& profile) {
        bags.push_back(product);
        PaymentLedger::creditContents(product, profile);
    });
    m_inbox->push(3);
    m_inbox->push(1);
    m_ledger->poll();
    ASSERT_EQ(bags.size(), 1u);
    EXPECT_EQ(bags[0], bag);
    EXPECT_EQ(savedGold(), 2700);
    EXPECT_EQ(savedInt(AllUserData::propKey(0)), 10);
    EXPECT_EQ(savedInt(AllUserData::propKey(8)), 10);
}

TEST_F(LedgerTest, AnAnswerJournaledBeforeAKillIsCreditedAtTheNextLaunch)
{
    m_ledger->request(PayMall, 6, gold(2000));
    m_inbox->push(6);
    kill();  // before any frame polled it
    restart();
    // Opening the ledger credits nothing by itself; the journalled answer waits for the first
    // poll.
    EXPECT_EQ(savedGold(), 0);
    m_ledger->poll();
    EXPECT_EQ(savedGold(), 2000);
    // The second restart shows that an answer already credited is not replayed from disk.
    kill();
    restart();
    m_ledger->poll();
    EXPECT_EQ(savedGold(), 2000);
}

TEST_F(LedgerTest, AnswersBeforeTheLedgerOpensAreKeptAndNumberedAfterTheJournal)
{
    m_ledger->request(PayMall, 6, gold(2000));
    m_ledger->request(PayMall, 7, gold(3000));
    m_inbox->push(6);
    kill();
    // The next launch: the host answers before the game has loaded its profile.
    ze::UserDefault::getInstance()->reload(m_folder);
    m_profile = std::make_unique<AllUserData>();
    m_profile->loadData();
    m_inbox = std::make_unique<PaymentInbox>();
    // No ledger exists yet, while the journal on disk still holds the answer for 6. This one must
    // be kept beside it, so that one poll credits 2000 + 3000.
    m_inbox->push(7);
    m_ledger = std::make_unique<PaymentLedger>(*m_profile, *ze::UserDefault::getInstance(), *m_inbox, m_folder,
                                               [](int) {});
    m_ledger->poll();
    EXPECT_EQ(savedGold(), 5000);
    EXPECT_FALSE(std::filesystem::exists(m_inbox->journalPath()));
}

TEST_F(LedgerTest, AKillBetweenTheSaveAndTheJournalCleanUpCreditsNothingTwice)
{
    m_ledger->request(PayMall, 5, gold(1000));
    m_inbox->push(5);
    std::string journal = m_inbox->journalPath();
    // The copy is taken while the answer is still in the journal, because the poll below clears it
    // away.
    std::filesystem::copy_file(journal, journal + ".kept");
    m_ledger->poll();
    // The next purchase of the same pack waits when the process dies with the old journal back.
    m_ledger->request(PayMall, 5, gold(1000));
    kill();
    // With the copy back, the disk looks as if the process had died after saving the credit but
    // before cleaning the journal.
    std::filesystem::rename(journal + ".kept", journal);
    restart();
    m_ledger->poll();
    // The replayed answer also fits the second request, which waits for the same feed id. Were it
    // not recognised as used, the gold would be 2000 and that request would be gone.
    EXPECT_EQ(savedGold(), 1000);
    EXPECT_TRUE(m_ledger->isWaiting(PayMall));
}

TEST_F(LedgerTest, DamagedRecordsAreSkippedWithALogLine)
{
    m_ledger->request(PayMall, 5, gold(1000));
    kill();
    {
        std::ofstream out(m_folder + "/" + PaymentInbox::kFileName, std::ios::app);
        out << "x 5\n1 5\n2 7";  // junk, a good answer, and a line cut short by a crash
    }
    ze::UserDefault* store = ze::UserDefault::getInstance();
    // The damaged record goes behind the good one, and the flush puts it on disk, where the
    // restart will read it.
    store->setStringForKey(PaymentLedger::kPendingKey, store->getStringForKey(PaymentLedger::kPendingKey) + "9 9 9;");
    store->flush();
    restart();
    EXPECT_EQ(m_ledger->pending().size(), 1u);
    m_ledger->poll();
    // The good line stands between two bad ones, so this also shows that reading goes on after the
    // junk.
    EXPECT_EQ(savedGold(), 1000);
    std::string log = logText();
    EXPECT_NE(log.find("skipping a damaged waiting payment \"9 9 9\""), std::string::npos);
    EXPECT_NE(log.find("skipping a damaged journal line"), std::string::npos);
}

}  // namespace
