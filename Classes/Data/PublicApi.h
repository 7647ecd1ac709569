#pragma once

#include <bitset>
#include <ctime>
#include <memory>

class AllUserData;
namespace ze {
class Layer;
}

// The dialog kinds PublicApi::createLayer builds.
enum LayerNode {
    LAYER_MALL = 0,
    LAYER_WHEEL = 1,
    LAYER_SETUP = 2,
    LAYER_OVERGATEMODE = 3,
    LAYER_PAUSE = 4,
    LAYER_DAILYAWARD = 5,
    LAYER_BACKPACK = 6,
    LAYER_FIRSTLOGIN = 7,
    LAYER_GATES = 8,
    LAYER_ADDTIME = 9,
    LAYER_GATEGOAL = 10,
    LAYER_EXIT = 11,
    LAYER_BUY = 12,
    LAYER_LOTTERYDRAW = 13,
    LAYER_GIFT = 14,
};

// The game's service object: owns the player profile for the whole process, builds dialog layers
// by kind and reads the local calendar clock.
class PublicApi {
public:
    static PublicApi* GetInstance();
    static PublicApi* m_pInstance;
    ~PublicApi();

    AllUserData* getUserData() const { return m_userData.get(); }

    // A new dialog of kind (not added anywhere; autoreleased), or null for an unknown kind or
    // a dialog that could not be set up.
    ze::Layer* createLayer(LayerNode kind, int arg);

    // The local date and time now, with the year absolute (e.g. 2015) and the month 1..12.
    std::tm GetCurTime() const;

    // Makes the dialogs in the factory's place (tests put doubles of dialogs there); a maker that
    // returns null leaves the kind to the factory. Null removes the maker.
    using LayerMaker = ze::Layer* (*)(LayerNode kind, int arg);
    void setLayerMaker(LayerMaker maker) { m_layerMaker = maker; }
    // Makes a kind fail to build, as a dialog whose set-up fails does (tests of the openers'
    // fall-backs); false builds it again.
    void setUnavailable(LayerNode kind, bool unavailable) { m_unavailable[kind] = unavailable; }

private:
    PublicApi() = default;
    void setUp();

    std::unique_ptr<AllUserData> m_userData;
    LayerMaker m_layerMaker = nullptr;
    std::bitset<LAYER_GIFT + 1> m_unavailable;
};
