#pragma once
#include "platform/animation/Animatable.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace platform::display {

// Particles of one texture, configured like the usual particle-designer files (".pex" XML,
// root <particleEmitterConfig>): a gravity emitter (particles fly off at an angle and speed,
// pulled by gravity and by radial and tangential acceleration) or a radial one (particles circle
// the emitter between a maximum and a minimum radius). Colours and sizes go from start to finish
// values over each particle's life; every value has a variance (a random spread either side).
// Angles in the file are in degrees; y grows downwards. Particles live in the system's own
// coordinates around (emitterX, emitterY). Like a clip, a system runs while a juggler advances
// `animatable()`; it dispatches "complete" when it has stopped emitting and the last particle
// has died.
class ParticleSystem : public DisplayObject {
public:
    struct Color {
        double r = 1, g = 1, b = 1, a = 1;
    };
    struct Config {
        enum class EmitterType { Gravity = 0, Radial = 1 };
        EmitterType emitterType = EmitterType::Gravity;
        double emitterX = 0, emitterY = 0, emitterXVariance = 0, emitterYVariance = 0;
        int maxParticles = 100;
        double lifespan = 1, lifespanVariance = 0;
        double startSize = 20, startSizeVariance = 0, endSize = 20, endSizeVariance = 0;
        double emitAngle = 0, emitAngleVariance = 0; // radians
        double startRotation = 0, startRotationVariance = 0, endRotation = 0, endRotationVariance = 0; // radians
        // gravity emitter
        double speed = 100, speedVariance = 0;
        double gravityX = 0, gravityY = 0;
        double radialAcceleration = 0, radialAccelerationVariance = 0;
        double tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
        // radial emitter
        double maxRadius = 100, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
        double rotatePerSecond = 0, rotatePerSecondVariance = 0; // radians
        Color startColor, startColorVariance{0, 0, 0, 0}, endColor, endColorVariance{0, 0, 0, 0};
        // Duration of emission in the file (negative: endless); `start()` without a duration uses it.
        double duration = -1;
        // Additive blending (source factor one or source alpha with destination factor one).
        bool additive = false;

        // Reads a particle-designer document; nullopt when it is not well-formed XML of that kind.
        // Missing values keep their defaults.
        static std::optional<Config> parse(const std::string& xmlText);
    };

    ParticleSystem(Config config, std::shared_ptr<Texture> texture);
    static std::shared_ptr<ParticleSystem> create(Config config, std::shared_ptr<Texture> texture) {
        return std::make_shared<ParticleSystem>(std::move(config), std::move(texture));
    }

    // Emits for `duration` seconds (infinity: until stopped; no value: the file's duration).
    void start(std::optional<double> duration = std::nullopt);
    // Stops emitting; the living particles finish their lives unless `clearParticles`.
    void stop(bool clearParticles = false);
    void clear() { particles_.clear(); }
    bool isEmitting() const { return emissionTime_ > 0; }
    size_t numParticles() const { return particles_.size(); }
    int capacity() const { return config_.maxParticles; }
    // Particles per second: maxParticles / lifespan unless set.
    double emissionRate() const { return emissionRate_; }
    void setEmissionRate(double r) { emissionRate_ = r > 0 ? r : 0; }

    double emitterX() const { return config_.emitterX; }
    double emitterY() const { return config_.emitterY; }
    void setEmitterX(double v) { config_.emitterX = v; }
    void setEmitterY(double v) { config_.emitterY = v; }
    const Config& config() const { return config_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // For tests: the same seed gives the same particles.
    void seed(uint32_t s) { rng_.seed(s); }

    void advanceTime(double dt);
    std::shared_ptr<animation::Animatable> animatable();

    struct Particle {
        double x = 0, y = 0, startX = 0, startY = 0;
        double vx = 0, vy = 0;
        double radialAccel = 0, tangentialAccel = 0;
        double emitRadius = 0, emitRadiusDelta = 0, emitRotation = 0, emitRotationDelta = 0;
        double rotation = 0, rotationDelta = 0;
        double scale = 1, scaleDelta = 0;
        Color color, colorDelta;
        double currentTime = 0, totalTime = 1;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    // Particles are not touched; the system has no area of its own.
    DisplayObject* hitTest(Point, bool = false) override { return nullptr; }
    void render(render::RenderContext& ctx, double parentAlpha) override;
    void dispose() override;

    // Adds "emitterX", "emitterY", "emissionRate" and the read-only "numParticles".
    std::optional<Accessor> numberProperty(const std::string& name) override;

private:
    void initParticle(Particle& p);
    bool advanceParticle(Particle& p, double dt); // false when it died
    double spread(double variance);

    Config config_;
    std::shared_ptr<Texture> texture_;
    std::vector<Particle> particles_;
    double emissionRate_;
    double emissionTime_ = 0;
    double frameTime_ = 0;
    bool completeSent_ = true;
    std::mt19937 rng_{0x5eed};
    std::shared_ptr<DisplayObject> placement_;
    std::shared_ptr<animation::Animatable> animator_;
};

using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

} // namespace platform::display
