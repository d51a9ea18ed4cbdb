// PNG files wait as their bytes until something looks them up: what a load brings is the same, only
// decoded later, once; an atlas over such an image is read at its first region's lookup.
#include "assets/Fixtures.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "support/TestEnv.h"
#include <gtest/gtest.h>

using platform::assets::AssetManager;
using platform::core::Log;
using platform::core::Runtime;

namespace {

// The state is reset before and after each test, since the Runtime and the Log are reached through
// static calls and would otherwise carry over. Log capture is switched on in SetUp because several
// tests judge when an image is decoded by counting the messages logged so far.
struct LazyImageTest : ::testing::Test {
    void SetUp() override {
        platform::core::Reset::all();
        Log::capture(true);
    }
    void TearDown() override { platform::core::Reset::all(); }

    // Each folder gets its own loadQueue call and 0.2 of clock advance before the next is queued.
    // The order of the list is thus the order of loading, which the test with two sheet.png files
    // depends on.
    std::shared_ptr<AssetManager> load(const std::vector<std::string>& folders) {
        auto m = AssetManager::create();
        for (const auto& f : folders) {
            m->enqueuePath((dir.path() / f).string());
            m->loadQueue(nullptr);
            Runtime::get().advance(0.2);
        }
        return m;
    }
    // Describes a single 4 x 4 region at the top left corner of the image, which fits the 8 x 8
    // images that the tests put under it.
    static std::string atlas(const std::string& image, const std::string& region) {
        return R"(<?xml version="1.0"?><TextureAtlas imagePath=")" + image + R"("><SubTexture name=")" + region +
               R"(" x="0" y="0" width="4" height="4"/></TextureAtlas>)";
    }
    // A PNG whose header is in place and whose pixels are not.
    fixtures::Bytes brokenPng() const {
        auto b = fixtures::pngBytes(dir.path() / "scratch.png", 8, 8, 0x445566FF);
        // The PNG signature (8 bytes) and the header chunk (25 bytes) end at byte 33, so cutting
        // at 40 keeps both and breaks off in the next chunk. The filler added after it is not
        // valid chunk data, so decoding has to fail later than a check of the header.
        b.resize(40);
        b.insert(b.end(), 64, 0x5A);
        return b;
    }
    // Counts the log lines that contain the text; a line with two matches still counts once.
    size_t said(const std::string& needle) const {
        size_t n = 0;
        for (const auto& l : Log::captured()) n += l.find(needle) != std::string::npos;
        return n;
    }
    testsupport::TempDir dir;
};

} // namespace

TEST_F(LazyImageTest, ImagesAndAtlasRegionsAreTheSameWhenLookedUpLater) {
    fixtures::writePng(dir.path() / "a" / "first.png", 8, 8, {0x112233FF});
    fixtures::writePng(dir.path() / "a" / "second.png", 8, 8, {0xAABBCCFF});
    fixtures::writeText(dir.path() / "a" / "firstAtlas.xml", atlas("first.png", "tile"));
    fixtures::writeText(dir.path() / "a" / "secondAtlas.xml", atlas("second.png", "tile"));
    // The name "tile" is in the first two atlases and "only" in this one alone. Two atlases also
    // lie over second.png, which lets the checks below compare their pixel storage.
    fixtures::writeText(dir.path() / "a" / "thirdAtlas.xml", atlas("second.png", "only"));
    auto m = load({"a"});
    // The older atlas comes first, as when both were read at once.
    ASSERT_TRUE(m->getTexture("tile"));
    EXPECT_EQ(m->getTexture("tile")->pixelAt(1, 1), 0x112233FFu);
    ASSERT_TRUE(m->getTexture("only"));
    EXPECT_EQ(m->getTexture("only")->pixelAt(1, 1), 0xAABBCCFFu);
    // One decoding of an image, shared by its own name and every atlas over it.
    EXPECT_EQ(m->getTexture("second")->data(), m->getTexture("only")->data());
    // Equal data pointers mean shared pixels; two separate decodings would give equal colours but
    // different addresses.
    EXPECT_EQ(m->getTextureAtlas("secondAtlas")->texture()->data(), m->getTexture("second")->data());
    EXPECT_EQ(m->getTexture("tile"), m->getTexture("tile"));
    EXPECT_FALSE(m->getTexture("nothing"));
    EXPECT_FALSE(m->getXml("firstAtlas")) << "an atlas description is not kept as a document";
}

TEST_F(LazyImageTest, ALaterFileOfTheSameNameReplacesOneThatWaits) {
    fixtures::writePng(dir.path() / "one" / "sheet.png", 8, 8, {0xFF0000FF});
    fixtures::writePng(dir.path() / "two" / "sheet.png", 8, 8, {0x0000FFFF});
    auto m = load({"one", "two"});
    ASSERT_TRUE(m->getTexture("sheet"));
    EXPECT_EQ(m->getTexture("sheet")->pixelAt(0, 0), 0x0000FFFFu);
}

TEST_F(LazyImageTest, ATextureAddedAtRunTimeReplacesOneThatWaits) {
    fixtures::writePng(dir.path() / "one" / "sheet.png", 8, 8, {0xFF0000FF});
    auto m = load({"one"});
    // The added texture is 2 x 2 and the waiting file 8 x 8, so the width alone tells which one
    // the lookup returns.
    m->addTexture("sheet", platform::display::Texture::solid(2, 2, 0x00FF00));
    ASSERT_TRUE(m->getTexture("sheet"));
    EXPECT_EQ(m->getTexture("sheet")->width(), 2);
}

TEST_F(LazyImageTest, ABrokenImageIsFoundAtItsFirstLookupAndOnlyThen) {
    fixtures::writeFile(dir.path() / "a" / "broken.png", brokenPng());
    fixtures::writeFile(dir.path() / "a" / "brokenSheet.png", brokenPng());
    fixtures::writeText(dir.path() / "a" / "brokenAtlas.xml", atlas("brokenSheet.png", "lostTile"));
    fixtures::writePng(dir.path() / "a" / "fine.png", 4, 4, {0x010203FF});
    auto m = load({"a"});
    // Loading has already gone over both damaged files without a complaint, because their headers
    // are intact.
    EXPECT_EQ(said("not a readable image"), 0u);
    ASSERT_TRUE(m->getTexture("fine"));
    EXPECT_EQ(said("not a readable image"), 0u) << "another lookup reads nothing else";

    EXPECT_FALSE(m->getTexture("broken"));
    EXPECT_EQ(said("not a readable image"), 1u);
    EXPECT_FALSE(m->getTexture("broken"));
    EXPECT_EQ(said("not a readable image"), 1u) << "once";

    // Looking up a region makes its atlas need the image, so two messages follow: the second
    // decoding failure in this test, and one that names the atlas left without its image.
    EXPECT_FALSE(m->getTexture("lostTile"));
    EXPECT_EQ(said("not a readable image"), 2u);
    EXPECT_EQ(said("\"brokenAtlas\": its image \"brokenSheet\" is not loaded"), 1u);
    // The failure is remembered: asking for the atlas or the region again gives null, and the
    // count of "is not loaded" stays at 1.
    EXPECT_FALSE(m->getTextureAtlas("brokenAtlas"));
    EXPECT_FALSE(m->getTexture("lostTile"));
    EXPECT_EQ(said("is not loaded"), 1u);
}

TEST_F(LazyImageTest, BytesThatAreNoPngAreStillRefusedAtLoad) {
    fixtures::writeText(dir.path() / "a" / "notAnImage.png", "plain text");
    auto m = load({"a"});
    // Counted before any lookup, so the message must come from the load itself. Plain text lacks
    // the header that lets the damaged images of the previous test wait.
    EXPECT_EQ(said("not a readable image"), 1u);
    EXPECT_FALSE(m->getTexture("notAnImage"));
}
