/*
 * Checks how particle designer XML is read into a Config and how a system built from one behaves
 * over time. Most system tests put the system on the main juggler, start it and advance the
 * virtual clock, then look at its particle count, the particles themselves and the COMPLETE event.
 * Expected counts follow from the emission rate, which is capacity over life. The last test sends
 * extreme numbers through the whole path, from parsing to stepping and rendering.
 */
#include "GfxFixture.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Runtime.h"
#include "platform/display/ParticleSystem.h"
#include "platform/render/Window.h"
#include <cmath>

using namespace platform::display;
using platform::animation::Juggler;
using platform::core::Runtime;

namespace {

// Only the start position and the finish size vary here, so counts, directions and ranges can be
// worked out by hand: up to 50 particles, each living 1 s.
const char* kPex = R"(<?xml version="1.0"?>
<particleEmitterConfig>
  <texture name="texture.png"/>
  <sourcePosition x="300.00" y="300.00"/>
  <sourcePositionVariance x="10.00" y="5.00"/>
  <speed value="100.00"/>
  <speedVariance value="0.00"/>
  <particleLifeSpan value="1.0000"/>
  <particleLifespanVariance value="0.0000"/>
  <angle value="90.00"/>
  <angleVariance value="0.00"/>
  <gravity x="0.00" y="50.00"/>
  <radialAcceleration value="0.00"/>
  <tangentialAcceleration value="0.00"/>
  <radialAccelVariance value="0.00"/>
  <tangentialAccelVariance value="0.00"/>
  <startColor red="1.00" green="0.50" blue="0.00" alpha="1.00"/>
  <startColorVariance red="0.00" green="0.00" blue="0.00" alpha="0.00"/>
  <finishColor red="0.00" green="0.00" blue="1.00" alpha="0.00"/>
  <finishColorVariance red="0.00" green="0.00" blue="0.00" alpha="0.00"/>
  <maxParticles value="50"/>
  <startParticleSize value="32.00"/>
  <startParticleSizeVariance value="0.00"/>
  <finishParticleSize value="8.00"/>
  <FinishParticleSizeVariance value="2.00"/>
  <duration value="-1.00"/>
  <emitterType value="0"/>
  <maxRadius value="100.00"/>
  <maxRadiusVariance value="0.00"/>
  <minRadius value="0.00"/>
  <rotatePerSecond value="0.00"/>
  <rotatePerSecondVariance value="0.00"/>
  <blendFuncSource value="770"/>
  <blendFuncDestination value="1"/>
  <rotationStart value="0.00"/>
  <rotationStartVariance value="0.00"/>
  <rotationEnd value="180.00"/>
  <rotationEndVariance value="0.00"/>
</particleEmitterConfig>)";

TEST(ParticleConfig, ReadsTheDesignerFormat) {
    auto c = ParticleSystem::Config::parse(kPex);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->emitterType, ParticleSystem::Config::EmitterType::Gravity);
    EXPECT_EQ(c->maxParticles, 50);
    EXPECT_DOUBLE_EQ(c->lifespan, 1);
    EXPECT_DOUBLE_EQ(c->emitterXVariance, 10);
    EXPECT_DOUBLE_EQ(c->emitterYVariance, 5);
    // The file gives angles in degrees and the config holds radians: 90 becomes pi / 2 and 180
    // becomes pi.
    EXPECT_NEAR(c->emitAngle, M_PI / 2, 1e-9);
    EXPECT_NEAR(c->endRotation, M_PI, 1e-9);
    EXPECT_DOUBLE_EQ(c->gravityY, 50);
    EXPECT_DOUBLE_EQ(c->startColor.g, 0.5);
    EXPECT_DOUBLE_EQ(c->endColor.b, 1);
    EXPECT_DOUBLE_EQ(c->endSizeVariance, 2); // element names of either case
    EXPECT_DOUBLE_EQ(c->duration, -1);
    EXPECT_TRUE(c->additive);
}

TEST(ParticleConfig, RejectsWhatIsNotADesignerFile) {
    // Empty text, an unclosed root and a foreign root element all give no config at all.
    EXPECT_FALSE(ParticleSystem::Config::parse(""));
    EXPECT_FALSE(ParticleSystem::Config::parse("<particleEmitterConfig>"));
    EXPECT_FALSE(ParticleSystem::Config::parse("<somethingElse/>"));
    // A well-formed file with absurd values is still accepted, with its numbers brought into
    // range.
    auto c = ParticleSystem::Config::parse(
        "<particleEmitterConfig><maxParticles value=\"1e12\"/><particleLifeSpan value=\"-3\"/>"
        "<emitterType value=\"1\"/></particleEmitterConfig>");
    ASSERT_TRUE(c);
    EXPECT_LE(c->maxParticles, 10000);
    // A particle's progress is its age divided by its life, so the life has to stay above zero.
    EXPECT_GT(c->lifespan, 0);
    EXPECT_EQ(c->emitterType, ParticleSystem::Config::EmitterType::Radial);
}

class ParticleSystemTest : public gfxtest::StageTest {
protected:
    // Ties the new system to the virtual clock. The caller still has to start it, and to add it to
    // the stage if it is to be drawn.
    std::shared_ptr<ParticleSystem> make(const ParticleSystem::Config& c) {
        auto ps = ParticleSystem::create(c, Texture::solid(16, 16, 0xFFFFFF));
        Juggler::main().add(ps->animatable());
        return ps;
    }
};

TEST_F(ParticleSystemTest, EmitsUpToItsCapacityAndParticlesFall) {
    auto c = *ParticleSystem::Config::parse(kPex);
    auto ps = make(c);
    // Capacity 50 over a life of 1 s, the rate at which births balance deaths once the system is
    // full.
    EXPECT_DOUBLE_EQ(ps->emissionRate(), 50);
    ps->start();
    Runtime::get().advance(0.5);
    // Half a second at 50 a second gives 25; the margin allows for where births fall within the
    // clock's steps.
    EXPECT_NEAR(double(ps->numParticles()), 25, 2);
    Runtime::get().advance(2);
    // After 2.5 s the early particles have died and been replaced. The upper limit is the
    // capacity, and the lower one shows that emission goes on.
    EXPECT_LE(ps->numParticles(), 50u);
    EXPECT_GE(ps->numParticles(), 45u);
    for (auto& p : ps->particles()) {
        EXPECT_GE(p.y, 0);          // angle 90 on a y-down screen: downwards
        // Speed and gravity both point down, so the sideways offset is just the position variance
        // of 10. The source position of 300 in the file is not part of the particle's coordinates.
        EXPECT_LE(std::fabs(p.x), 10.0 + 1e-9);
        // Sizes run from 32 down to 8, give or take 2. Over the 16-pixel texture that is a scale
        // from 2 to no less than 6 / 16 = 0.375.
        EXPECT_GT(p.scale, 0);
        EXPECT_LT(p.scale, 32.0 / 16 + 1e-9); // shrinking towards the finish size
    }
}

TEST_F(ParticleSystemTest, TimedEmissionCompletesWhenTheLastParticleDies) {
    auto c = *ParticleSystem::Config::parse(kPex);
    auto ps = make(c);
    int completes = 0;
    ps->addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
    // Births end at 0.5 s, but the youngest particles live until about 1.5 s. COMPLETE therefore
    // has to wait at 0.6 s and must have come by 1.6 s.
    ps->start(0.5);
    Runtime::get().advance(0.6);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_GT(ps->numParticles(), 0u);
    EXPECT_EQ(completes, 0);
    Runtime::get().advance(1.0);
    EXPECT_EQ(ps->numParticles(), 0u);
    EXPECT_EQ(completes, 1);
    // The juggler goes on advancing, and a finished system must not report its end again.
    Runtime::get().advance(1.0);
    EXPECT_EQ(completes, 1);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndMayClear) {
    auto ps = make(*ParticleSystem::Config::parse(kPex));
    ps->start();
    Runtime::get().advance(0.3);
    ps->stop();
    size_t n = ps->numParticles();
    EXPECT_GT(n, 0u);
    // No particle is older than 0.4 s of its 1 s life by now, so a higher count could come only
    // from continued emission.
    Runtime::get().advance(0.1);
    EXPECT_LE(ps->numParticles(), n);
    ps->start();
    Runtime::get().advance(0.3);
    // With true the living particles go at once, before any more time passes.
    ps->stop(true);
    EXPECT_EQ(ps->numParticles(), 0u);
}

TEST_F(ParticleSystemTest, RadialEmitterCirclesBetweenItsRadii) {
    ParticleSystem::Config c;
    c.emitterType = ParticleSystem::Config::EmitterType::Radial;
    c.maxRadius = 100;
    c.minRadius = 0;
    c.lifespan = 2;
    c.maxParticles = 10;
    // Set directly in radians, half a turn a second; the conversion from degrees belongs to the
    // parser.
    c.rotatePerSecond = M_PI;
    auto ps = make(c);
    ps->start();
    Runtime::get().advance(0.2);
    // At 10 / 2 = 5 births a second, 0.2 s yields about one particle. With none, the loop below
    // would check nothing.
    ASSERT_GT(ps->numParticles(), 0u);
    for (auto& p : ps->particles()) {
        // Particle coordinates are relative to the emitter, so the distance from 0, 0 is the
        // radius. At an age of 0.2 s out of 2 s it is 100 * (1 - 0.1) = 90.
        double r = std::hypot(p.x, p.y);
        // The radius shrinks from 100 to 0 over the life.
        EXPECT_NEAR(r, 100 * (1 - p.currentTime / p.totalTime), 1e-6);
    }
}

TEST_F(ParticleSystemTest, DrawsItsParticles) {
    auto c = *ParticleSystem::Config::parse(kPex);
    c.additive = false;
    auto ps = ParticleSystem::create(c, Texture::solid(16, 16, 0xFFFFFF));
    ps->setPosition(200, 100);
    stage->addChild(ps);
    ps->start();
    // This system is not on the juggler, so it is stepped by hand.
    ps->advanceTime(0.2);
    auto& w = platform::render::Window::get();
    ASSERT_TRUE(w.open(400, 300, true));
    w.render(*stage);
    bool lit = false;
    // The window has the stage's size, so units are pixels. The oldest particles have fallen about
    // 100 * 0.2 + 0.5 * 50 * 0.04 = 21 below y = 100, inside the scanned area. The top byte is
    // red, which starts at full strength.
    for (int y = 90; y < 160 && !lit; ++y)
        for (int x = 180; x < 220 && !lit; ++x)
            if ((w.pixel(x, y) >> 24) > 100) lit = true;
    EXPECT_TRUE(lit);
}

} // namespace

// A hostile file: every number at an extreme. The system runs and draws, and every particle
// stays finite.
TEST_F(ParticleSystemTest, HostileNumbersNeitherCrashNorPoisonTheParticles) {
    // Elements with a single value attribute; those with x and y or with colour channels are added
    // separately below.
    const char* names[] = {"emitterType", "maxParticles", "particleLifeSpan", "particleLifespanVariance",
                           "startParticleSize", "startParticleSizeVariance", "finishParticleSize",
                           "finishParticleSizeVariance", "angle", "angleVariance", "rotationStart",
                           "rotationStartVariance", "rotationEnd", "rotationEndVariance", "speed", "speedVariance",
                           "radialAcceleration", "radialAccelVariance", "tangentialAcceleration",
                           "tangentialAccelVariance", "maxRadius", "maxRadiusVariance", "minRadius",
                           "minRadiusVariance", "rotatePerSecond", "rotatePerSecondVariance", "duration",
                           "blendFuncSource", "blendFuncDestination"};
    ASSERT_TRUE(platform::render::Window::get().open(64, 64, true));
    // Besides the non-finite values, 1e308 overflows when multiplied, 3e9 does not fit a 32-bit
    // int, and 1e-320 is so small that its reciprocal is infinite.
    for (const char* extreme : {"nan", "inf", "-inf", "1e308", "-1e308", "3e9", "1e-320"}) {
        for (const char* type : {"0", "1"}) {
            std::string x = std::string("\"") + extreme + "\"";
            std::string pex = "<particleEmitterConfig>";
            for (const char* n : names) pex += std::string("<") + n + " value=" + x + "/>";
            pex += std::string("<emitterType value=\"") + type + "\"/>";
            pex += "<sourcePositionVariance x=" + x + " y=" + x + "/><gravity x=" + x + " y=" + x + "/>";
            for (const char* n : {"startColor", "startColorVariance", "finishColor", "finishColorVariance"})
                pex += std::string("<") + n + " red=" + x + " green=" + x + " blue=" + x + " alpha=" + x + "/>";
            pex += "</particleEmitterConfig>";
            // Names the failing combination, as the loops run 7 * 2 = 14 rounds within one test.
            SCOPED_TRACE(std::string(extreme) + " type " + type);
            auto c = ParticleSystem::Config::parse(pex);
            ASSERT_TRUE(c);
            EXPECT_LE(c->maxParticles, 10000);
            auto ps = make(*c);
            stage->addChild(ps);
            ps->start(1.0);
            Runtime::get().advance(0.2);
            platform::render::Window::get().render(*stage);
            // A NaN spreads through each later sum, so one that got past the parser would show up
            // here after the steps.
            for (auto& p : ps->particles()) {
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.scale)) << p.x << " " << p.y;
                ASSERT_TRUE(std::isfinite(p.color.r) && std::isfinite(p.color.a) && std::isfinite(p.rotation));
            }
            // Otherwise the systems of earlier rounds would stay on the stage and the juggler, and
            // be drawn and stepped again in later ones.
            ps->removeFromParent(true);
            Juggler::main().purge();
        }
    }
}
