/*
 * Holds payment answers between the thread that receives them and the ledger, and keeps them in a
 * journal file so that they survive a crash. push numbers, journals and queues an answer; take
 * hands the queue over; forget drops the applied ones from the file. open reads the journal back
 * and queues what lies above the last applied number. One mutex covers queue, path, numbering and
 * file.
 */
#include "Host/PaymentInbox.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "engine/base/Log.h"

namespace {

// A write may take only part of the text or be interrupted by a signal, so it goes on from where
// it stopped until everything is out.
bool writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string lineOf(const PaymentInbox::Answer& answer)
{
    return std::to_string(answer.seq) + " " + std::to_string(answer.feedId) + "\n";
}

}  // namespace

void PaymentInbox::push(int feedId)
{
    std::lock_guard lock(m_mutex);
    Answer answer{++m_lastSeq, feedId};
    // Until open() sets the path, answers live in memory only. A failed journal write is logged
    // but the answer is still queued, so this run can apply it.
    if (!m_path.empty() && !appendLocked(answer))
        ze::log("PaymentInbox: answer %d (feed id %d) could not be journaled: %s", answer.seq, feedId, std::strerror(errno));
    m_waiting.push_back(answer);
}

bool PaymentInbox::appendLocked(const Answer& answer)
{
    int fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // The answer counts as journaled only once fsync has succeeded, since written data may still
    // sit in the system's cache.
    bool ok = writeAll(fd, lineOf(answer)) && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::vector<PaymentInbox::Answer> PaymentInbox::readJournalLocked() const
{
    std::vector<Answer> answers;
    FILE* file = std::fopen(m_path.c_str(), "r");
    if (!file)
        return answers;
    char line[64];
    while (std::fgets(line, sizeof line, file)) {
        Answer answer{};
        // Must receive the newline itself: a cut "7 1" could be the start of "7 12", so a line
        // without its end is refused.
        char end = 0;
        // A line cut short by a crash during push() was never acknowledged: skip it.
        if (std::sscanf(line, "%d %d%c", &answer.seq, &answer.feedId, &end) == 3 && end == '\n' && answer.seq > 0)
            answers.push_back(answer);
        else
            ze::log("PaymentInbox: skipping a damaged journal line in %s", m_path.c_str());
    }
    std::fclose(file);
    return answers;
}

void PaymentInbox::open(const std::string& folder, int appliedSeq)
{
    std::lock_guard lock(m_mutex);
    m_path = folder.empty() || folder.back() == '/' ? folder + kFileName : folder + "/" + kFileName;
    std::deque<Answer> early = std::move(m_waiting);
    m_waiting.clear();
    // Numbering starts at appliedSeq because forget may have removed the journal; starting at 0
    // would give new answers numbers that count as applied. With appliedSeq 5 and journal entries
    // 5, 6 and 7, the last two are queued and the next answer becomes 8.
    m_lastSeq = appliedSeq;
    for (const Answer& answer : readJournalLocked()) {
        if (answer.seq > m_lastSeq)
            m_lastSeq = answer.seq;
        if (answer.seq > appliedSeq)
            m_waiting.push_back(answer);
    }
    // Answers that came before the journal was known are numbered after the journal's.
    for (Answer answer : early) {
        answer.seq = ++m_lastSeq;
        if (!appendLocked(answer))
            ze::log("PaymentInbox: answer %d (feed id %d) could not be journaled", answer.seq, answer.feedId);
        m_waiting.push_back(answer);
    }
}

bool PaymentInbox::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return !m_path.empty();
}

// Empties the queue but not the journal, so answers taken and not yet applied come back at the
// next open.
std::vector<PaymentInbox::Answer> PaymentInbox::take()
{
    std::lock_guard lock(m_mutex);
    std::vector<Answer> answers(m_waiting.begin(), m_waiting.end());
    m_waiting.clear();
    return answers;
}

// Call it only once appliedSeq is itself stored: after a crash, an answer erased too early could
// not be recovered.
void PaymentInbox::forget(int appliedSeq)
{
    std::lock_guard lock(m_mutex);
    if (m_path.empty())
        return;
    std::string kept;
    for (const Answer& answer : readJournalLocked()) {
        if (answer.seq > appliedSeq)
            kept += lineOf(answer);
    }
    if (kept.empty()) {
        if (::unlink(m_path.c_str()) != 0 && errno != ENOENT)
            ze::log("PaymentInbox: cannot remove %s: %s", m_path.c_str(), std::strerror(errno));
        return;
    }
    // The shorter journal is written and synced beside the old one and then renamed over it, so a
    // crash midway leaves the old journal in place.
    std::string temporary = m_path + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && writeAll(fd, kept) && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!ok || ::rename(temporary.c_str(), m_path.c_str()) != 0) {
        // Keeping the whole journal is safe: the applied answers are skipped by their numbers.
        ze::log("PaymentInbox: cannot rewrite %s: %s", m_path.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
    }
}

std::string PaymentInbox::journalPath() const
{
    std::lock_guard lock(m_mutex);
    return m_path;
}
