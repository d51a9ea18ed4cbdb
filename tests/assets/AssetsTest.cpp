/*
 * Tests Assets, the static entry point through which folders and web addresses are queued, loaded
 * and then looked up by name. The usual path is queue, load, frames, callback; between the last
 * file and the callback a layout bundle in the store is converted and handed to GpuScene and
 * Component. Other tests cover how a relative path is resolved by device and debugger, the
 * graphics shown during a load, and single images loaded past the registry. Settings, device
 * strings and the store are shared state, so the fixture resets them around each test.
 */
#include "assets/Fixtures.h"
#include "dravik/base/Application.h"
#include "dravik/base/Assets.h"
#include "dravik/components/Component.h"
#include "dravik/device/System.h"
#include "dravik/scene/GpuScene.h"
#include "net/LoopbackServer.h"
#include "platform/display/MovieClip.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/display/Image.h"
#include "platform/native/DisplayList.h"
#include "platform/net/HttpClient.h"
#include "support/TestEnv.h"
#include <gtest/gtest.h>

using dravik::base::Application;
using dravik::base::Assets;
using platform::core::Runtime;

namespace {

struct AssetsTest : ::testing::Test {
    void SetUp() override {
        platform::core::Reset::all();
        // Set after the reset so that the reset cannot undo it. Short names such as "a" or
        // "res/parts" are then found inside the temporary folder.
        Assets::state().applicationDirectory = dir.str();
    }
    void TearDown() override { platform::core::Reset::all(); }

    // Runs frames until `done` or a bounded number of frames (web transfers wait a little each).
    void pumpUntil(const std::function<bool()>& done, int frames = 600) {
        // Gives up without a word once the frames are used up, so a caller has to check its
        // condition afterwards.
        for (int i = 0; i < frames && !done(); ++i) {
            // Lets the transfers move on before the frame that picks up their results; frames
            // alone could be over before the server has answered.
            platform::net::HttpClient::get().wait(5);
            Runtime::get().frame();
        }
    }

    // res/sheets/loading with images, an atlas, a sound, a document, raw bytes and a hidden file.
    void writeLoadingFolder() {
        // Seven of these files count: three images, the atlas description, the sound, the document
        // and the raw bytes. The two hidden entries must not.
        auto base = dir.path() / "res" / "sheets" / "loading";
        fixtures::writePng(base / "logo.png", 8, 8, {0xFF0000FF});
        fixtures::writePng(base / "deeper" / "inner" / "badge.png", 4, 4, {0x00FF00FF});
        // The second colour, white, covers the spot at x 16, y 0, where the "buttonDown" region
        // below begins. A test reads that pixel to show that the region is cut from the right
        // place.
        fixtures::writePng(base / "sheet.png", 32, 32, {0x0000FFFF, 0xFFFFFFFF, 0x000000FF, 0x808080FF});
        fixtures::writeText(base / "sheet.xml", R"(<TextureAtlas imagePath="sheet.png">
              <SubTexture name="buttonUp" x="0" y="0" width="16" height="16"/>
              <SubTexture name="buttonDown" x="16" y="0" width="16" height="16"/></TextureAtlas>)");
        fixtures::writeFile(base / "click.wav", fixtures::wavBytes(100));
        fixtures::writeText(base / "strings.xml", "<strings><s id=\"hi\">Hello</s></strings>");
        fixtures::writeFile(base / "table.bin", {1, 2, 3});
        // The file's own name is ordinary; it is the folder above it that is hidden, so skipping
        // must apply to whole folders.
        fixtures::writePng(base / ".hidden" / "ghost.png", 2, 2, {0xFFFFFFFF});
        fixtures::writeText(base / ".DS_Store", "junk");
    }

    testsupport::TempDir dir;
};

// A layout bundle zip with a two-frame "Menu" clip and a one-frame "SideMenu" clip.
fixtures::Bytes bundleZip(const testsupport::TempDir& dir, const std::string& library = "_Layouts") {
    // Both images have the same size and differ in colour, and the files written on the way stay
    // in the test's temporary folder.
    auto red = fixtures::pngBytes(dir.path() / "r.png", 10, 20, 0xFF0000FF);
    auto blue = fixtures::pngBytes(dir.path() / "b.png", 10, 20, 0x0000FFFF);
    // The second "Menu" frame has a duration of 2, so the finished clip counts three frames: one
    // for the first image and two for the second.
    std::string manifest = "<bundle><library name=\"" + library + "\">"
                           "<clip name=\"Menu\" fps=\"10\"><frame image=\"menu/0.png\"/>"
                           "<frame image=\"menu/1.png\" duration=\"2\"/></clip>"
                           "<clip name=\"SideMenu\"><frame image=\"menu/0.png\"/></clip>"
                           "</library></bundle>";
    // The entry names have to match the image attributes of the manifest, since the clips find
    // their pictures by them.
    return fixtures::zipBytes(dir.path() / "bundle.zip",
                              {{"manifest.xml", fixtures::Bytes(manifest.begin(), manifest.end())},
                               {"menu/0.png", red},
                               {"menu/1.png", blue}});
}

} // namespace

TEST_F(AssetsTest, FolderLoadsAlongsideTheFrameLoopWithProgress) {
    writeLoadingFolder();
    EXPECT_FALSE(Assets::getTexture("logo")) << "nothing before the first queue";
    // The store does not exist until something is queued, and a lookup before that gives null.
    EXPECT_FALSE(Assets::store());
    Assets::queue("res/sheets/loading");
    ASSERT_TRUE(Assets::store());
    EXPECT_EQ(Assets::store()->numQueued(), 7u) << "every file below the folder, hidden ones left out";

    std::vector<double> progress;
    std::vector<int> percents;
    int calls = 0;
    Assets::load([&] { ++calls; },
                 [&](double r) {
                     progress.push_back(r);
                     percents.push_back(Assets::state().percentLoaded);
                 });
    // The load has taken the whole queue before a single file is read.
    EXPECT_EQ(Assets::store()->numQueued(), 0u);
    Runtime::get().frame();
    EXPECT_EQ(calls, 0) << "seven files take more than one frame";
    Runtime::get().advance(0.25);
    EXPECT_EQ(calls, 1);
    // Seven files report 1/7 to 6/7. The closing 1 only triggers the done callback, so code that
    // draws a progress bar from this function does not see it end at 1.
    ASSERT_EQ(progress.size(), 6u) << "each file but the last reports; the final 1 is not passed on";
    for (size_t i = 0; i < progress.size(); ++i) {
        EXPECT_LT(progress[i], 1.0);
        if (i) {
            EXPECT_GT(progress[i], progress[i - 1]);
        }
        // The percentage is already updated when the progress function runs. The first file gives
        // 1/7, or 0.1429, which rounds to 14.
        EXPECT_EQ(percents[i], int(std::lround(progress[i] * 100)));
    }
    EXPECT_EQ(Assets::state().percentLoaded, 100);

    auto logo = Assets::getTexture("logo");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->width(), 8);
    EXPECT_EQ(logo->pixelAt(3, 3), 0xFF0000FFu);
    EXPECT_TRUE(Assets::getTexture("badge")) << "sub-folders are loaded too";
    EXPECT_FALSE(Assets::getTexture("ghost"));
    ASSERT_TRUE(Assets::getTexture("buttonDown")) << "atlas regions are found like textures";
    // White is the second colour of the sheet, so the region starts at x 16 and not at the red or
    // blue beginning of another picture.
    EXPECT_EQ(Assets::getTexture("buttonDown")->pixelAt(0, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(Assets::getTexture("sheet"));
    ASSERT_TRUE(Assets::getAudio("click"));
    EXPECT_NEAR(Assets::getAudio("click")->length(), 100, 1);
    ASSERT_TRUE(Assets::getXML("strings"));
    EXPECT_EQ(Assets::getXML("strings")->name(), "strings");
    // A file of no known kind is kept as raw bytes and reached through the store.
    EXPECT_TRUE(Assets::store()->getByteArray("table"));
    EXPECT_FALSE(Assets::getTexture("nothing"));

    Runtime::get().advance(1.0);
    EXPECT_EQ(calls, 1) << "the callback runs once";
}

TEST_F(AssetsTest, OverlappingLoadsEachTakeTheirOwnQueue) {
    fixtures::writePng(dir.path() / "a" / "a1.png", 2, 2, {0xFF0000FF});
    fixtures::writePng(dir.path() / "a" / "a2.png", 2, 2, {0xFF0000FF});
    for (int i = 1; i <= 6; ++i) fixtures::writePng(dir.path() / "b" / ("b" + std::to_string(i) + ".png"), 2, 2, {0xFFFFFFFF});
    Assets::queue("a");
    std::vector<double> progressA, progressB;
    // Starts as true so that the check for false below cannot pass merely because the callback
    // never ran.
    bool aHadItsOwn = false, aHadB = true, bHadItsOwn = false;
    int callsA = 0, callsB = 0;
    Assets::load(
        [&] {
            ++callsA;
            aHadItsOwn = Assets::getTexture("a1") && Assets::getTexture("a2");
            aHadB = bool(Assets::getTexture("b6"));
        },
        [&](double r) { progressA.push_back(r); });
    // Queued with no frame since the first load began, so both loads are in progress at the same
    // time. Each keeps the entries that were waiting when its own load was called.
    Assets::queue("b");
    Assets::load(
        [&] {
            ++callsB;
            bHadItsOwn = Assets::getTexture("b1") && Assets::getTexture("b6");
        },
        [&](double r) { progressB.push_back(r); });
    Runtime::get().advance(0.5);
    EXPECT_EQ(callsA, 1);
    EXPECT_EQ(callsB, 1);
    EXPECT_TRUE(aHadItsOwn);
    EXPECT_FALSE(aHadB) << "the first load finished before the second's last files";
    EXPECT_TRUE(bHadItsOwn);
    // Of two files the first reports 1/2 and the last one goes to the done callback. Were the
    // queues mixed, the fractions would be counted out of eight.
    EXPECT_EQ(progressA, (std::vector<double>{0.5}));
    ASSERT_EQ(progressB.size(), 5u);
    // Six files of its own: five reports, starting with 1/6.
    EXPECT_NEAR(progressB.front(), 1.0 / 6, 1e-9);
}

TEST_F(AssetsTest, WebAddressIsQueuedUnchangedAndNamedByItsLastSegment) {
    // Declared before the server, because the handlers hold a reference to these bytes and the
    // server is destroyed first.
    auto png = fixtures::pngBytes(dir.path() / "p.png", 6, 6, 0x00FF00FF);
    nettest::LoopbackServer server([&](httplib::Server& s, nettest::LoopbackServer&) {
        s.Get("/u/42/photo.png", [&](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        s.Get("/u/43/portrait", [&](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
    });
    // Under debug a desktop moves relative paths beside the application directory, so this is the
    // setting in which an address could be altered. The log has to be captured before the queue
    // call that writes the line.
    Application::settings().debug = true;
    platform::core::Log::capture(true);
    const std::string photo = server.url("/u/42/photo.png?size=400");
    Assets::queue(photo);
    EXPECT_TRUE(platform::core::Log::capturedContains("\nLoading: " + photo)) << "no path rewriting for an address";
    Assets::queue(server.url("/u/43/portrait"));
    Assets::queue(server.url("/missing.png"));
    int calls = 0;
    Assets::load([&] { ++calls; });
    pumpUntil([&] { return calls > 0; });
    // Needed because pumpUntil ends quietly when its frames run out; without a finished load the
    // lookups below would say nothing.
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(Assets::getTexture("photo"));
    EXPECT_EQ(Assets::getTexture("photo")->pixelAt(2, 2), 0x00FF00FFu);
    EXPECT_TRUE(Assets::getTexture("portrait")) << "no extension: recognised by its content";
    EXPECT_FALSE(Assets::getTexture("missing")) << "a failed address is left out, the load completes";
    // One request for each address, the failing one included: it is neither skipped nor tried
    // again.
    EXPECT_EQ(server.seen().size(), 3u);
}

TEST_F(AssetsTest, PathifyKeepsThePathOrTakesItBesideTheApplicationDirectory) {
    // When the path is moved, the last segment of this directory is replaced: "/opt/game/app" and
    // "res/parts" give "/opt/game/res/parts".
    Assets::state().applicationDirectory = "/opt/game/app";
    struct Case {
        const char* version;
        const char* os;
        bool debug;
        std::string expected;
    } cases[] = {
        {"AND 30,0", "Linux 5.4", false, "res/parts"},          // a phone
        {"AND 30,0", "Linux 5.4", true, "res/parts"},           // a phone under the debugger
        {"IOS 16,0", "Mac OS 13", true, "/opt/game/res/parts"}, // a phone emulator under the debugger
        {"IOS 16,0", "Mac OS 13", false, "res/parts"},           // an emulator on a desktop, no debugger
        {"LNX 1,0", "Linux 6.1", false, "res/parts"},           // a desktop without debug
        {"WIN 1,0", "Windows 10", false, "res/parts"},
        {"LNX 1,0", "Linux 6.1", true, "/opt/game/res/parts"},  // a desktop under the debugger
        {"XYZ 1,0", "Plan 9", false, "/opt/game/res/parts"},    // neither phone nor desktop
    };
    // The version string tells the platform and the system string the machine it runs on. A phone
    // version on a desktop system is an emulator, and it follows the debug flag as a desktop does.
    // A real phone keeps the path even under debug, and an unknown platform moves it even without.
    for (auto& c : cases) {
        dravik::device::System::overrideRuntime(c.version, c.os);
        Application::settings().debug = c.debug;
        EXPECT_EQ(Assets::pathify("res/parts"), c.expected) << c.version << " / " << c.os << " debug " << c.debug;
    }
    // The closing backslash must not count as an empty last segment: "app" is still the part that
    // is dropped.
    Assets::state().applicationDirectory = "C:\\Games\\Zorp\\app\\";
    dravik::device::System::overrideRuntime("LNX 1,0", "Linux 6.1");
    Application::settings().debug = true;
    EXPECT_EQ(Assets::pathify("res/parts"), "C:/Games/Zorp/res/parts") << "backslashes become \"/\"";
}

// The same relative path exists in two places, beside the application directory and inside it, and
// only the debug flag decides which folder is read.
TEST_F(AssetsTest, QueueUnderTheDebuggerLoadsTheFolderBesideTheApplicationDirectory) {
    fixtures::writePng(dir.path() / "res" / "parts" / "beside.png", 2, 2, {0xFFFFFFFF});
    fixtures::writePng(dir.path() / "app" / "res" / "parts" / "inside.png", 2, 2, {0xFFFFFFFF});
    Assets::state().applicationDirectory = (dir.path() / "app").string();
    dravik::device::System::overrideRuntime("LNX 1,0", "Linux 6.1");
    Application::settings().debug = true;
    Assets::queue("res/parts");
    Assets::load();
    Runtime::get().advance(0.1);
    EXPECT_TRUE(Assets::getTexture("beside"));
    // Shows that the folder beside was read instead of the inner one, not in addition to it.
    EXPECT_FALSE(Assets::getTexture("inside"));
    // The device stays a desktop, so the flag is the only thing that changes between the two
    // loads.
    Application::settings().debug = false;
    Assets::queue("res/parts");
    Assets::load();
    Runtime::get().advance(0.1);
    EXPECT_TRUE(Assets::getTexture("inside"));
}

TEST_F(AssetsTest, AddedTextureReplacesALoadedOneAndTextureFormatSticks) {
    fixtures::writePng(dir.path() / "skins" / "skin.png", 2, 2, {0xFF0000FF});
    // The second argument is the texture format, which the store keeps beyond this load.
    Assets::queue("skins", "rgbaHalfFloat");
    Assets::load();
    Runtime::get().advance(0.1);
    auto loaded = Assets::getTexture("skin");
    ASSERT_TRUE(loaded);
    auto made = platform::display::Texture::solid(3, 3, 0x00FF00);
    Assets::addTexture("skin", made);
    // Compares the objects themselves: the lookup now returns the added texture and no longer the
    // one from the file of the same name.
    EXPECT_EQ(Assets::getTexture("skin"), made);
    Assets::addTexture("generated", made);
    EXPECT_EQ(Assets::getTexture("generated"), made);
    EXPECT_EQ(Assets::store()->textureFormat(), "rgbaHalfFloat");
    Assets::queue("skins");
    // Queueing without a format must not reset it, or the order in which folders are queued would
    // change how their textures are made.
    EXPECT_EQ(Assets::store()->textureFormat(), "rgbaHalfFloat") << "an empty format leaves the setting";
}

TEST_F(AssetsTest, LoadingGraphicOnlyForItsSevenNamesAndOnlyDuringTheLoad) {
    auto& native = platform::native::DisplayList::get().stage();
    // Two files are the least that give a report in the middle of a load. With one file there
    // would be no progress call, and so no moment at which to count what is on the stage.
    fixtures::writePng(dir.path() / "g" / "g1.png", 2, 2, {0xFFFFFFFF});
    fixtures::writePng(dir.path() / "g" / "g2.png", 2, 2, {0xFFFFFFFF});
    int calls = 0;
    std::vector<int> shownMidway;
    auto midway = [&](double) { shownMidway.push_back(native->numChildren()); };
    // "Spinner" differs from a valid name only in its capital letter, so names are matched
    // exactly.
    for (const char* name : {"", "bogus", "Spinner"}) {
        Assets::queue("g");
        Assets::load([&] { ++calls; }, midway, name);
        Runtime::get().advance(0.1);
    }
    EXPECT_EQ(calls, 3) << "a load without a graphic runs normally";
    // One count for each of the three loads, taken after the first of two files: the native stage
    // stayed empty.
    EXPECT_EQ(shownMidway, (std::vector<int>{0, 0, 0}));
    for (const char* name : {"simpletext", "simplebar", "spinner", "text_spinner", "cubes_scale", "cube_rot", "cube_jump"}) {
        shownMidway.clear();
        Assets::queue("g");
        Assets::load([&] { ++calls; }, midway, name);
        Runtime::get().advance(0.1);
        // Guards the index below, and shows that a graphic does not change the number of reports.
        ASSERT_EQ(shownMidway.size(), 1u) << name;
        EXPECT_GE(shownMidway[0], 1) << name << " is on the native stage during the load";
        // Checked after the load has ended, so a graphic that stayed behind would also spoil the
        // next name's count.
        EXPECT_EQ(native->numChildren(), 0) << name << " is gone at the end";
    }
    // Three loads without a graphic and seven with one.
    EXPECT_EQ(calls, 10);
}

TEST_F(AssetsTest, LayoutBundleIsConvertedAfterEveryLoadBeforeTheCallback) {
    fixtures::writeFile(dir.path() / "res" / "parts" / "_Layouts.zip", bundleZip(dir));
    fixtures::writePng(dir.path() / "res" / "parts" / "panel.png", 2, 2, {0xFFFFFFFF});
    // Nothing is there beforehand, so the bundle found later must come from this load.
    EXPECT_FALSE(dravik::scene::GpuScene::shared().layoutBundle);
    Assets::queue("res/parts");
    std::shared_ptr<dravik::scene::LayoutBundle> seen;
    int calls = 0;
    Assets::load([&] {
        ++calls;
        // Read inside the callback and not after it, because the point is that a screen opened
        // from there can already use the bundle.
        seen = dravik::scene::GpuScene::shared().layoutBundle;
    });
    Runtime::get().advance(0.1);
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(seen) << "the bundle is in place when the callback runs";
    // Scenes and components hold the bundle separately, and both have to be given the same object.
    EXPECT_EQ(dravik::components::Component::shared().layoutBundle, seen);

    auto clip = std::dynamic_pointer_cast<platform::display::MovieClip>(seen->createClip("_Layouts", "Menu"));
    ASSERT_TRUE(clip);
    // One frame for the first image plus two for the second, whose duration is 2.
    EXPECT_EQ(clip->numFrames(), 3);
    EXPECT_EQ(clip->fps(), 10);
    EXPECT_EQ(clip->name(), "Menu");
    // Two screens sharing one clip would share its playback position and its place in the display
    // tree.
    EXPECT_NE(seen->createClip("_Layouts", "Menu"), clip) << "each screen gets its own clip";
    EXPECT_FALSE(seen->createClip("_Layouts", "Nope"));
    EXPECT_FALSE(seen->createClip("Other", "Menu"));

    // A later load (a remote image, say) converts again, as long as the bundle is in the store.
    fixtures::writePng(dir.path() / "later" / "photo.png", 2, 2, {0xFFFFFFFF});
    Assets::queue("later");
    Assets::load([&] { ++calls; });
    Runtime::get().advance(0.1);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(dravik::scene::GpuScene::shared().layoutBundle);
    // The old bundle is still held by the variable above, so a different pointer can only be a
    // newly converted object.
    EXPECT_NE(dravik::scene::GpuScene::shared().layoutBundle, seen);
}

TEST_F(AssetsTest, FailedConversionCompletesTheLoadLogsAndKeepsThePreviousBundle) {
    fixtures::writeFile(dir.path() / "good" / "_Layouts.zip", bundleZip(dir));
    Assets::queue("good");
    int calls = 0;
    Assets::load([&] { ++calls; });
    Runtime::get().advance(0.1);
    ASSERT_EQ(calls, 1);
    // Kept to compare by identity once the second conversion has failed.
    auto previous = dravik::scene::GpuScene::shared().layoutBundle;
    ASSERT_TRUE(previous);

    platform::core::Log::capture(true);
    // The file is named "_Layouts" like the real bundle, so it is picked up for conversion, but
    // its text is not a zip. The .bin ending also shows that the name counts and not the
    // extension.
    fixtures::writeFile(dir.path() / "bad" / "_Layouts.bin", {'n', 'o', 't', ' ', 'z', 'i', 'p'});
    Assets::queue("bad");
    std::vector<double> progress;
    Assets::load([&] { ++calls; }, [&](double r) { progress.push_back(r); });
    Runtime::get().advance(0.5);
    // The callback runs although the conversion failed, so a game waiting for it still gets past
    // its loading screen.
    EXPECT_EQ(calls, 2) << "loading must not stall on a bundle that cannot be read";
    EXPECT_TRUE(platform::core::Log::capturedContains("\"_Layouts\" could not be converted"));
    EXPECT_EQ(dravik::scene::GpuScene::shared().layoutBundle, previous);
    // Both holders keep the earlier bundle, and clips can still be created from it.
    EXPECT_EQ(dravik::components::Component::shared().layoutBundle, previous);
    EXPECT_EQ(Assets::state().percentLoaded, 100);
}

TEST_F(AssetsTest, ConvertLayoutsCallsSuccessOrFailureOnce) {
    fixtures::writeFile(dir.path() / "z" / "_Layouts.zip", bundleZip(dir));
    fixtures::writeFile(dir.path() / "z" / "junk.dat", {0, 1, 2});
    Assets::queue("z");
    Assets::load();
    Runtime::get().advance(0.1);
    struct Case {
        const char* folder;
        bool succeeds;
    } cases[] = {{"_Layouts", true}, {"junk", false}, {"absent", false}};
    // "junk" is in the store but is no zip, and "absent" is not in the store at all; both end in
    // the failure function.
    for (auto& c : cases) {
        int ok = 0, bad = 0;
        Assets::convertLayouts(
            c.folder, [&](std::shared_ptr<dravik::scene::LayoutBundle> b) { ok += b != nullptr; }, [&] { ++bad; });
        // Checked without running a frame, so the functions are called before convertLayouts
        // returns. The counters also catch a second call or both outcomes at once, and success
        // counts only when a bundle is handed over.
        EXPECT_EQ(ok, c.succeeds ? 1 : 0) << c.folder;
        EXPECT_EQ(bad, c.succeeds ? 0 : 1) << c.folder;
    }
    Assets::convertLayouts("junk"); // no functions: nothing to call
}

// The same file is asked for in two forms: loadAsset hands over a display object and
// loadBitmapData the bare pixels. Both take a single path directly, without queue or load.
TEST_F(AssetsTest, LoadAssetAndLoadBitmapDataHandOverOneImage) {
    auto file = dir.path() / "one" / "single.png";
    // Unequal sides, 5 by 7, so that a swapped width and height would be noticed.
    fixtures::writePng(file, 5, 7, {0x123456FF});
    std::shared_ptr<platform::display::DisplayObject> content;
    std::shared_ptr<platform::display::TextureData> pixels;
    int missing = 0;
    Assets::loadAsset(file.string(), [&](auto c) { content = c; });
    Assets::loadBitmapData(file.string(), [&](auto d) { pixels = d; });
    Assets::loadAsset((dir.path() / "none.png").string(), [&](auto) { ++missing; });
    Runtime::get().advance(0.1);
    auto image = std::dynamic_pointer_cast<platform::display::Image>(content);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->texture()->width(), 5);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width(), 5);
    EXPECT_EQ(pixels->height(), 7);
    // A caller that has to react to a missing file gets no signal from loadAsset and must notice
    // the absence by other means.
    EXPECT_EQ(missing, 0) << "nothing is called on a failure";
    EXPECT_FALSE(Assets::getTexture("single")) << "not entered in the registry";
    bool called = false;
    Assets::load3D("models/ship.awd", [&](auto) { called = true; });
    Runtime::get().advance(0.1);
    EXPECT_FALSE(called);
}
