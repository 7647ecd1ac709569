/*
 * Simulates a pool of particles on the CPU and draws them as quads in one batch. Set-up takes a
 * property list or a ready config and schedules update, which emits new particles, checks the
 * duration, then ages, removes and moves the living ones. emit fixes a particle's random values
 * and rates of change at birth, and step advances it from those. The position type decides the
 * space in which a particle's origin is stored, so emitterOrigin and drawnPosition must change
 * together.
 */
#include "engine/particles/ParticleSystem.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PlistReader.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrame.h"

namespace ze {

namespace {

constexpr float kPi = 3.14159265358979f;

float toRadians(float degrees)
{
    return degrees * kPi / 180;
}

// draw scales the channels to 255 and casts them to bytes, which relies on them staying within 0
// to 1.
Color4F clampColor(const Color4F& c)
{
    return Color4F(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f),
                   std::clamp(c.a, 0.f, 1.f));
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile)
{
    auto* system = new ParticleSystem();
    if (!system->initWithFile(plistFile)) {
        // Deleted directly, because a system that failed to initialise has not been handed to the
        // autorelease pool.
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config)
{
    auto* system = new ParticleSystem();
    if (!system->initWithConfig(config)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool ParticleSystem::initWithFile(const std::string& plistFile)
{
    std::string path = FileUtils::getInstance()->fullPathForFilename(plistFile);
    if (path.empty()) {
        log("particles \"%s\": file not found", plistFile.c_str());
        return false;
    }
    std::string text = FileUtils::getInstance()->getStringFromFile(path);
    PlistValue plist;
    std::string error;
    if (!PlistReader::parse(text, plist, error)) {
        log("particles \"%s\": %s", plistFile.c_str(), error.c_str());
        return false;
    }
    ParticleConfig config;
    // Taken from the name as given, not from the resolved path: "fx/fire.plist" gives "fx/", and
    // "fire.plist" gives an empty directory.
    size_t slash = plistFile.find_last_of('/');
    std::string directory = slash == std::string::npos ? std::string() : plistFile.substr(0, slash + 1);
    if (!ParticleConfig::fromPlist(plist, directory, config, error)) {
        log("particles \"%s\": %s", plistFile.c_str(), error.c_str());
        return false;
    }
    if (!initWithConfig(config))
        return false;
    if (!config.textureFileName.empty()) {
        // A missing texture is logged but does not fail the load; the particles are then drawn
        // untextured.
        if (Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(config.textureFileName))
            setTexture(texture);
        else
            log("particles \"%s\": texture \"%s\" missing, drawing plain squares", plistFile.c_str(),
                config.textureFileName.c_str());
    }
    // Read here because ParticleConfig has no field for it. Clamping keeps the cast within the
    // range 0 to 2, so a 5 in the file becomes 2.
    m_positionType = PositionType(std::clamp(plist["positionType"].asInt(), 0, 2));
    return true;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config)
{
    // The count is tested again because createWithConfig arrives here without passing through
    // fromPlist.
    if (!Node::init() || config.maxParticles <= 0)
        return false;
    m_config = config;
    // Reserving the whole pool up front keeps emit from reallocating while the count stays within
    // this limit.
    m_particles.reserve(size_t(config.maxParticles));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    scheduleUpdate();
    return true;
}

void ParticleSystem::setTexture(Texture2D* texture)
{
    setTextureWithRect(texture, Rect());
}

void ParticleSystem::setTextureWithRect(Texture2D* texture, const Rect& rect)
{
    m_texture = texture;
    m_textureRect = rect;
}

void ParticleSystem::setDisplayFrame(SpriteFrame* frame)
{
    if (frame)
        setTextureWithRect(frame->getTexture(), frame->getRect());
}

void ParticleSystem::setTotalParticles(int count)
{
    // At least one slot remains, even for a zero or negative count. Shrinking drops the particles
    // at the end of the pool at once.
    m_config.maxParticles = std::max(count, 1);
    if (m_particles.size() > size_t(m_config.maxParticles))
        m_particles.resize(size_t(m_config.maxParticles));
}

void ParticleSystem::resetSystem()
{
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_particles.clear();
}

void ParticleSystem::stopSystem()
{
    // Ends emission only; living particles run out their time in update, whereas resetSystem
    // clears them.
    m_active = false;
    m_elapsed = m_config.duration;
    m_emitCounter = 0;
}

// Picks evenly around the base: 90 with a variance of 10 gives about 80 to 100. A variance of zero
// returns the base without using up a random number.
float ParticleSystem::spread(float base, float variance)
{
    if (variance == 0)
        return base;
    std::uniform_real_distribution<float> minusOneToOne(-1.f, 1.f);
    return base + variance * minusOneToOne(m_random);
}

// FREE stores the birth point in world space, RELATIVE in the parent's space and GROUPED in the
// node's own space. drawnPosition undoes the same choice.
Vec2 ParticleSystem::emitterOrigin() const
{
    switch (m_positionType) {
    case PositionType::FREE:
        return convertToWorldSpace(m_sourcePosition);
    case PositionType::RELATIVE:
        return getPosition() + m_sourcePosition;
    case PositionType::GROUPED:
        break;
    }
    return m_sourcePosition;
}

void ParticleSystem::emit()
{
    const ParticleConfig& c = m_config;
    Particle p;
    p.timeLeft = std::max(spread(c.life, c.lifeVariance), 0.f);
    p.origin = emitterOrigin();
    // An offset from the origin, kept separate so that step can work around (0, 0) whatever the
    // position type is.
    p.pos = Vec2(spread(0, c.sourcePositionVariance.x), spread(0, c.sourcePositionVariance.y));
    Color4F start = clampColor(Color4F(spread(c.startColor.r, c.startColorVariance.r),
                                       spread(c.startColor.g, c.startColorVariance.g),
                                       spread(c.startColor.b, c.startColorVariance.b),
                                       spread(c.startColor.a, c.startColorVariance.a)));
    Color4F end = clampColor(Color4F(spread(c.endColor.r, c.endColorVariance.r), spread(c.endColor.g, c.endColorVariance.g),
                                     spread(c.endColor.b, c.endColorVariance.b), spread(c.endColor.a, c.endColorVariance.a)));
    // Rates below are total change divided by life: a size going from 16 to 0 in 2 seconds gives
    // -8 per second. A zero life divides by 1 instead; update removes such a particle before it is
    // ever stepped.
    float life = p.timeLeft > 0 ? p.timeLeft : 1;
    p.color = start;
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                           (end.a - start.a) / life);
    p.size = std::max(spread(c.startSize, c.startSizeVariance), 0.f);
    float endSize = c.endSize < 0 ? p.size : std::max(spread(c.endSize, c.endSizeVariance), 0.f);
    p.deltaSize = (endSize - p.size) / life;
    p.spin = spread(c.startSpin, c.startSpinVariance);
    p.deltaSpin = (spread(c.endSpin, c.endSpinVariance) - p.spin) / life;
    float angle = toRadians(spread(c.angle, c.angleVariance));
    if (c.mode == ParticleConfig::EmitterMode::GRAVITY) {
        float speed = spread(c.speed, c.speedVariance);
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = spread(c.radialAccel, c.radialAccelVariance);
        p.tangentialAccel = spread(c.tangentialAccel, c.tangentialAccelVariance);
        // The direction is read once, at birth. The sign flips because spin is clockwise while
        // atan2 is counter-clockwise: a particle heading straight up gets -90.
        if (c.rotationIsDir)
            p.spin = -std::atan2(p.dir.y, p.dir.x) * 180 / kPi;
    } else {
        p.radius = spread(c.startRadius, c.startRadiusVariance);
        p.deltaRadius = (spread(c.endRadius, c.endRadiusVariance) - p.radius) / life;
        p.angle = angle;
        // Stored in radians per second, so step can add it straight to the angle.
        p.degreesPerSecond = toRadians(spread(c.rotatePerSecond, c.rotatePerSecondVariance));
        // Replaces the random offset set earlier, so the source position variance has no effect in
        // radius mode.
        p.pos = Vec2(std::cos(angle), std::sin(angle)) * p.radius;
    }
    m_particles.push_back(p);
}

void ParticleSystem::step(Particle& p, float dt) const
{
    if (m_config.mode == ParticleConfig::EmitterMode::GRAVITY) {
        Vec2 radial = p.pos.normalized();
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + m_config.gravity;
        // Velocity changes before position, so the new speed already counts in this step: from
        // rest, a gravity of -100 over 0.1 seconds gives a speed of -10 and a move of -1.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        // Held at 0, as a negative radius would bring the particle out on the opposite side of the
        // emitter.
        p.radius = std::max(p.radius + p.deltaRadius * dt, 0.f);
        p.pos = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    p.color = clampColor(Color4F(p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                                 p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt));
    p.size = std::max(p.size + p.deltaSize * dt, 0.f);
    p.spin += p.deltaSpin * dt;
}

void ParticleSystem::update(float dt)
{
    if (m_active && m_config.emissionRate > 0) {
        float interval = 1 / m_config.emissionRate;
        // Unused time carries over: at 10 particles per second, a dt of 0.25 emits two and leaves
        // about 0.05 for the next call.
        m_emitCounter += dt;
        // Emission counts whole intervals; a hair of float error must not lose one.
        while (m_emitCounter >= interval * (1 - 1e-4f) && m_particles.size() < size_t(m_config.maxParticles)) {
            emit();
            m_emitCounter -= interval;
        }
        // A full pool keeps at most one interval owed; otherwise a long wait would end in a burst
        // as soon as slots came free.
        if (m_particles.size() >= size_t(m_config.maxParticles))
            m_emitCounter = std::min(m_emitCounter, interval);
    }
    if (m_active) {
        m_elapsed += dt;
        // Tested after emission, so a duration of 0 still emits during one update. A negative
        // duration never ends by time.
        if (m_config.duration >= 0 && m_elapsed >= m_config.duration)
            stopSystem();
    }
    // Newborn particles are aged by the full dt too, so one whose life is no longer than dt is
    // gone before it can be drawn.
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeLeft -= dt;
        if (p.timeLeft <= 0) {
            // The last particle fills the gap, which makes removal cheap but does not keep the
            // pool in birth order. The index stays put because the moved particle has not been
            // aged yet.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        step(p, dt);
        ++i;
    }
    if (m_autoRemove && isFinished() && getParent()) {
        // The parent may hold the last reference, so this one keeps the object alive until
        // removeFromParent has returned.
        RefPtr<ParticleSystem> keep(this);
        removeFromParent();
    }
}

Vec2 ParticleSystem::drawnPosition(const Particle& p, const AffineTransform& worldToNode) const
{
    switch (m_positionType) {
    case PositionType::FREE:
        // Only the birth point is fixed in the world; the offset is in node axes and still turns
        // and scales with the emitter.
        return worldToNode.apply(p.origin) + p.pos;
    case PositionType::RELATIVE:
        // Subtracting the current position cancels the emitter's own movement: born at x 100 with
        // the emitter now at 130, the particle is drawn 30 to the left of it.
        return p.origin - getPosition() + p.pos;
    case PositionType::GROUPED:
        break;
    }
    return p.origin + p.pos;
}

std::vector<Vec2> ParticleSystem::getParticlePositions() const
{
    AffineTransform worldToNode = getWorldToNodeTransform();
    std::vector<Vec2> positions;
    for (const Particle& p : m_particles)
        positions.push_back(drawnPosition(p, worldToNode));
    return positions;
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& transform)
{
    if (!renderer || m_particles.empty())
        return;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // A rect without width, as setTexture leaves it, means the whole texture. Otherwise pixels
    // become fractions: 64 to 128 in a texture 256 wide gives u from 0.25 to 0.5.
    if (m_texture && m_textureRect.size.width > 0 && m_texture->getPixelsWide() > 0 && m_texture->getPixelsHigh() > 0) {
        float w = float(m_texture->getPixelsWide()), h = float(m_texture->getPixelsHigh());
        u0 = m_textureRect.getMinX() / w;
        u1 = m_textureRect.getMaxX() / w;
        v0 = m_textureRect.getMinY() / h;
        v1 = m_textureRect.getMaxY() / h;
    }
    AffineTransform worldToNode = getWorldToNodeTransform();
    const float opacity = getDisplayedOpacity() / 255.f;
    const Color3B& tint = getDisplayedColor();
    m_quads.clear();
    for (const Particle& p : m_particles) {
        Vec2 centre = drawnPosition(p, worldToNode);
        float half = p.size / 2;
        float r = -toRadians(p.spin);
        // Half the size is folded into the sine and cosine, so corner takes plain -1 and 1: size
        // 16 without spin puts the corner (1, 1) at 8, 8 from the centre.
        float cs = std::cos(r) * half, sn = std::sin(r) * half;
        auto corner = [&](float x, float y) { return transform.apply(centre + Vec2(x * cs - y * sn, x * sn + y * cs)); };
        // Colour is multiplied by alpha to suit premultiplied blending: full red at alpha 0.5,
        // with full opacity and a white tint, gives 127 for both red and alpha.
        float a = p.color.a * opacity;
        Color4B color(uint8_t(p.color.r * a * tint.r), uint8_t(p.color.g * a * tint.g), uint8_t(p.color.b * a * tint.b),
                      uint8_t(a * 255));
        Quad q;
        // v grows downwards in the texture, so the bottom corners take v1 and the top ones v0.
        q.bl = {corner(-1, -1), color, u0, v1};
        q.br = {corner(1, -1), color, u1, v1};
        q.tl = {corner(-1, 1), color, u0, v0};
        q.tr = {corner(1, 1), color, u1, v0};
        m_quads.push_back(q);
    }
    RenderState state;
    state.texture = m_texture.get();
    state.blend = m_config.blend;
    renderer->addQuads(m_quads.data(), m_quads.size(), state);
}

}  // namespace ze
