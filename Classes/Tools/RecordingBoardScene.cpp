/*
 * Answers the board's calls to its scene by appending events to one list in call order, which
 * eventsOfType and totalScore read back. The single node m_root serves as scene node, effect layer
 * and dialog layer alike. advance and completeFalls step the director's action manager in fixed
 * frames, which is how falls and delayed steps get their time.
 */
#include "Tools/RecordingBoardScene.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace {

// How long the play scene's goal-fruit flight takes before the fruit is disposed of.
constexpr float kGoalFlightTime = 0.9f;
constexpr float kFrame = 1.0f / 60;

BoardEvent atCell(const char* type, const ze::Vec2& pos)
{
    BoardEvent e;
    e.type = type;
    // The caller passes only a position, so the cell is worked out from it.
    e.col = BoxTile::colAt(pos.x);
    e.row = BoxTile::rowAt(pos.y);
    return e;
}

}  // namespace

RecordingBoardScene::RecordingBoardScene() : m_root(ze::Node::create())
{
    // The enter calls are made by hand because the director does not show this node; they are what
    // makes it a running one.
    m_root->onEnter();
    m_root->onEnterTransitionDidFinish();
}

RecordingBoardScene::~RecordingBoardScene()
{
    m_root->onExit();
    m_root->cleanup();
}

std::vector<BoardEvent> RecordingBoardScene::eventsOfType(std::string_view type) const
{
    std::vector<BoardEvent> out;
    for (const BoardEvent& e : m_events)
        if (e.type == type)
            out.push_back(e);
    return out;
}

int RecordingBoardScene::totalScore() const
{
    int sum = 0;
    // Score events of kinds that are not fruit stay in the list but are left out of the sum.
    for (const BoardEvent& e : m_events)
        if (e.type == "score" && isFruitKind(e.kind))
            sum += e.points;
    return sum;
}

void RecordingBoardScene::advance(float seconds)
{
    ze::ActionManager* actions = ze::Director::getInstance()->getActionManager();
    // Whole frames only, so time is rounded up: 0.04 s takes three steps, which is 0.05 s.
    for (float t = 0; t < seconds; t += kFrame)
        actions->update(kFrame);
}

bool RecordingBoardScene::completeFalls(const GameBox& box, float maxSeconds)
{
    ze::ActionManager* actions = ze::Director::getInstance()->getActionManager();
    // The falls are checked before each frame, so a board already at rest uses no time.
    for (float t = 0; box.fallCount() > 0 && t < maxSeconds; t += kFrame)
        actions->update(kFrame);
    return box.fallCount() <= 0;
}

void RecordingBoardScene::record(const char* type, int count)
{
    BoardEvent e;
    e.type = type;
    e.count = count;
    m_events.push_back(e);
}

void RecordingBoardScene::actionHint(const ze::Vec2& pos, int score, TileType kind)
{
    BoardEvent e = atCell("score", pos);
    e.points = score;
    e.kind = kind;
    m_events.push_back(e);
}

void RecordingBoardScene::playEffect0(const ze::Vec2&, int col, int row, TileType kind)
{
    BoardEvent e;
    e.type = "burst";
    e.col = col;
    e.row = row;
    e.kind = kind;
    m_events.push_back(e);
    // This overload raises the effect count and the combo one does not; it comes down only through
    // setEffectCount.
    ++m_effectCount;
}

void RecordingBoardScene::playEffect0(const ze::Vec2& pos, int comboKind, TileType kind, int)
{
    BoardEvent e = atCell("combo_effect", pos);
    e.combo = comboKind;
    e.kind = kind;
    m_events.push_back(e);
}

int RecordingBoardScene::updatePanel(TileType kind, int n)
{
    BoardEvent e;
    e.type = "updatePanel";
    e.kind = kind;
    e.count = n;
    m_events.push_back(e);
    return m_goalKinds.count(kind) ? 1 : 0;
}

void RecordingBoardScene::updateProgress(int count) { record("updateProgress", count); }

void RecordingBoardScene::updateJuice(float value, int phase)
{
    record("updateJuice", phase);
    // record has just appended the event and takes no float, so the value is added to the last
    // one.
    m_events.back().value = value;
}

void RecordingBoardScene::updateEnery(float value, int phase)
{
    record("updateEnery", phase);
    m_events.back().value = value;
}

void RecordingBoardScene::girlsCutFruit(ze::Sprite* fruit, TileType kind)
{
    BoardEvent e;
    e.type = "girlsCutFruit";
    e.kind = kind;
    m_events.push_back(e);
    // The fruit stays until the actions have been stepped for 0.9 s, then removes itself. A null
    // fruit is still recorded.
    if (fruit)
        fruit->runAction(ze::Sequence::create(ze::DelayTime::create(kGoalFlightTime), ze::RemoveSelf::create(), nullptr));
}

void RecordingBoardScene::girlsHitBoss(int count) { record("girlsHitBoss", count); }

void RecordingBoardScene::setFillCount(int count) { record("setFillCount", count); }

void RecordingBoardScene::removalStarted(int count) { record("removal", count); }

void RecordingBoardScene::comboTileMade(const BoxTile& tile)
{
    BoardEvent e;
    e.type = "combo_tile";
    // The tile's x and y are its column and row, not a position on screen.
    e.col = tile.x;
    e.row = tile.y;
    e.combo = tile.comboType;
    e.kind = tile.value;
    m_events.push_back(e);
}
