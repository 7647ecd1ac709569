#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Data/AllUserData.h"
#include "Data/Session.h"
#include "Host/PaymentInbox.h"
#include "Host/PaymentLedger.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefault.h"

// A fresh data folder per test holding the settings store and the answer journal, a profile
// loaded from it, and one "process" of the payment side (an inbox and a ledger). kill() drops
// the process without saving anything; restart() reads everything back from disk, as a new
// launch would.
class HostFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // Every store flush and journal entry is synced: memory-backed folders keep that cheap.
        std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/ze-host-XXXXXX" : "/tmp/ze-host-XXXXXX";
        m_folder = mkdtemp(pattern.data());
        ze::FileUtils::getInstance()->setWritablePath(m_folder);
        ze::Log::setFile(m_folder + "/log.txt");
        session().reset();
        restart();
    }
    void TearDown() override
    {
        kill();
        ze::Log::closeFile();
        std::filesystem::remove_all(m_folder);
        session().reset();
    }

    void kill()
    {
        m_ledger.reset();
        m_inbox.reset();
    }
    void restart()
    {
        kill();
        ze::UserDefault::getInstance()->reload(m_folder);
        m_profile = std::make_unique<AllUserData>();
        m_profile->loadData();
        m_inbox = std::make_unique<PaymentInbox>();
        m_ledger = std::make_unique<PaymentLedger>(*m_profile, *ze::UserDefault::getInstance(), *m_inbox, m_folder,
                                                   [this](int feedId) { m_charged.push_back(feedId); });
    }

    // A value as the next launch would read it from disk (the running store is left alone).
    int savedInt(const std::string& key) const { return ze::UserDefault(m_folder).getIntegerForKey(key.c_str(), 0); }
    int savedGold() const { return savedInt("sGoldCount"); }

    std::string logText() const
    {
        std::ifstream in(m_folder + "/log.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static Product gold(int amount, ProductKind kind = ProductKind::Mall)
    {
        Product product;
        product.kind = kind;
        product.gold = amount;
        return product;
    }

    std::string m_folder;
    std::unique_ptr<AllUserData> m_profile;
    std::unique_ptr<PaymentInbox> m_inbox;
    std::unique_ptr<PaymentLedger> m_ledger;
    std::vector<int> m_charged;  // feed ids the ledger asked the host to charge
};
