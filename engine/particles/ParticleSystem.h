#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Rect.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"

namespace ze {

class SpriteFrame;

// A particle emitter drawn as one textured quad per particle. Emits emissionRate particles a
// second while active (for duration seconds, or for ever), up to the pool size; each lives its
// own life, moving by gravity, radial and tangential acceleration (gravity mode) or circling the
// emitter (radius mode) while size, colour and spin blend from start to end values.
// Position type FREE leaves emitted particles where they were in the world when the emitter
// moves (a trail); RELATIVE keeps them with the emitter's parent; GROUPED moves them with it.
class ParticleSystem : public Node {
public:
    enum class PositionType { FREE, RELATIVE, GROUPED };
    static constexpr float DURATION_INFINITY = -1;

    // Null (with a log line naming the file and the problem) when the file is missing or
    // malformed. A missing texture is logged; the particles then draw as plain squares.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    bool initWithFile(const std::string& plistFile);
    bool initWithConfig(const ParticleConfig& config);

    // The picture the particles show (the whole texture, or a part of it).
    void setTexture(Texture2D* texture);
    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    void setDisplayFrame(SpriteFrame* frame);
    Texture2D* getTexture() const { return m_texture.get(); }
    const Rect& getTextureRect() const { return m_textureRect; }

    void setPositionType(PositionType type) { m_positionType = type; }
    PositionType getPositionType() const { return m_positionType; }
    void setAutoRemoveOnFinish(bool autoRemove) { m_autoRemove = autoRemove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemove; }
    void setEmissionRate(float rate) { m_config.emissionRate = std::max(rate, 0.f); }
    float getEmissionRate() const { return m_config.emissionRate; }
    void setDuration(float duration) { m_config.duration = duration; }
    float getDuration() const { return m_config.duration; }
    void setTotalParticles(int count);
    int getTotalParticles() const { return m_config.maxParticles; }
    void setBlendFunc(const BlendFunc& blend) { m_config.blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_config.blend; }
    void setSourcePosition(const Vec2& position) { m_sourcePosition = position; }
    const ParticleConfig& getConfig() const { return m_config; }

    // Emitting and alive: start over, stop emitting (the living particles finish), clear all.
    void resetSystem();
    void stopSystem();
    bool isActive() const { return m_active; }
    size_t getParticleCount() const { return m_particles.size(); }
    // Where each living particle is drawn now, in the system's own space.
    std::vector<Vec2> getParticlePositions() const;
    // Stopped and no particle alive.
    bool isFinished() const { return !m_active && m_particles.empty(); }

    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;
    const char* getTypeName() const override { return "ParticleSystem"; }

    ParticleSystem() = default;  // prefer create()

private:
    struct Particle {
        Vec2 pos, origin;  // pos relative to origin (the emitter where it was emitted)
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float spin = 0, deltaSpin = 0;
        float timeLeft = 0;
    };

    void emit();
    float spread(float base, float variance);
    Vec2 emitterOrigin() const;
    void step(Particle& p, float dt) const;
    Vec2 drawnPosition(const Particle& p, const AffineTransform& worldToNode) const;

    ParticleConfig m_config;
    RefPtr<Texture2D> m_texture;
    Rect m_textureRect;  // in texture pixels; empty: the whole texture
    std::vector<Particle> m_particles;
    std::vector<Quad> m_quads;
    PositionType m_positionType = PositionType::FREE;
    Vec2 m_sourcePosition;
    bool m_active = true;
    bool m_autoRemove = false;
    float m_elapsed = 0;
    float m_emitCounter = 0;
    std::minstd_rand m_random{20240607u};
};

// The familiar name for the quad-drawing particle system.
using ParticleSystemQuad = ParticleSystem;

}  // namespace ze
