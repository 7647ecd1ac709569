#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace ze {

class Armature;
class Bone;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

// Plays the movements of one armature. Time advances with the armature's per-frame update
// (so pausing the armature node pauses it), at the file's frame rate times the speed scale.
// A non-looping movement stops on its last frame and reports COMPLETE once; a looping one
// reports LOOP_COMPLETE at every wrap. START is reported on the first update after play().
class ArmatureAnimation {
public:
    using MovementCallback = std::function<void(Armature*, MovementEventType, const std::string& movementID)>;
    using FrameCallback =
        std::function<void(Bone*, const std::string& eventName, int originFrameIndex, int currentFrameIndex)>;

    explicit ArmatureAnimation(Armature* armature);

    // loop: -1 the file's loop flag, 0 once, 1 looping. durationTo is accepted for familiarity:
    // a new movement starts from its first frame at once. An unknown name is logged and ignored.
    void play(const std::string& movementName, int durationTo = -1, int loop = -1);
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    void stop();
    void pause();
    void resume();
    // Jumps to a frame of the current movement and keeps playing from there.
    void gotoAndPlay(int frame);
    void gotoAndPause(int frame);

    bool isPlaying() const { return m_playing && !m_paused; }
    bool isPaused() const { return m_paused; }
    bool isComplete() const { return m_complete; }
    const std::string& getCurrentMovementID() const;
    int getCurrentFrameIndex() const { return int(m_frame + 1e-4f); }
    float getCurrentFrame() const { return m_frame; }
    int getMovementCount() const;
    void setSpeedScale(float scale) { m_speedScale = scale; }
    float getSpeedScale() const { return m_speedScale; }

    void setMovementEventCallFunc(const MovementCallback& callback) { m_movementCallback = callback; }
    void setFrameEventCallFunc(const FrameCallback& callback) { m_frameCallback = callback; }

    // Advances by dt seconds; called by the armature.
    void update(float dt);

private:
    void start(int index, int loop);
    void applyFrame(float frame);
    void fireFrameEvents(float from, float to, bool includeFrom);
    void fireMovementEvent(MovementEventType type);

    Armature* m_armature;
    const MovementData* m_movement = nullptr;
    std::vector<size_t> m_keyCursor;  // per track: the keyframe last used, to search from
    float m_frame = 0;
    float m_speedScale = 1;
    bool m_loop = false;
    bool m_playing = false;
    bool m_paused = false;
    bool m_complete = false;
    bool m_startPending = false;
    unsigned m_serial = 0;  // bumped by every play, so callbacks that replay are noticed
    MovementCallback m_movementCallback;
    FrameCallback m_frameCallback;
};

}  // namespace ze
