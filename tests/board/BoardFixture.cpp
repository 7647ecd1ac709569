/*
 * Prepares an 8 by 9 GameBox wired to a recording scene, and builds text boards for tests to load
 * into it. A test loads rows, acts on the box, then reads back empty cells, marks or score events.
 * Session, profile and random source are global, so SetUp sets them afresh for each test.
 */
#include "BoardFixture.h"

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "engine/base/Log.h"

void BoardFixture::SetUp()
{
    ze::Log::setQuiet(true);
    useSession();
    scene = std::make_unique<RecordingBoardScene>();
    box = ze::RefPtr<GameBox>(new GameBox(8, 9));
    // Gives up the reference that came with new, leaving the RefPtr to keep the box alive.
    box->release();
    box->scene = scene.get();
    box->setObserver(scene.get());
    box->setLock(true);
    setRandom({});
}

void BoardFixture::TearDown()
{
    // The box holds raw pointers to the scene, so it has to go first.
    box = nullptr;
    scene.reset();
    ze::Random::setSource(nullptr);
}

void BoardFixture::useSession(int mode, int level, int mapStep, int challengeStep, int challengeType)
{
    session().curMode = mode;
    session().curLevel = level;
    session().curChallengeType = challengeType;
    AllUserData* profile = PublicApi::GetInstance()->getUserData();
    profile->setIsFirstPlayer_mapGame(mapStep);
    profile->setIsFirstPlayer_challengeGame(challengeStep);
}

void BoardFixture::load(const Rows& rows)
{
    std::vector<BoardCell> cells;
    std::string error;
    ASSERT_TRUE(BoardText::parse(rows, 8, 9, cells, error)) << error;
    ScreenBoardText::load(*box, cells);
    // Drops whatever loading recorded, so a test sees only the events it causes.
    scene->clearEvents();
}

void BoardFixture::setRandom(std::vector<double> fractions)
{
    auto source = std::make_unique<ze::SequenceRandom>(std::move(fractions));
    // The raw pointer is taken before ownership moves to Random; randomsUsed() reads its count
    // through it.
    m_random = source.get();
    ze::Random::setSource(std::move(source));
}

std::set<Cell> BoardFixture::emptyCells() const
{
    std::set<Cell> out;
    for (const auto& t : box->tiles)
        if (t->value == EMPTY)
            out.insert({t->x, t->y});
    return out;
}

std::set<Cell> BoardFixture::markedCells() const
{
    std::set<Cell> out;
    for (const auto& t : box->tiles)
        if (t->isReadyRemove)
            out.insert({t->x, t->y});
    return out;
}

std::vector<int> BoardFixture::scores() const
{
    std::vector<int> out;
    for (const BoardEvent& e : scene->eventsOfType("score"))
        out.push_back(e.points);
    return out;
}

Rows boardWithoutMoves()
{
    // Rows alternate between two shifted period-3 patterns of six kinds, so no two equal kinds
    // are ever within one swap of a third.
    return {
        "1 2 3 1 2 3 1 2",
        "4 5 6 4 5 6 4 5",
        "2 3 1 2 3 1 2 3",
        "5 6 4 5 6 4 5 6",
        "3 1 2 3 1 2 3 1",
        "6 4 5 6 4 5 6 4",
        "1 2 3 1 2 3 1 2",
        "4 5 6 4 5 6 4 5",
        "2 3 1 2 3 1 2 3",
    };
}

// Splits the background rows into tokens, edits single cells and joins them again.
Rows withSevens(const std::vector<Cell>& cells, const std::vector<std::tuple<int, int, char>>& combos)
{
    Rows rows = boardWithoutMoves();
    std::vector<std::vector<std::string>> grid;
    for (const std::string& line : rows) {
        std::vector<std::string> tokens;
        std::string t;
        // The added space flushes the last token. Tokens must be one space apart, as a double
        // space would add an empty one and shift the columns.
        for (char ch : line + " ") {
            if (ch == ' ') {
                tokens.push_back(t);
                t.clear();
            } else {
                t += ch;
            }
        }
        grid.push_back(tokens);
    }
    // Row 8 is the first line, so a cell in row 0 is found at index 8.
    for (const Cell& c : cells)
        grid[static_cast<size_t>(8 - c.second)][static_cast<size_t>(c.first)] = "7";
    // Letters are appended after the sevens are placed; the other way round, a seven would
    // overwrite the letter of a cell named in both lists.
    for (const auto& [col, row, letter] : combos)
        grid[static_cast<size_t>(8 - row)][static_cast<size_t>(col)] += letter;
    Rows out;
    for (const auto& tokens : grid) {
        std::string line;
        for (size_t i = 0; i < tokens.size(); ++i)
            line += (i ? " " : "") + tokens[i];
        out.push_back(line);
    }
    return out;
}

