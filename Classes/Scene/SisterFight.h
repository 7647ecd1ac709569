#pragma once

#include "Scene/BoxTile.h"
#include "engine/math/Vec2.h"

class PlayHost;

namespace ze {
class Node;
class Sprite;
}  // namespace ze

// The sister of the play screen's top panel: in level mode she cuts every goal fruit that flies
// to her, in challenge mode she fights the boss, and after fifteen hits the next boss enters.
// Also the helpers that place the characters for the challenge story.
class SisterFight {
public:
    static constexpr int kBossCount = 3;
    static constexpr int kHitsPerBoss = 15;
    static constexpr float kBossX = 270;
    static constexpr float kBossY = 107;
    static constexpr float kBossPushRange = 331;  // how far fifteen hits push a boss left
    static constexpr float kSlashReach = 220;
    static constexpr float kHitDelay = 0.2f;
    static constexpr float kCutAttackDelay = 0.6f;
    static constexpr float kSoundSeconds = 0.1f;  // a cut or strike sound plays at most this often
    static const ze::Vec2 kSisterRest;
    static const ze::Vec2 kSisterAttack;
    static const ze::Vec2 kBossEnterAt;
    static const ze::Vec2 kStoryBossAt;
    static const ze::Vec2 kStoryGirlAt;

    struct BossLook {
        const char* hit;
        const char* idle;
        float shadowY;
    };
    static constexpr BossLook kBosses[kBossCount] = {
        {"lansegwbd", "lansegwdaiji", -56}, {"hongsgwbd", "hongsgwdaiji", -65}, {"xiaozhubeida", "xiaozhudaiji", -46}};

    explicit SisterFight(PlayHost& host) : m_host(host) {}

    // The top panel where the sister stands (her node "nv") and the panel the cuts show in.
    void attach(ze::Node* panelTop, ze::Node* panelTopCut);
    void initSister();

    // Hits that a removal of count tiles lands on the boss: 0, 1 (1-3), 2 (4-5) or 3 (6+).
    static int hitsFor(int count);
    // Where the boss stands after hits accumulated hits.
    static ze::Vec2 bossPosition(int hits);

    // Level mode: the removed goal fruit's sprite flies up to the sister, who cuts it.
    void girlsCutFruit(ze::Sprite* fruit, TileType kind);
    // Challenge mode: count tiles were removed, so the sister strikes the boss.
    void girlsHitBoss(int count);
    // The sister jumps and strikes, then stands at rest again.
    void sisterAttack();

    // The boss arrives in the top panel (counters reset) with the slash effect, and the sister shows.
    void bossArrives();

    ze::Node* sister() const { return m_sister; }
    // The boss of the play, null until she has arrived.
    ze::Node* boss() const { return m_boss; }
    ze::Node* slash() const { return m_slash; }
    int bossIndex() const { return m_bossIndex; }
    int bossHits() const { return m_bossHits; }

    // Placement helpers of the story panels; each returns the node it added to parent.
    ze::Node* addSister(ze::Node* parent);
    ze::Node* addGirl(ze::Node* parent);
    ze::Node* addBoss(ze::Node* parent);
    ze::Node* addBossEnter(ze::Node* parent);

private:
    void strikeBoss();
    void nextBossEnters();
    void fruitArrived(const ze::Vec2& cutPoint, const ze::Vec2& flightEnd, TileType kind);

    PlayHost& m_host;
    ze::Node* m_panelTop = nullptr;
    ze::Node* m_panelTopCut = nullptr;
    ze::Node* m_sister = nullptr;
    ze::Node* m_boss = nullptr;
    ze::Node* m_slash = nullptr;
    int m_bossIndex = 0;
    int m_bossHits = 0;
    bool m_isCutSoundPlaying = false;
    bool m_isAttackSoundPlaying = false;
};
