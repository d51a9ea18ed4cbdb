/*
 * Tests that turn a zip of generated PNGs and an XML manifest into clips. Each test hands a
 * manifest string to the fixture, which packs it with a fixed set of images and returns the
 * archive's bytes for ClipBundle::fromZip. The first test follows one bundle from its parsed
 * description to the MovieClip built from it, and the second checks how playback wraps at the end.
 * The last feeds in manifests and byte strings that must be refused, and looks in the reported
 * reason for a word that points at the cause.
 */
#include "assets/Fixtures.h"
#include "platform/assets/ClipBundle.h"
#include "platform/display/MovieClip.h"
#include "support/TestEnv.h"
#include <gtest/gtest.h>

using platform::assets::ClipBundle;
using platform::display::MovieClip;

namespace {

// The directory has to stay the first member: members are initialised in declaration order, and
// both images are written through its path. The images differ in size as well as colour, so a
// width of 4 or a single pixel is enough to tell which one a clip shows.
struct ClipBundleTest : ::testing::Test {
    testsupport::TempDir dir;
    fixtures::Bytes red = fixtures::pngBytes(dir.path() / "r.png", 4, 6, 0xFF0000FF);
    fixtures::Bytes blue = fixtures::pngBytes(dir.path() / "b.png", 8, 2, 0x0000FFFF);

    // An empty manifest string leaves the manifest entry out altogether instead of adding an empty
    // one, which is how the "no manifest" case is made. The entry img/text.png exists but holds
    // only the two bytes "hi", so a frame can name an image that is found yet cannot be decoded.
    fixtures::Bytes zip(const std::string& manifest, bool withImages = true) {
        std::vector<std::pair<std::string, fixtures::Bytes>> entries;
        if (!manifest.empty()) entries.push_back({"manifest.xml", fixtures::Bytes(manifest.begin(), manifest.end())});
        if (withImages) {
            entries.push_back({"img/red.png", red});
            entries.push_back({"img/blue.png", blue});
            entries.push_back({"img/text.png", fixtures::Bytes{'h', 'i'}});
        }
        return fixtures::zipBytes(dir.path() / "t.zip", entries);
    }
};

} // namespace

TEST_F(ClipBundleTest, ManifestClipsBecomeFrameClips) {
    auto bundle = ClipBundle::fromZip(zip(R"(<bundle>
        <library name="_Layouts">
          <clip name="Menu" fps="12" loop="false">
            <frame image="img/red.png"/><frame image="img/blue.png" duration="3"/><frame image="img/red.png"/>
          </clip>
          <clip name="Results"><frame image="img/blue.png"/></clip>
        </library>
        <library name="Extras"><clip name="Menu"><frame image="img/blue.png"/></clip></library>
      </bundle>)"));
    ASSERT_TRUE(bundle);
    // The manifest lists _Layouts first, so this order comes from sorting: 'E' (0x45) is below '_'
    // (0x5F).
    EXPECT_EQ(bundle->libraries(), (std::vector<std::string>{"Extras", "_Layouts"}));
    EXPECT_EQ(bundle->clipNames("_Layouts"), (std::vector<std::string>{"Menu", "Results"}));
    const auto* menu = bundle->clip("_Layouts", "Menu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->fps, 12);
    EXPECT_FALSE(menu->loop);
    ASSERT_EQ(menu->frames.size(), 3u);
    EXPECT_EQ(menu->frames[1].duration, 3);
    // Frames 0 and 2 both name img/red.png, and comparing the two textures themselves, not their
    // pixels, shows that they share one object.
    EXPECT_EQ(menu->frames[0].texture, menu->frames[2].texture) << "an image used twice is decoded once";
    EXPECT_EQ(bundle->clip("_Layouts", "Results")->fps, 24) << "default frame rate";
    EXPECT_TRUE(bundle->clip("_Layouts", "Results")->loop);
    // Both libraries hold a clip called Menu, while Results is only in _Layouts. A clip name
    // therefore has to be looked up within its library, not across the bundle.
    EXPECT_TRUE(bundle->clip("Extras", "Menu"));
    EXPECT_FALSE(bundle->clip("Extras", "Results"));

    auto clip = std::dynamic_pointer_cast<MovieClip>(bundle->createClip("_Layouts", "Menu"));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "Menu");
    // The description keeps three frames with durations 1, 3 and 1; the built clip spreads them
    // out to 1 + 3 + 1 = 5.
    EXPECT_EQ(clip->numFrames(), 5) << "a frame held for three ticks is three frames";
    EXPECT_EQ(clip->fps(), 12);
    EXPECT_FALSE(clip->loop());
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(clip->texture()->pixelAt(0, 0), 0xFF0000FFu);
    EXPECT_EQ(clip->quadWidth(), 4);
    // Frame numbers start at 1 and the array at 0, hence the f - 1 below. The blue image fills
    // frames 2 to 4 because its duration is 3.
    const uint32_t expected[] = {0xFF0000FF, 0x0000FFFF, 0x0000FFFF, 0x0000FFFF, 0xFF0000FF};
    for (int f = 1; f <= 5; ++f) EXPECT_EQ(clip->frameTexture(f)->pixelAt(0, 0), expected[f - 1]) << f;
    // Ten seconds at 12 fps are 120 ticks, far beyond the five frames, so a clip that wrapped or
    // ran past its end would show up here.
    clip->advanceTime(10.0);
    EXPECT_EQ(clip->currentFrame(), 5) << "a clip that does not loop stops on its last frame";

    auto other = bundle->createClip("_Layouts", "Menu");
    EXPECT_NE(other, clip) << "each call makes its own clip";
    // A missing clip in a known library and a missing library both give a null result, not an
    // exception.
    EXPECT_FALSE(bundle->createClip("_Layouts", "Nope"));
    EXPECT_FALSE(bundle->createClip("Nope", "Menu"));
}

TEST_F(ClipBundleTest, LoopingClipWrapsAround) {
    auto bundle = ClipBundle::fromZip(zip(R"(<bundle><library name="L"><clip name="c" fps="10">
        <frame image="img/red.png"/><frame image="img/blue.png"/></clip></library></bundle>)"));
    ASSERT_TRUE(bundle);
    auto clip = std::dynamic_pointer_cast<MovieClip>(bundle->createClip("L", "c"));
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->loop());
    clip->advanceTime(0.25); // 2.5 ticks: frame 1, 2, 1
    EXPECT_EQ(clip->currentFrame(), 1);
    // Half a tick is left from the call above, so the total is now 3.5 ticks: frames 1, 2, 1, 2.
    // Staying half a tick away from a frame boundary keeps floating-point rounding from deciding
    // the result.
    clip->advanceTime(0.1);
    EXPECT_EQ(clip->currentFrame(), 2);
}

TEST_F(ClipBundleTest, UnreadableBundlesAreRejectedWithAReason) {
    struct Case {
        const char* what;
        std::string manifest;
        bool images;
        // Only a fragment of the reason is compared, so the wording of a message may change as
        // long as it still contains this text.
        const char* reasonPart;
    } cases[] = {
        {"no manifest", "", true, "manifest.xml"},
        {"not XML", "<bundle>", true, "manifest"},
        {"wrong root", "<clips/>", true, "manifest"},
        {"nameless library", "<bundle><library/></bundle>", true, "library"},
        {"nameless clip", R"(<bundle><library name="L"><clip><frame image="img/red.png"/></clip></library></bundle>)", true, "clip"},
        {"no frames", R"(<bundle><library name="L"><clip name="c"/></library></bundle>)", true, "no frames"},
        {"frame without image", R"(<bundle><library name="L"><clip name="c"><frame/></clip></library></bundle>)", true, "image"},
        {"missing image", R"(<bundle><library name="L"><clip name="c"><frame image="img/none.png"/></clip></library></bundle>)", true, "img/none.png"},
        {"image not decodable", R"(<bundle><library name="L"><clip name="c"><frame image="img/text.png"/></clip></library></bundle>)", true, "img/text.png"},
        {"bad fps", R"(<bundle><library name="L"><clip name="c" fps="fast"><frame image="img/red.png"/></clip></library></bundle>)", true, "fps"},
        {"zero fps", R"(<bundle><library name="L"><clip name="c" fps="0"><frame image="img/red.png"/></clip></library></bundle>)", true, "fps"},
        {"bad duration", R"(<bundle><library name="L"><clip name="c"><frame image="img/red.png" duration="0"/></clip></library></bundle>)", true, "duration"},
        {"fractional duration", R"(<bundle><library name="L"><clip name="c"><frame image="img/red.png" duration="1.5"/></clip></library></bundle>)", true, "duration"},
    };
    for (auto& c : cases) {
        // Declared inside the loop so that a reason left by an earlier row cannot satisfy the
        // check for this one.
        std::string why;
        EXPECT_FALSE(ClipBundle::fromZip(zip(c.manifest, c.images), &why)) << c.what;
        EXPECT_NE(why.find(c.reasonPart), std::string::npos) << c.what << ": " << why;
    }
    std::string why;
    EXPECT_FALSE(ClipBundle::fromZip({}, &why));
    // These bytes begin with the signature of a zip entry but end after seven bytes, so
    // recognising the first four is not enough to accept an archive.
    EXPECT_FALSE(ClipBundle::fromZip({'P', 'K', 3, 4, 0, 0, 0}, &why));
    EXPECT_FALSE(ClipBundle::fromZip(red, &why)) << "an image is no bundle";
    // A manifest without libraries is accepted, whereas an archive without a manifest is refused
    // above. This call also shows that the reason argument can be left out.
    EXPECT_TRUE(ClipBundle::fromZip(zip("<bundle/>"))) << "an empty bundle is readable";
}
