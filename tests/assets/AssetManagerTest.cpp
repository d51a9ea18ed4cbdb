/*
 * Tests AssetManager: how it names a source, how it picks the kind of a file, and how it works
 * through a queue alongside the frame loop. The load tests write small files to a temporary
 * folder, enqueue the path, call loadQueue and then drive the Runtime by hand, since loading
 * proceeds only as frames run. Progress comes back through the callback as fractions below 1,
 * followed by a single 1.0 at the end.
 */
#include "assets/Fixtures.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "support/TestEnv.h"
#include <gtest/gtest.h>

using platform::assets::AssetManager;
using platform::core::Runtime;

namespace {
// The runtime and the list of running loads belong to the whole process, so they are reset on both
// sides: a test neither inherits an unfinished load nor leaves one behind.
struct AssetManagerTest : ::testing::Test {
    void SetUp() override { platform::core::Reset::all(); }
    void TearDown() override { platform::core::Reset::all(); }
    testsupport::TempDir dir;
};
} // namespace

TEST(AssetName, IsTheLastSegmentWithoutExtension) {
    struct Case {
        const char* source;
        bool address;
        const char* name;
    } cases[] = {
        {"res/sheets/loading/button.png", false, "button"},
        {"button", false, "button"},
        {"/abs/dir/menu.theme.xml", false, "menu.theme"},
        {"C:\\game\\res\\song.ogg", false, "song"},
        {"res/.hidden", false, ".hidden"},
        {"https://cdn.example.org/u/42/photo.jpg", true, "photo"},
        {"https://cdn.example.org/u/42/photo.jpg?size=large&v=2", true, "photo"},
        {"http://h/avatar.php?id=3.png", true, "avatar"},
        {"http://h/pics/portrait#frag.x", true, "portrait"},
        {"http://h/dir.v2/picture", true, "picture"},
    };
    // For an address the query or fragment is cut before the extension is looked for:
    // "avatar.php?id=3.png" becomes "avatar.php" and then "avatar". A dot counts as an extension
    // only within the last segment and not at its start, so ".hidden" keeps its name. Backslashes
    // separate segments too.
    for (auto& c : cases) EXPECT_EQ(AssetManager::assetName(c.source, c.address), c.name) << c.source;
}

TEST(AssetKind, ByExtensionThenByContent) {
    using K = AssetManager::Kind;
    const fixtures::Bytes png{0x89, 'P', 'N', 'G', 0x0D, 0x0A};
    const fixtures::Bytes jpeg{0xFF, 0xD8, 0xFF, 0xE0};
    // The RIFF mark alone does not say what the file holds; "WAVE" at byte 8, after the four bytes
    // of length, does.
    const fixtures::Bytes wave{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    const fixtures::Bytes ogg{'O', 'g', 'g', 'S'};
    const fixtures::Bytes xml{'<', '?', 'x', 'm', 'l', ' '};
    const fixtures::Bytes zip{'P', 'K', 3, 4};
    struct Case {
        const char* source;
        bool address;
        const fixtures::Bytes* bytes;
        K kind;
    } cases[] = {
        {"a/b.PNG", false, &zip, K::Texture},       {"a/b.jpeg", false, &zip, K::Texture},
        {"a/b.jpg", false, &zip, K::Texture},       {"a/b.wav", false, &zip, K::Sound},
        {"a/b.ogg", false, &zip, K::Sound},         {"a/b.xml", false, &zip, K::XML},
        {"a/b.fnt", false, &zip, K::XML},           {"a/_Layouts.zip", false, &zip, K::Bytes},
        {"a/blob", false, &png, K::Texture},        {"http://h/pic?x=1", true, &jpeg, K::Texture},
        {"http://h/tone", true, &wave, K::Sound},   {"http://h/tone", true, &ogg, K::Sound},
        {"http://h/doc", true, &xml, K::XML},       {"http://h/doc", true, &zip, K::Bytes},
    };
    // Rows with a known extension carry zip bytes, which by content would give Bytes, so a Texture
    // there proves that the extension decided and that its case does not matter. Rows without one
    // are settled by the leading bytes, with Bytes as the fallback.
    for (auto& c : cases) EXPECT_EQ(AssetManager::kindOf(c.source, c.address, *c.bytes), c.kind) << c.source;
}

TEST_F(AssetManagerTest, LoadsAFewFilesPerFrameWithRisingProgressAndOneFinalReport) {
    for (int i = 0; i < 9; ++i)
        fixtures::writePng(dir.path() / ("img" + std::to_string(i) + ".png"), 4, 4, {0xFF00FFFF});
    auto m = AssetManager::create();
    ASSERT_TRUE(m->enqueuePath(dir.str()));
    EXPECT_EQ(m->numQueued(), 9u);
    std::vector<double> reports;
    m->loadQueue([&](double r) { reports.push_back(r); });
    // loadQueue takes the entries with it at once, so whatever is enqueued afterwards belongs to a
    // later load.
    EXPECT_EQ(m->numQueued(), 0u);
    EXPECT_TRUE(reports.empty()) << "nothing happens before the next frame";
    Runtime::get().frame();
    EXPECT_EQ(reports.size(), 4u) << "four files a frame";
    EXPECT_FALSE(m->getTexture("img8"));
    Runtime::get().advance(1.0);
    ASSERT_EQ(reports.size(), 9u);
    // The first eight files report 1/9 to 8/9. The ninth has no fraction of its own; its report is
    // the final 1.0, which makes nine reports for nine files.
    for (size_t i = 0; i + 1 < reports.size(); ++i) {
        EXPECT_NEAR(reports[i], double(i + 1) / 9.0, 1e-9);
        EXPECT_LT(reports[i], 1.0);
    }
    EXPECT_EQ(reports.back(), 1.0);
    EXPECT_TRUE(m->getTexture("img8"));
    EXPECT_EQ(AssetManager::runningLoads(), 0u);
}

TEST_F(AssetManagerTest, EmptyLoadCompletesOnTheNextFrame) {
    auto m = AssetManager::create();
    int ones = 0;
    m->loadQueue([&](double r) { ones += r == 1.0; });
    EXPECT_EQ(ones, 0);
    Runtime::get().frame();
    // Even with nothing to do the report waits for a frame, so a caller can rely on loadQueue
    // returning before its callback runs.
    EXPECT_EQ(ones, 1);
    Runtime::get().advance(0.5);
    EXPECT_EQ(ones, 1);
}

TEST_F(AssetManagerTest, BrokenFilesAreLeftOutAndTheLoadStillCompletes) {
    fixtures::writeText(dir.path() / "broken.png", "not an image");
    fixtures::writeText(dir.path() / "broken.wav", "RIFF nonsense");
    fixtures::writeText(dir.path() / "broken.xml", "<a><b></a>");
    fixtures::writePng(dir.path() / "good.png", 2, 2, {0xFFFFFFFF});
    auto m = AssetManager::create();
    m->enqueuePath(dir.str());
    EXPECT_FALSE(m->enqueuePath((dir.path() / "missing").string()));
    // The missing path was refused with false and added nothing, so only the four files written
    // above are counted.
    EXPECT_EQ(m->numQueued(), 4u);
    bool done = false;
    m->loadQueue([&](double r) { done = r == 1.0; });
    Runtime::get().advance(0.2);
    EXPECT_TRUE(done);
    EXPECT_TRUE(m->getTexture("good"));
    EXPECT_FALSE(m->getTexture("broken"));
    EXPECT_FALSE(m->getSound("broken"));
    EXPECT_FALSE(m->getXml("broken"));
    // Three files share the name "broken", and a file that fails to decode is not kept as raw
    // bytes under it either.
    EXPECT_FALSE(m->getByteArray("broken"));
}

TEST_F(AssetManagerTest, AtlasWhoseImageComesFromAnEarlierLoad) {
    fixtures::writePng(dir.path() / "one" / "sheet.png", 16, 16, {0x112233FF});
    fixtures::writeText(dir.path() / "two" / "sheetAtlas.xml",
                        R"(<?xml version="1.0"?><TextureAtlas imagePath="sheet.png">
                             <SubTexture name="tile" x="0" y="0" width="8" height="8"/></TextureAtlas>)");
    fixtures::writeText(dir.path() / "two" / "orphan.xml",
                        R"(<TextureAtlas imagePath="nowhere.png"><SubTexture name="lost" x="0" y="0" width="1" height="1"/></TextureAtlas>)");
    auto m = AssetManager::create();
    m->enqueuePath((dir.path() / "one").string());
    // A load without a callback is allowed. It has to finish before the second one starts, since
    // the atlas there looks for a "sheet" texture that is already present.
    m->loadQueue(nullptr);
    Runtime::get().advance(0.1);
    m->enqueuePath((dir.path() / "two").string());
    m->loadQueue(nullptr);
    Runtime::get().advance(0.1);
    ASSERT_TRUE(m->getTexture("tile"));
    EXPECT_EQ(m->getTexture("tile")->pixelAt(1, 1), 0x112233FFu);
    EXPECT_TRUE(m->getTextureAtlas("sheetAtlas"));
    EXPECT_FALSE(m->getXml("sheetAtlas")) << "an atlas description is not kept as a document";
    EXPECT_FALSE(m->getTexture("lost"));
    EXPECT_TRUE(m->getXml("orphan")) << "an atlas without its image stays a plain document";
}

TEST_F(AssetManagerTest, CancelAllStopsRunningLoadsWithoutReports) {
    for (int i = 0; i < 8; ++i) fixtures::writePng(dir.path() / ("p" + std::to_string(i) + ".png"), 2, 2, {0xFFFFFFFF});
    auto m = AssetManager::create();
    m->enqueuePath(dir.str());
    int reports = 0;
    m->loadQueue([&](double) { ++reports; });
    // Eight files at four a frame: a single frame leaves the load half done, which is the state to
    // cancel.
    Runtime::get().frame();
    EXPECT_EQ(AssetManager::runningLoads(), 1u);
    AssetManager::cancelAll();
    // Taken after the cancel, so reports made before it are accepted and only later ones fail the
    // test.
    const int before = reports;
    Runtime::get().advance(0.5);
    EXPECT_EQ(reports, before);
    EXPECT_EQ(AssetManager::runningLoads(), 0u);
}
