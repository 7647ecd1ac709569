#include "Tools/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Scene/GameScene.h"
#include "Scene/GuideRunner.h"
#include "Scene/LoadScene.h"
#include "Tools/DialogBot.h"
#include "Tools/RewardBot.h"
#include "Tools/MapAutoPlayer.h"
#include "Tools/ChallengeBot.h"
#include "Tools/ShopBot.h"
#include "Tools/TitleBot.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kThinkSeconds = 0.35f;  // a pause between moves, as a quick player would take
constexpr int kPropEveryMoves = 7;

// Points of the runs through (col, row) after a swap: 3 in a line is a match, 4 or more makes
// a combo tile; goal fruits still wanted count extra.
int runValue(const std::vector<int>& g, int cols, int rows, int col, int row, const std::vector<int>& goals)
{
    const int kind = g[static_cast<size_t>(row * cols + col)];
    if (kind <= 0)
        return 0;
    auto same = [&](int c, int r) { return c >= 0 && c < cols && r >= 0 && r < rows && g[static_cast<size_t>(r * cols + c)] == kind; };
    int left = 0, rightRun = 0, down = 0, up = 0;
    while (same(col - left - 1, row))
        ++left;
    while (same(col + rightRun + 1, row))
        ++rightRun;
    while (same(col, row - down - 1))
        ++down;
    while (same(col, row + up + 1))
        ++up;
    const int h = left + rightRun + 1;
    const int v = down + up + 1;
    int removed = 0;
    int value = 0;
    for (int run : {h, v}) {
        if (run < 3)
            continue;
        removed += run;
        value += run == 3 ? 10 : run == 4 ? 30 : 60;
    }
    if (h >= 3 && v >= 3)
        value += 30;  // an L or T shape makes a combo tile too
    if (removed > 0 && std::find(goals.begin(), goals.end(), kind) != goals.end())
        value += 12 * removed;
    return value;
}

class Driver {
public:
    void tick(float dt);

private:
    GameScene* findScene() const;
    void touch(ze::TouchPhase phase, const ze::Vec2& at);
    bool tryProp(GameScene& scene);
    bool followGuide(GameScene& scene);
    void startGesture();

    int m_gesture = 0;  // frames left of the gesture in progress
    ze::Vec2 m_from, m_to;
    bool m_drag = false;
    float m_idle = 0;
    int m_moves = 0;
    int m_touchId = 1000;
    TitleBot m_title;
};

GameScene* Driver::findScene() const
{
    ze::Scene* running = ze::Director::getInstance()->getRunningScene();
    return running ? dynamic_cast<GameScene*>(running->getChildByTag(GameScene::kLayerTag)) : nullptr;
}

void Driver::touch(ze::TouchPhase phase, const ze::Vec2& at)
{
    ze::Director::getInstance()->getEventDispatcher()->handleTouch(phase, m_touchId, at);
}

bool Driver::tryProp(GameScene& scene)
{
    AllUserData* data = PublicApi::GetInstance()->getUserData();
    const bool level = session().curMode == CurMode_gate;
    const int slot = level ? (m_moves / kPropEveryMoves % 2 ? 3 : 1) : 1 + m_moves / kPropEveryMoves % 4;
    const int key = level ? slot : slot + 4;
    if (data->allProps[key] <= 0 || !scene.props().propButton(slot))
        return false;
    m_from = m_to = scene.props().propButton(slot)->convertToWorldSpaceAR(ze::Vec2());
    m_drag = false;
    return true;
}

// A tutorial on show waits for the touch it teaches: a swap of the two cells its clear spot
// uncovers, else a tap on the spot (a cell, a prop button, or the circle of a lesson).
bool Driver::followGuide(GameScene& scene)
{
    ze::Node* guide = scene.guides().current();
    ze::Node* spot = guide ? guide->getChildByName(LoadScene::kMaskSpotName) : nullptr;
    if (!spot)
        return false;
    const ze::Size size = spot->getContentSize();
    const ze::Vec2 bottomLeft = spot->convertToWorldSpace(ze::Vec2());
    const ze::Vec2 topRight = spot->convertToWorldSpace(ze::Vec2(size.width, size.height));
    const ze::Vec2 centre = (bottomLeft + topRight) * 0.5f;
    const ze::Vec2 half = (topRight - bottomLeft) * 0.25f;
    m_from = m_to = centre;
    m_drag = false;
    if (size.height > 1.7f * size.width || size.width > 1.7f * size.height) {
        const bool tall = size.height > size.width;
        m_from = centre + (tall ? ze::Vec2(0, half.y) : ze::Vec2(-half.x, 0));
        m_to = centre - (tall ? ze::Vec2(0, half.y) : ze::Vec2(-half.x, 0));
        m_drag = true;
    }
    return true;
}

void Driver::tick(float dt)
{
    if (m_gesture > 0) {
        // A gesture runs over three frames: began, moved, ended.
        if (m_gesture == 2 && m_drag)
            touch(ze::TouchPhase::Moved, m_to);
        if (m_gesture == 1)
            touch(ze::TouchPhase::Ended, m_to);
        --m_gesture;
        return;
    }
    GameScene* scene = findScene();
    if (!scene) {
        // Each play starts the bot's prop schedule afresh: a play must not depend on the one before.
        m_moves = 0;
        m_idle = 0;
        if (m_title.choose(dt, m_from)) {
            m_to = m_from;
            m_drag = false;
            startGesture();
        }
        return;
    }
    GameBox* box = scene->box();
    if (scene->guides().isShowing()) {
        m_idle += dt;
        if (m_idle < kThinkSeconds || !followGuide(*scene))
            return;
        m_idle = 0;
        startGesture();
        return;
    }
    const bool busy = box->getLock() || scene->swapInput().isFruitMoving() || !box->isStarted || box->isGameOver ||
                      !scene->isUpdating() || box->clock.inAwardTime() || scene->props().isHammerSwinging();
    if (busy) {
        m_idle = 0;
        return;
    }
    m_idle += dt;
    if (m_idle < kThinkSeconds)
        return;
    m_idle = 0;

    if (scene->props().mode() != PropMode::None) {
        // An armed prop waits for a tap: put it on the move's tile.
        AutoMove move = AutoPlayer::bestMove(*scene);
        m_from = m_to = scene->convertToWorldSpace(BoxTile::centreOf(move.col >= 0 ? move.col : 3, move.row >= 0 ? move.row : 4));
        m_drag = false;
    } else if (m_moves > 0 && m_moves % kPropEveryMoves == 0 && tryProp(*scene)) {
        ++m_moves;
    } else {
        AutoMove move = AutoPlayer::bestMove(*scene);
        if (move.col < 0)
            return;
        // Touches are screen points: the scene may be scaled to fit a shorter screen.
        const ze::Vec2 from = BoxTile::centreOf(move.col, move.row);
        m_from = scene->convertToWorldSpace(from);
        m_to = scene->convertToWorldSpace(from + ze::Vec2(60.0f * move.dc, 60.0f * move.dr));
        m_drag = move.dc != 0 || move.dr != 0;
        ++m_moves;
    }
    startGesture();
}

// A new finger goes down at m_from; tick moves it to m_to and lifts it over the next frames.
void Driver::startGesture()
{
    ++m_touchId;
    touch(ze::TouchPhase::Began, m_from);
    m_gesture = 2;
}

}  // namespace

AutoMove AutoPlayer::bestMove(const std::vector<int>& kinds, const std::vector<int>& combos, int cols, int rows,
                              const std::vector<int>& goalKinds)
{
    AutoMove best;
    std::vector<int> g = kinds;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const size_t i = static_cast<size_t>(r * cols + c);
            if (combos[i] > 0 && kinds[i] > 0) {
                // Firing a combo tile clears a line or more: worth more than a plain match.
                const int value = 4 * (25 + 5 * combos[i]);
                if (value > best.value)
                    best = {c, r, 0, 0, value};
            }
            for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
                const int c2 = c + dc;
                const int r2 = r + dr;
                if (c2 >= cols || r2 >= rows)
                    continue;
                const size_t j = static_cast<size_t>(r2 * cols + c2);
                if (g[i] <= 0 || g[j] <= 0 || g[i] == g[j])
                    continue;
                std::swap(g[i], g[j]);
                const int value = runValue(g, cols, rows, c, r, goalKinds) + runValue(g, cols, rows, c2, r2, goalKinds);
                std::swap(g[i], g[j]);
                // Lower moves shake more of the board loose; prefer them on ties.
                const int adjusted = value > 0 ? value * 4 + (rows - r) : 0;
                if (adjusted > best.value)
                    best = {c, r, dc, dr, adjusted};
            }
        }
    }
    return best;
}

AutoMove AutoPlayer::bestMove(const GameScene& scene)
{
    const GameBox& box = *scene.box();
    std::vector<int> kinds, combos;
    kinds.reserve(static_cast<size_t>(box.cols * box.rows));
    combos.reserve(kinds.capacity());
    for (int r = 0; r < box.rows; ++r) {
        for (int c = 0; c < box.cols; ++c) {
            const BoxTile* tile = box.tileAt(c, r);
            kinds.push_back(tile->value);
            combos.push_back(tile->comboType);
        }
    }
    std::vector<int> goals;
    if (session().curMode == CurMode_gate) {
        for (int i = 0; i < std::clamp(session().goalSum, 0, 4); ++i) {
            if (session().goalValue[i][2] < session().goalValue[i][1])
                goals.push_back(session().goalValue[i][0]);
        }
    }
    return bestMove(kinds, combos, box.cols, box.rows, goals);
}

namespace {

Driver& driver()
{
    static Driver instance;
    return instance;
}

}  // namespace

void startAutoPlayer(uint64_t seed)
{
    // A bot started again remembers nothing of an earlier run: the same seed gives the same play.
    driver() = Driver();
    ze::log("autoplay: the bot plays through the touch path");
    ze::Director::getInstance()->getScheduler()->scheduleUpdate(&driver(), 1000, false, [](float dt) { driver().tick(dt); });
    MapAutoPlayer::start();
    ChallengeBot::start(seed);
    DialogBot::start();
    // Its own stream: an offer taken or declined must not follow the add-time offers' draws.
    ShopBot::start(seed ^ 0x9e3779b97f4a7c15ULL);
    RewardBot::start();
}

void stopAutoPlayer()
{
    ze::Director::getInstance()->getScheduler()->unscheduleUpdate(&driver());
    MapAutoPlayer::stop();
    ChallengeBot::stop();
    DialogBot::stop();
    ShopBot::stop();
    RewardBot::stop();
}
