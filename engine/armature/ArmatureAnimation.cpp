/*
 * Moves a frame position through one movement, poses the bones to match and reports events. start
 * selects the movement and shows frame 0; update then advances m_frame, has applyFrame set the
 * bones and fires the frame events passed. Callbacks can start another movement in the middle of
 * an update, so update compares m_serial after a firing before it goes on with the old movement.
 */
#include "engine/armature/ArmatureAnimation.h"

#include <cmath>

#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

namespace ze {

namespace {

// A frame within this of a boundary counts as on it, so float time steps land on key frames.
constexpr float kFrameEpsilon = 1e-3f;

float lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

uint8_t lerpByte(uint8_t a, uint8_t b, float t)
{
    // Adding 0.5 rounds to nearest; the clamp catches easing that overshoots, such as 200 to 250
    // at t 1.2, which gives 260.
    return uint8_t(std::clamp(lerp(float(a), float(b), t) + 0.5f, 0.f, 255.f));
}

BonePose interpolate(const BonePose& a, const BonePose& b, float t)
{
    BonePose pose = a;  // display and z hold until the next key frame
    pose.position = Vec2(lerp(a.position.x, b.position.x, t), lerp(a.position.y, b.position.y, t));
    pose.scale = Vec2(lerp(a.scale.x, b.scale.x, t), lerp(a.scale.y, b.scale.y, t));
    pose.rotation = lerp(a.rotation, b.rotation, t);
    pose.opacity = lerp(a.opacity, b.opacity, t);
    pose.color = Color3B(lerpByte(a.color.r, b.color.r, t), lerpByte(a.color.g, b.color.g, t),
                         lerpByte(a.color.b, b.color.b, t));
    return pose;
}

}  // namespace

ArmatureAnimation::ArmatureAnimation(Armature* armature) : m_armature(armature) {}

const std::string& ArmatureAnimation::getCurrentMovementID() const
{
    // Static, so the returned reference stays valid when no movement was played.
    static const std::string none;
    return m_movement ? m_movement->name : none;
}

int ArmatureAnimation::getMovementCount() const
{
    return int(m_armature->getArmatureData().movements.size());
}

void ArmatureAnimation::play(const std::string& movementName, int durationTo, int loop)
{
    int index = m_armature->getArmatureData().movementIndex(movementName);
    if (index < 0) {
        log("armature \"%s\": no movement \"%s\"", m_armature->getArmatureData().name.c_str(), movementName.c_str());
        return;
    }
    start(index, loop);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop)
{
    if (index < 0 || index >= getMovementCount()) {
        log("armature \"%s\": no movement %d (it has %d)", m_armature->getArmatureData().name.c_str(), index,
            getMovementCount());
        return;
    }
    start(index, loop);
}

void ArmatureAnimation::start(int index, int loop)
{
    m_movement = &m_armature->getArmatureData().movements[size_t(index)];
    m_loop = loop < 0 ? m_movement->loop : loop > 0;
    m_frame = 0;
    m_playing = true;
    m_paused = false;
    m_complete = false;
    m_startPending = true;
    ++m_serial;
    m_keyCursor.assign(m_movement->bones.size(), 0);
    // Bones without a track in this movement would otherwise keep the last movement's pose.
    m_armature->resetToRestPose();
    applyFrame(0);
}

void ArmatureAnimation::stop()
{
    m_playing = false;
    m_startPending = false;
}

void ArmatureAnimation::pause()
{
    m_paused = true;
}

void ArmatureAnimation::resume()
{
    m_paused = false;
}

void ArmatureAnimation::gotoAndPlay(int frame)
{
    if (!m_movement)
        return;
    // A jump fires no frame events, and m_serial stays as it is, since the movement is the same.
    m_frame = std::clamp(float(frame), 0.f, float(m_movement->duration));
    m_playing = true;
    m_paused = false;
    m_complete = false;
    applyFrame(m_frame);
}

void ArmatureAnimation::gotoAndPause(int frame)
{
    gotoAndPlay(frame);
    m_paused = true;
}

void ArmatureAnimation::applyFrame(float frame)
{
    for (size_t t = 0; t < m_movement->bones.size(); ++t) {
        const MovementBoneData& track = m_movement->bones[t];
        const std::vector<KeyFrame>& keys = track.frames;
        size_t k = m_keyCursor[t];
        // The cursor speeds up forward play; when the frame has moved back before its key, the
        // search restarts at 0.
        if (k >= keys.size() || float(keys[k].frame) > frame + kFrameEpsilon)
            k = 0;
        while (k + 1 < keys.size() && float(keys[k + 1].frame) <= frame + kFrameEpsilon)
            ++k;
        m_keyCursor[t] = k;
        const KeyFrame& a = keys[k];
        Bone* bone = m_armature->getBone(track.bone);
        // At or past the last key, or not yet beyond this one, the key's pose is used unblended.
        if (k + 1 == keys.size() || frame <= float(a.frame)) {
            bone->applyPose(a.pose);
            continue;
        }
        const KeyFrame& b = keys[k + 1];
        // b lies after frame here, so the divisor is positive: frame 15 between keys 10 and 20
        // gives 0.5. Without an ease function the earlier pose holds until the next key.
        float progress = (frame - float(a.frame)) / float(b.frame - a.frame);
        bone->applyPose(interpolate(a.pose, b.pose, a.ease ? a.ease(progress) : 0.f));
    }
}

void ArmatureAnimation::fireFrameEvents(float from, float to, bool includeFrom)
{
    if (!m_frameCallback)
        return;
    unsigned serial = m_serial;
    for (const FrameEventData& event : m_movement->events) {
        float at = float(event.frame);
        // The start is normally excluded because the previous step already fired it: moving from 3
        // to 5 fires 4 and 5. includeFrom adds 3, for a first step or a new round.
        bool after = includeFrom ? at >= from - kFrameEpsilon : at > from + kFrameEpsilon;
        if (!after || at > to + kFrameEpsilon)
            continue;
        Bone* bone = event.bone >= 0 ? m_armature->getBone(event.bone) : nullptr;
        m_frameCallback(bone, event.name, event.frame, getCurrentFrameIndex());
        // A replay has changed m_movement, so the rest of these events no longer apply.
        if (serial != m_serial)
            return;
    }
}

void ArmatureAnimation::fireMovementEvent(MovementEventType type)
{
    if (!m_movementCallback)
        return;
    // A handler that plays the next movement may set a new callback; the running one lives on
    // until it returns.
    const MovementCallback callback = m_movementCallback;
    callback(m_armature, type, m_movement->name);
}

void ArmatureAnimation::update(float dt)
{
    if (!m_movement || !m_playing || m_paused)
        return;
    // Callbacks may play another movement (or drop the armature): stop when that happened.
    RefPtr<Armature> keep(m_armature);
    const unsigned serial = m_serial;
    bool firstStep = m_startPending;
    if (m_startPending) {
        m_startPending = false;
        fireMovementEvent(MovementEventType::START);
        if (serial != m_serial || !m_playing)
            return;
    }
    const float duration = float(m_movement->duration);
    const float from = m_frame;
    // At 24 frames a second and scale 1, a dt of 0.1 advances 2.4 frames.
    float to = m_frame + dt * m_armature->getArmatureData().frameRate * m_speedScale;
    if (to < duration - kFrameEpsilon) {
        m_frame = to;
        applyFrame(to);
        fireFrameEvents(from, to, firstStep);
        return;
    }
    if (!m_loop) {
        m_frame = duration;
        applyFrame(duration);
        fireFrameEvents(from, duration, firstStep);
        // Without this check a movement started by an event handler would be marked complete at
        // once.
        if (serial != m_serial)
            return;
        // The flags are set before the callback, so a handler sees the finished state and can play
        // again without being overwritten.
        m_playing = false;
        m_complete = true;
        fireMovementEvent(MovementEventType::COMPLETE);
        return;
    }
    fireFrameEvents(from, duration, firstStep);
    if (serial != m_serial)
        return;
    // With duration 20, to 25 wraps to 5; a step spanning several rounds, say to 45, also lands on
    // 5 and reports one loop. A zero duration must not reach fmod, which would give NaN.
    float wrapped = duration > 0 ? std::fmod(to, duration) : 0.f;
    // A position just short of the end, such as 19.9995 of 20, was counted as the end above and
    // becomes frame 0.
    if (duration - wrapped < kFrameEpsilon)
        wrapped = 0;
    m_frame = wrapped;
    applyFrame(wrapped);
    fireMovementEvent(MovementEventType::LOOP_COMPLETE);
    if (serial != m_serial)
        return;
    // The wrap lands on frame 0 of the next round; its events fire with it.
    fireFrameEvents(0, wrapped, true);
}

}  // namespace ze
