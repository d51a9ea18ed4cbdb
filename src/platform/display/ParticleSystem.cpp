/*
 * Reads an emitter description from XML, then simulates the particles and draws them as tinted,
 * scaled copies of one texture. start() sets how long to emit; each later advanceTime() first ages
 * the living particles, then creates new ones through initParticle() and finally checks whether
 * the run is complete. Sizes, colours and turns get their rates of change at birth, so
 * advanceParticle() only adds rate times seconds. render() draws the particle list without
 * changing it. A juggler reaches advanceTime() through a small adapter that holds the system
 * weakly.
 */
#include "platform/display/ParticleSystem.h"
#include "platform/render/RenderContext.h"
#include <algorithm>
#include <cmath>
#include <pugixml.hpp>
#include <strings.h>

namespace platform::display {

namespace {

constexpr int kMaxParticles = 10000;
constexpr double kDeg = M_PI / 180.0;
// A file may hold any number; what the system computes with stays within this (far beyond any
// sensible size, speed, time or angle), so nothing overflows into infinities or NaN.
constexpr double kLargest = 1e6;

// The system owns this adapter in animator_, so a strong pointer back would keep both alive for
// good. Returning false reports that there is nothing left to advance.
class SystemAnimator : public animation::Animatable {
public:
    explicit SystemAnimator(std::weak_ptr<ParticleSystem> s) : sys_(std::move(s)) {}
    bool advanceTime(double dt) override {
        auto s = sys_.lock();
        if (!s || s->isDisposed()) return false;
        s->advanceTime(dt);
        return true;
    }

private:
    std::weak_ptr<ParticleSystem> sys_;
};

// Element names differ in case between tools ("FinishParticleSizeVariance",
// "particleLifespanVariance"), so they are matched without regard to case.
pugi::xml_node child(const pugi::xml_node& root, const char* name) {
    for (auto c : root.children())
        if (c.type() == pugi::node_element && strcasecmp(c.name(), name) == 0) return c;
    return {};
}

// Falls back when the element or attribute is missing or the number is not finite; otherwise the
// value is clamped, so 5e9 becomes 1e6.
double number(const pugi::xml_node& root, const char* name, const char* attr, double fallback) {
    auto c = child(root, name);
    if (!c) return fallback;
    auto a = c.attribute(attr);
    if (!a) return fallback;
    double v = a.as_double(fallback);
    return std::isfinite(v) ? std::clamp(v, -kLargest, kLargest) : fallback;
}

double value(const pugi::xml_node& root, const char* name, double fallback) { return number(root, name, "value", fallback); }

double clamp01(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0; }

// Colour channels and their variances lie between 0 and 1.
ParticleSystem::Color color(const pugi::xml_node& root, const char* name, ParticleSystem::Color fallback) {
    auto c = child(root, name);
    if (!c) return fallback;
    auto channel = [&](const char* attr, double f) {
        double v = c.attribute(attr).as_double(f);
        return std::isfinite(v) ? clamp01(v) : f;
    };
    return {channel("red", fallback.r), channel("green", fallback.g), channel("blue", fallback.b),
            channel("alpha", fallback.a)};
}

} // namespace

std::optional<ParticleSystem::Config> ParticleSystem::Config::parse(const std::string& xmlText) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xmlText.data(), xmlText.size())) return std::nullopt;
    pugi::xml_node root = doc.document_element();
    if (!root || strcasecmp(root.name(), "particleEmitterConfig") != 0) return std::nullopt;
    Config c;
    c.emitterType = value(root, "emitterType", 0) == 1 ? EmitterType::Radial : EmitterType::Gravity;
    c.emitterXVariance = number(root, "sourcePositionVariance", "x", 0);
    c.emitterYVariance = number(root, "sourcePositionVariance", "y", 0);
    c.gravityX = number(root, "gravity", "x", 0);
    c.gravityY = number(root, "gravity", "y", 0);
    // Clamped as a double before the cast, so -5 gives 0 and 20000 gives 10000.
    c.maxParticles = int(std::clamp(value(root, "maxParticles", 100), 0.0, double(kMaxParticles)));
    // The floor keeps the emission rate finite, since the constructor divides by the lifespan.
    c.lifespan = std::max(0.01, value(root, "particleLifeSpan", 1));
    c.lifespanVariance = std::fabs(value(root, "particleLifespanVariance", 0));
    c.startSize = value(root, "startParticleSize", 20);
    c.startSizeVariance = value(root, "startParticleSizeVariance", 0);
    c.endSize = value(root, "finishParticleSize", 20);
    c.endSizeVariance = value(root, "finishParticleSizeVariance", 0);
    c.emitAngle = value(root, "angle", 0) * kDeg;
    c.emitAngleVariance = value(root, "angleVariance", 0) * kDeg;
    c.startRotation = value(root, "rotationStart", 0) * kDeg;
    c.startRotationVariance = value(root, "rotationStartVariance", 0) * kDeg;
    c.endRotation = value(root, "rotationEnd", 0) * kDeg;
    c.endRotationVariance = value(root, "rotationEndVariance", 0) * kDeg;
    c.speed = value(root, "speed", 100);
    c.speedVariance = value(root, "speedVariance", 0);
    c.radialAcceleration = value(root, "radialAcceleration", 0);
    c.radialAccelerationVariance = value(root, "radialAccelVariance", 0);
    c.tangentialAcceleration = value(root, "tangentialAcceleration", 0);
    c.tangentialAccelerationVariance = value(root, "tangentialAccelVariance", 0);
    c.maxRadius = value(root, "maxRadius", 100);
    c.maxRadiusVariance = value(root, "maxRadiusVariance", 0);
    c.minRadius = value(root, "minRadius", 0);
    c.minRadiusVariance = value(root, "minRadiusVariance", 0);
    c.rotatePerSecond = value(root, "rotatePerSecond", 0) * kDeg;
    c.rotatePerSecondVariance = value(root, "rotatePerSecondVariance", 0) * kDeg;
    c.startColor = color(root, "startColor", c.startColor);
    c.startColorVariance = color(root, "startColorVariance", c.startColorVariance);
    c.endColor = color(root, "finishColor", c.endColor);
    c.endColorVariance = color(root, "finishColorVariance", c.endColorVariance);
    c.duration = value(root, "duration", -1);
    const double src = value(root, "blendFuncSource", 770), dst = value(root, "blendFuncDestination", 771);
    c.additive = dst == 1 && (src == 1 || src == 770);
    return c;
}

ParticleSystem::ParticleSystem(Config config, std::shared_ptr<Texture> texture)
    : config_(std::move(config)), texture_(std::move(texture)), placement_(std::make_shared<DisplayObject>()) {
    config_.maxParticles = std::clamp(config_.maxParticles, 0, kMaxParticles);
    // Written as a negated comparison so that NaN is replaced too.
    if (!(config_.lifespan >= 0.01)) config_.lifespan = 0.01;
    // Aims to keep the set full: 100 particles living 2 seconds each need 50 births per second.
    emissionRate_ = config_.maxParticles / config_.lifespan;
    if (config_.additive) setBlendMode(BlendMode::Add);
    particles_.reserve(size_t(config_.maxParticles));
}

double ParticleSystem::spread(double variance) {
    // A zero variance draws nothing from rng_, so which variances are set also affects the
    // particles that a given seed produces.
    if (variance == 0) return 0;
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    return variance * d(rng_);
}

void ParticleSystem::start(std::optional<double> duration) {
    // A negative duration means endless only when it comes from the config; passed as an argument
    // it is rejected below, and the current emission stays as it was.
    double d = duration ? *duration : (config_.duration < 0 ? INFINITY : config_.duration);
    if (std::isnan(d) || d <= 0) return;
    emissionTime_ = d;
    completeSent_ = false;
}

// The completion event is not sent from here. If armed by start(), it goes out in the next
// advanceTime() with a positive step that finds no particles left.
void ParticleSystem::stop(bool clearParticles) {
    emissionTime_ = 0;
    if (clearParticles) particles_.clear();
}

void ParticleSystem::initParticle(Particle& p) {
    const Config& c = config_;
    double life = c.lifespan + spread(c.lifespanVariance);
    p.currentTime = 0;
    p.totalTime = life > 0 ? life : 0;
    // A variance above the lifespan can make life zero or negative, e.g. 1 - 1.5. totalTime is
    // then 0, which makes advanceTime() discard the particle, and the divisions by life below are
    // not reached.
    if (life <= 0) return;
    p.x = c.emitterX + spread(c.emitterXVariance);
    p.y = c.emitterY + spread(c.emitterYVariance);
    // The centre without its variance is kept, so radial and tangential acceleration are measured
    // from where the emitter was at birth, even if it moves later.
    p.startX = c.emitterX;
    p.startY = c.emitterY;
    double angle = c.emitAngle + spread(c.emitAngleVariance);
    double speed = c.speed + spread(c.speedVariance);
    p.vx = speed * std::cos(angle);
    p.vy = speed * std::sin(angle);
    double startRadius = c.maxRadius + spread(c.maxRadiusVariance);
    double endRadius = c.minRadius + spread(c.minRadiusVariance);
    p.emitRadius = startRadius;
    p.emitRadiusDelta = (endRadius - startRadius) / life;
    p.emitRotation = c.emitAngle + spread(c.emitAngleVariance);
    p.emitRotationDelta = c.rotatePerSecond + spread(c.rotatePerSecondVariance);
    p.radialAccel = c.radialAcceleration + spread(c.radialAccelerationVariance);
    p.tangentialAccel = c.tangentialAcceleration + spread(c.tangentialAccelerationVariance);
    double tw = texture_ && texture_->width() > 0 ? texture_->width() : 1;
    double s0 = std::max(0.1, c.startSize + spread(c.startSizeVariance));
    double s1 = std::max(0.1, c.endSize + spread(c.endSizeVariance));
    // Scale is size over texture width: going from size 20 to 10 in 2 seconds with a texture 40
    // wide starts at 0.5, changes by -0.125 per second and ends at 0.25.
    p.scale = s0 / tw;
    p.scaleDelta = (s1 - s0) / life / tw;
    // Channels may leave the range 0 to 1 here; render() clamps them only when drawing.
    Color a{c.startColor.r + spread(c.startColorVariance.r), c.startColor.g + spread(c.startColorVariance.g),
            c.startColor.b + spread(c.startColorVariance.b), c.startColor.a + spread(c.startColorVariance.a)};
    Color b{c.endColor.r + spread(c.endColorVariance.r), c.endColor.g + spread(c.endColorVariance.g),
            c.endColor.b + spread(c.endColorVariance.b), c.endColor.a + spread(c.endColorVariance.a)};
    p.color = a;
    p.colorDelta = {(b.r - a.r) / life, (b.g - a.g) / life, (b.b - a.b) / life, (b.a - a.a) / life};
    double r0 = c.startRotation + spread(c.startRotationVariance);
    double r1 = c.endRotation + spread(c.endRotationVariance);
    p.rotation = r0;
    p.rotationDelta = (r1 - r0) / life;
}

bool ParticleSystem::advanceParticle(Particle& p, double dt) {
    double rest = p.totalTime - p.currentTime;
    // The last step is cut to the life that remains: with 0.1 seconds left, a dt of 0.25 counts as
    // 0.1 and the result is false.
    dt = rest > dt ? dt : rest;
    p.currentTime += dt;
    const Config& c = config_;
    if (c.emitterType == Config::EmitterType::Radial) {
        p.emitRotation += p.emitRotationDelta * dt;
        p.emitRadius += p.emitRadiusDelta * dt;
        // Computed afresh from the present emitter position, so living radial particles follow
        // when the emitter is moved.
        p.x = c.emitterX - std::cos(p.emitRotation) * p.emitRadius;
        p.y = c.emitterY - std::sin(p.emitRotation) * p.emitRadius;
    } else {
        double dx = p.x - p.startX, dy = p.y - p.startY;
        // The floor avoids dividing by zero at the starting point, where both accelerations then
        // come out as 0.
        double d = std::max(0.01, std::sqrt(dx * dx + dy * dy));
        double rx = dx / d, ry = dy / d;
        double tx = rx, ty = ry;
        rx *= p.radialAccel;
        ry *= p.radialAccel;
        // Saves tx before it is overwritten; the tangential direction is the radial one turned by
        // a right angle, (x, y) to (-y, x).
        double ny = tx;
        tx = -ty * p.tangentialAccel;
        ty = ny * p.tangentialAccel;
        p.vx += dt * (c.gravityX + rx + tx);
        p.vy += dt * (c.gravityY + ry + ty);
        p.x += p.vx * dt;
        p.y += p.vy * dt;
    }
    p.scale += p.scaleDelta * dt;
    p.rotation += p.rotationDelta * dt;
    p.color.r += p.colorDelta.r * dt;
    p.color.g += p.colorDelta.g * dt;
    p.color.b += p.colorDelta.b * dt;
    p.color.a += p.colorDelta.a * dt;
    return p.currentTime < p.totalTime;
}

void ParticleSystem::advanceTime(double dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    // Living particles.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        if (p.currentTime < p.totalTime && advanceParticle(p, dt)) {
            ++i;
        } else {
            // The last particle fills the gap and i stays put, so the moved one is still advanced
            // in this pass. The order of the list is not kept.
            particles_[i] = particles_.back();
            particles_.pop_back();
        }
    }
    // New ones.
    if (emissionTime_ > 0) {
        if (emissionRate_ > 0) {
            double between = 1.0 / emissionRate_;
            frameTime_ += dt;
            // No more than a full set can be born in one step, however long it was.
            frameTime_ = std::min(frameTime_, between * (config_.maxParticles + 1));
            // frameTime_ is the age at which the next particle joins. At 10 per second, a dt of
            // 0.25 starting from 0 gives births aged 0.25, 0.15 and 0.05; the remaining -0.05
            // carries over and delays the next one. When the set is full, a turn passes without a
            // birth.
            while (frameTime_ > 0) {
                if (int(particles_.size()) < config_.maxParticles) {
                    Particle p;
                    initParticle(p);
                    if (p.totalTime > 0 && advanceParticle(p, frameTime_)) particles_.push_back(p);
                }
                frameTime_ -= between;
            }
        }
        if (std::isfinite(emissionTime_)) emissionTime_ = std::max(0.0, emissionTime_ - dt);
    } else {
        frameTime_ = 0;
    }
    if (!completeSent_ && emissionTime_ == 0 && particles_.empty()) {
        // Set before dispatching, so a listener that calls start() can arm the event again.
        completeSent_ = true;
        // Keeps the system alive during the dispatch, should a listener drop the last other
        // reference.
        auto keep = weak_from_this().lock();
        dispatchEventWith(Event::COMPLETE);
    }
}

std::shared_ptr<animation::Animatable> ParticleSystem::animatable() {
    if (!animator_) {
        // The system must already be owned by a shared_ptr: the adapter is built once from this
        // pointer and then reused.
        auto self = std::static_pointer_cast<ParticleSystem>(weak_from_this().lock());
        animator_ = std::make_shared<SystemAnimator>(self);
    }
    return animator_;
}

void ParticleSystem::render(render::RenderContext& ctx, double parentAlpha) {
    if (!texture_ || texture_->disposed() || particles_.empty()) return;
    double tw = texture_->width(), th = texture_->height();
    double a = parentAlpha * alpha();
    double alphas[4] = {1, 1, 1, 1};
    for (const Particle& p : particles_) {
        double pa = clamp01(p.color.a) * a;
        // The negated comparisons skip NaN as well as zero and negative values.
        if (!(pa > 0) || !(p.scale > 0) || !std::isfinite(p.scale) || !std::isfinite(p.x) || !std::isfinite(p.y) ||
            !std::isfinite(p.rotation))
            continue;
        auto ch = [](double v) { return uint32_t(std::lround(clamp01(v) * 255)); };
        // Packs the channels as 0xRRGGBB: red 1, green 0.5 and blue 0 give 0xFF8000.
        uint32_t rgb = (ch(p.color.r) << 16) | (ch(p.color.g) << 8) | ch(p.color.b);
        uint32_t colors[4] = {rgb, rgb, rgb, rgb};
        placement_->setPosition(p.x, p.y);
        // With the pivot at the texture's middle, a particle turns and scales about its own
        // position.
        placement_->setPivotX(tw / 2);
        placement_->setPivotY(th / 2);
        placement_->setScale(p.scale);
        placement_->setRotation(p.rotation);
        ctx.push(*placement_);
        ctx.drawQuad(tw, th, texture_.get(), colors, alphas, pa, blendMode());
        ctx.pop();
    }
}

void ParticleSystem::dispose() {
    emissionTime_ = 0;
    particles_.clear();
    DisplayObject::dispose();
}

std::optional<core::Properties::Accessor> ParticleSystem::numberProperty(const std::string& n) {
    // The accessors capture a plain this, so they must not be used after the system is gone.
    if (n == "emitterX") return Accessor{[this] { return config_.emitterX; }, [this](double v) { config_.emitterX = v; }};
    if (n == "emitterY") return Accessor{[this] { return config_.emitterY; }, [this](double v) { config_.emitterY = v; }};
    if (n == "emissionRate") return Accessor{[this] { return emissionRate_; }, [this](double v) { setEmissionRate(v); }};
    if (n == "numParticles") return Accessor{[this] { return double(particles_.size()); }, nullptr};
    return DisplayObject::numberProperty(n);
}

} // namespace platform::display
