#include <gtest/gtest.h>

#include "../support/ReadFile.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/Random.h"

// The board inspector's answers to a fixed set of generated cases, compared with the answers
// recorded in inspector-golden.txt (one line per case: its exit status and a hash of its output):
// any change of the board's rules, of the order of its calls to the scene or of its use of random
// fractions shows up as a difference. ZESTREL_INSPECTOR_RECORD=DIR writes this run's cases and
// answers in full to DIR/inspector-answers.txt and the hash lines to DIR/inspector-golden.txt (to
// compare two builds in full, or to record a new golden file after a deliberate change of the rules).
namespace {

constexpr int kCases = 400;
constexpr int kCols = 8;
constexpr int kRows = 9;
constexpr char kComboLetters[] = {'r', 'c', 'x', 'a'};

class CaseMaker {
public:
    explicit CaseMaker(uint64_t seed) : m_random(seed) {}

    int below(int n) { return static_cast<int>(m_random.next() * n); }
    bool chance(double p) { return m_random.next() < p; }

    // Few kinds make long runs and big groups; seven make the game's usual boards.
    // Also notes the combo cells, for the fire action to aim at.
    std::string rows(int kinds, double emptyShare, double comboShare)
    {
        m_comboCells.clear();
        std::string out = "[";
        for (int r = 0; r < kRows; ++r) {
            out += r ? ", \"" : "\"";
            for (int c = 0; c < kCols; ++c) {
                if (c)
                    out += ' ';
                out += chance(emptyShare) ? '0' : static_cast<char>('1' + below(kinds));
                if (chance(comboShare)) {
                    out += kComboLetters[below(4)];
                    m_comboCells.push_back({c, kRows - 1 - r});
                }
            }
            out += '"';
        }
        return out + "]";
    }

    std::string fractions(int count)
    {
        std::string out = "[";
        char text[16];
        for (int i = 0; i < count; ++i) {
            std::snprintf(text, sizeof text, "%s%.4f", i ? ", " : "", m_random.next());
            out += text;
        }
        return out + "]";
    }

    std::string action()
    {
        switch (below(6)) {
        case 0:
        case 1:
            return "\"scan\"";
        case 2:
            return "\"hint\"";
        case 3:
            return "\"refill\"";
        case 4:
            return "\"fire_all\"";
        default: {
            // Mostly at a combo tile; otherwise anywhere on the board or just off it.
            int col = below(kCols + 2) - 1;
            int row = below(kRows + 2) - 1;
            if (!m_comboCells.empty() && chance(0.75)) {
                const auto& cell = m_comboCells[static_cast<size_t>(below(static_cast<int>(m_comboCells.size())))];
                col = cell.first;
                row = cell.second;
            }
            return "{\"fire\": [" + std::to_string(col) + ", " + std::to_string(row) + "]}";
        }
        }
    }

    std::string nextCase()
    {
        const int kinds = 2 + below(6);
        const double emptyShare = chance(0.4) ? 0.15 : 0.0;
        const double comboShare = chance(0.5) ? 0.08 : 0.01;
        std::string text = "{";
        if (!chance(0.2))
            text += std::string("\"mode\": \"") + (chance(0.5) ? "level" : "challenge") + "\", ";
        text += "\"rows\": " + rows(kinds, emptyShare, comboShare);
        if (!chance(0.05))
            text += ", \"random\": " + fractions(chance(0.1) ? below(4) : 10 + below(120));
        return text + ", \"action\": " + action() + "}";
    }

private:
    ze::SeededRandom m_random;
    std::vector<std::pair<int, int>> m_comboCells;
};

struct Answer {
    int status = -1;
    std::string out;
};

Answer runInspector(const std::string& input, const std::string& path)
{
    std::ofstream(path) << input;
    const std::string command = std::string("'") + ZESTREL_BINARY + "' board '" + path + "' 2>&1";
    Answer answer;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return answer;
    std::array<char, 4096> buffer;
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        answer.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    answer.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return answer;
}

uint64_t fnv1a(const std::string& text)
{
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

std::string hashLine(int index, const Answer& answer)
{
    char line[64];
    std::snprintf(line, sizeof line, "case %d exit %d %016llx\n", index, answer.status,
                  static_cast<unsigned long long>(fnv1a(answer.out)));
    return line;
}

TEST(BoardInspectorGolden, AnswersMatchTheRecordedOnes)
{
    const std::string golden = readFile(std::string(ZESTREL_SOURCE_DIR) + "/tests/board/inspector-golden.txt");
    std::istringstream want(golden);
    const char* record = std::getenv("ZESTREL_INSPECTOR_RECORD");
    std::string hashes;
    std::string answers;
    CaseMaker maker(20261225);
    // A file of this process's own: the suite may run in two builds at once.
    const std::string input = ::testing::TempDir() + "/golden-case-" + std::to_string(::getpid()) + ".json";
    int differences = 0;
    for (int i = 0; i < kCases; ++i) {
        const std::string text = maker.nextCase();
        const Answer answer = runInspector(text, input);
        const std::string line = hashLine(i, answer);
        hashes += line;
        if (record)
            answers += "case " + std::to_string(i) + " " + text + "\nexit " + std::to_string(answer.status) + "\n" + answer.out;
        std::string wantLine;
        std::getline(want, wantLine);
        if (wantLine + "\n" != line && ++differences <= 3)
            ADD_FAILURE() << "case " << i << " " << text << "\nrecorded: " << wantLine << "\nnow:      " << line
                          << "exit " << answer.status << ": " << answer.out;
    }
    if (record) {
        std::ofstream(std::string(record) + "/inspector-answers.txt", std::ios::binary) << answers;
        std::ofstream(std::string(record) + "/inspector-golden.txt", std::ios::binary) << hashes;
    }
    EXPECT_EQ(differences, 0) << "cases whose answers differ from tests/board/inspector-golden.txt";
}

}  // namespace
