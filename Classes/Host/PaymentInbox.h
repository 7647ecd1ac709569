#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

// The host's payment answers in arrival order. An answer is written to a journal file (and
// synced) before push() returns, so a process killed before the game applied it still applies
// it at the next launch. Each answer has a sequence number; the ledger saves the last number it
// applied with the profile, and answers up to it are never applied again.
class PaymentInbox {
public:
    static constexpr const char* kFileName = "PayAnswers.log";

    struct Answer {
        int seq;
        int feedId;
    };

    // Any thread. Before open() the answer waits in memory and is journaled by open().
    void push(int feedId);

    // Engine thread: the journal of folder; its answers after appliedSeq are taken again.
    void open(const std::string& folder, int appliedSeq);
    bool isOpen() const;
    // Engine thread: the answers not taken yet, oldest first.
    std::vector<Answer> take();
    // Engine thread: drops the journal's answers up to appliedSeq, once the profile that
    // applied them is saved.
    void forget(int appliedSeq);

    std::string journalPath() const;

private:
    bool appendLocked(const Answer& answer);
    std::vector<Answer> readJournalLocked() const;

    mutable std::mutex m_mutex;
    std::string m_path;
    std::deque<Answer> m_waiting;
    int m_lastSeq = 0;
};
