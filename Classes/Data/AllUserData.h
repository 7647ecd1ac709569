#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

// The player's profile: everything the game remembers between launches, mirrored in the engine's
// settings store one key per field. Setters change memory only; adders save at once.
class AllUserData {
public:
    // One stored scalar field: its store key, the member it fills and the default of a new player.
    using Member = std::variant<bool AllUserData::*, int AllUserData::*, float AllUserData::*, std::string AllUserData::*>;
    using Value = std::variant<bool, int, float, std::string>;
    // What the game can use of a stored number; a loaded value outside is moved to the nearest end.
    static constexpr double kUnbounded = 1e300;
    struct Field {
        const char* key;
        Member member;
        Value defaultValue;
        double low = -kUnbounded;
        double high = kUnbounded;
    };
    // Counters (gold, hearts, props, scores) stay far enough below the int limit for any credit.
    static constexpr int kMaxCount = 999999999;
    static constexpr int kPropCount = 9;           // prop ids 0..8, keys "ALLPROPS%02d"
    static constexpr int kChallengeTypeCount = 8;  // challenge types 0..7, keys "CHALLENGEGATEGOLD%02d"

    // The scalar fields in profile order.
    static const std::vector<Field>& fields();
    static std::string propKey(int propId);
    static std::string challengeGoldKey(int type);

    AllUserData();
    virtual ~AllUserData();

    void initData();
    void loadData();
    // Writes every field and flushes the store; false when the store could not be written.
    bool saveData();
    // Adds delta to prop propId in memory (ids outside 0..8 are kept but never saved).
    void addPropsCount(int propId, int delta);

    Value getValue(const Field& field) const;
    void setValue(const Field& field, const Value& value);

    virtual bool getIsFirstPlayer() const { return m_isFirstPlayer; }
    virtual void setIsFirstPlayer(bool v) { m_isFirstPlayer = v; }
    virtual bool getIsFirstPlayer_map() const { return m_isFirstPlayer_map; }
    virtual void setIsFirstPlayer_map(bool v) { m_isFirstPlayer_map = v; }
    virtual bool getIsFirstWheel() const { return m_isFirstWheel; }
    virtual void setIsFirstWheel(bool v) { m_isFirstWheel = v; }
    virtual int getIsFirstPlayer_challenge_process() const { return m_isFirstPlayer_challenge_process; }
    virtual void setIsFirstPlayer_challenge_process(int v) { m_isFirstPlayer_challenge_process = v; }
    virtual std::string getUserName() const { return m_userName; }
    virtual void setUserName(const std::string& v) { m_userName = v; }
    virtual int getUserHead() const { return m_userHead; }
    virtual void setUserHead(int v) { m_userHead = v; }
    virtual int getIsFirstPlayer_mapGame() const { return m_isFirstPlayer_mapGame; }
    virtual void setIsFirstPlayer_mapGame(int v) { m_isFirstPlayer_mapGame = v; }
    virtual void addIsFirstPlayer_mapGame(int v) { addAndSave(m_isFirstPlayer_mapGame, v); }
    virtual int getIsFirstPlayer_challengeGame() const { return m_isFirstPlayer_challengeGame; }
    virtual void setIsFirstPlayer_challengeGame(int v) { m_isFirstPlayer_challengeGame = v; }
    virtual void addIsFirstPlayer_challengeGame(int v) { addAndSave(m_isFirstPlayer_challengeGame, v); }
    virtual bool getIsMusic() const { return m_isMusic; }
    virtual void setIsMusic(bool v) { m_isMusic = v; }
    virtual bool getIsSound() const { return m_isSound; }
    virtual void setIsSound(bool v) { m_isSound = v; }
    virtual bool getIsNewPlayBag() const { return m_isNewPlayBag; }
    virtual void setIsNewPlayBag(bool v) { m_isNewPlayBag = v; }
    virtual float getMusicValue() const { return m_musicValue; }
    virtual void setMusicValue(float v) { m_musicValue = v; }
    virtual float getSoundValue() const { return m_soundValue; }
    virtual void setSoundValue(float v) { m_soundValue = v; }
    virtual int getLastYear() const { return m_lastYear; }
    virtual void setLastYear(int v) { m_lastYear = v; }
    virtual int getLastMonth() const { return m_lastMonth; }
    virtual void setLastMonth(int v) { m_lastMonth = v; }
    virtual int getLastDay() const { return m_lastDay; }
    virtual void setLastDay(int v) { m_lastDay = v; }
    virtual int getLastHou() const { return m_lastHou; }
    virtual void setLastHou(int v) { m_lastHou = v; }
    virtual int getLastMin() const { return m_lastMin; }
    virtual void setLastMin(int v) { m_lastMin = v; }
    virtual int getLastSec() const { return m_lastSec; }
    virtual void setLastSec(int v) { m_lastSec = v; }
    virtual int getContinuesDays() const { return m_continuesDays; }
    virtual void setContinuesDays(int v) { m_continuesDays = v; }
    virtual void addContinuesDays(int v) { addAndSave(m_continuesDays, v); }
    virtual int getCurLevel() const { return m_curLevel; }
    virtual void setCurLevel(int v) { m_curLevel = v; }
    virtual void addCurLevel(int v) { addAndSave(m_curLevel, v); }
    virtual int getHistoryLevel() const { return m_historyLevel; }
    virtual void setHistoryLevel(int v) { m_historyLevel = v; }
    virtual void addHistoryLevel(int v) { addAndSave(m_historyLevel, v); }
    virtual int getHistoryMostHighScore() const { return m_historyMostHighScore; }
    virtual void setHistoryMostHighScore(int v) { m_historyMostHighScore = v; }
    virtual void addHistoryMostHighScore(int v) { addAndSave(m_historyMostHighScore, v); }
    virtual int getMostLargeGate() const { return m_mostLargeGate; }
    virtual void setMostLargeGate(int v) { m_mostLargeGate = v; }
    virtual void addMostLargeGate(int v) { addAndSave(m_mostLargeGate, v); }
    virtual int getGoldCount() const { return m_goldCount; }
    virtual void setGoldCount(int v) { m_goldCount = v; }
    virtual void addGoldCount(int v) { addAndSave(m_goldCount, v); }
    virtual int getHeartCount() const { return m_heartCount; }
    virtual void setHeartCount(int v) { m_heartCount = v; }
    virtual void addHeartCount(int v) { addAndSave(m_heartCount, v); }
    virtual float getHeartTimer() const { return m_heartTimer; }
    virtual void setHeartTimer(float v) { m_heartTimer = v; }
    virtual void addHeartTimer(float v) { addAndSave(m_heartTimer, v); }
    virtual float getWheelTimer() const { return m_wheelTimer; }
    virtual void setWheelTimer(float v) { m_wheelTimer = v; }
    virtual void addWheelTimer(float v) { addAndSave(m_wheelTimer, v); }
    virtual bool getIsLimitWheel() const { return m_isLimitWheel; }
    virtual void setIsLimitWheel(bool v) { m_isLimitWheel = v; }
    virtual bool getIsFirstUseLotteryDraw() const { return m_isFirstUseLotteryDraw; }
    virtual void setIsFirstUseLotteryDraw(bool v) { m_isFirstUseLotteryDraw = v; }

    std::map<int, int> allProps;           // prop id → count
    std::map<int, int> challengeGateGold;  // challenge type → rewarded wins

private:
    template <typename T>
    void addAndSave(T& field, T delta)
    {
        field += delta;
        saveData();
    }

    bool m_isFirstPlayer = false;
    bool m_isFirstPlayer_map = false;
    bool m_isFirstWheel = false;
    int m_isFirstPlayer_challenge_process = -1;
    std::string m_userName = "helloGirl";
    int m_userHead = 0;
    int m_isFirstPlayer_mapGame = -1;
    int m_isFirstPlayer_challengeGame = -1;
    bool m_isMusic = true;
    bool m_isSound = true;
    bool m_isNewPlayBag = false;
    float m_musicValue = 100;
    float m_soundValue = 100;
    int m_lastYear = 2015;
    int m_lastMonth = 1;
    int m_lastDay = 29;
    int m_lastHou = 0;
    int m_lastMin = 0;
    int m_lastSec = 0;
    int m_continuesDays = 0;
    int m_curLevel = 1;
    int m_historyLevel = 1;
    int m_historyMostHighScore = 0;
    int m_mostLargeGate = 0;
    int m_goldCount = 0;
    // Until the first load these hold a new player's values rather than anything undefined.
    int m_heartCount = 25;
    float m_heartTimer = 3000;
    float m_wheelTimer = 0;
    bool m_isLimitWheel = true;
    bool m_isFirstUseLotteryDraw = true;
};
