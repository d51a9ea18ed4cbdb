/*
 * Checks the two kinds of texture that Skins enters in the Assets registry: shapes drawn by
 * Skins::init and pictures fetched by createFromURL. The drawing tests call init and read sizes,
 * pixels and object identity back through the registry. The download tests talk to a loopback
 * server, run frames until a callback has come, and count the requests the server saw. The name
 * derived from an address ties these together, because it decides whether a picture is fetched,
 * taken as already asked for, or stored under a "remote/" prefix.
 */
#include "ArtTestSupport.h"
#include "architecture/Skins.h"
#include "dravik/base/Assets.h"
#include "dravik/device/Screen.h"
#include "net/LoopbackServer.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/render/Window.h"
#include <cairo.h>
#include <map>

using architecture::Skins;
using dravik::base::Assets;
using platform::display::Texture;

namespace {

using SkinsTest = arttest::ArtFixture;

// Looks the texture up in the shared registry and not in Skins, so a test sees what other users of
// the registry would get. Null means that nothing is stored under the name.
std::shared_ptr<Texture> tex(const std::string& name) { return Assets::getTexture(name); }

// The bytes of a small PNG of one colour.
std::string pngOf(int w, int h, double r, double g, double b) {
    // Colour parts run from 0 to 1, so (1, 0, 0) is full red, and a source set without alpha
    // paints opaque pixels.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    // Only the drawing context ends here. The surface has to live until its pixels have been
    // written out below.
    cairo_destroy(cr);
    std::string out;
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* data, unsigned int length) {
            // Cairo delivers the PNG in pieces, so each one is appended. It takes a plain function
            // pointer, which rules out a capturing lambda; the string arrives through the closure
            // argument instead.
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    cairo_surface_destroy(s);
    return out;
}

// A picture server: /p/abc.jpg and /q/abc.jpg (red and blue), /photo.png, /coin.png, and
// /slow/late.png, which waits for the gate.
std::unique_ptr<nettest::LoopbackServer> pictureServer() {
    // The two abc.jpg routes send different colours, so a pixel tells which address a texture came
    // from. The pictures also differ in size, which lets a test recognise the 5 by 5 coin by its
    // width. The data is PNG even where the address ends in .jpg.
    return std::make_unique<nettest::LoopbackServer>([](httplib::Server& s, nettest::LoopbackServer& self) {
        s.Get("/p/abc.jpg", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(pngOf(8, 6, 1, 0, 0), "image/png");
        });
        s.Get("/q/abc.jpg", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(pngOf(8, 6, 0, 0, 1), "image/png");
        });
        s.Get("/photo.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(pngOf(4, 4, 0, 1, 0), "image/png");
        });
        s.Get("/coin.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(pngOf(5, 5, 0, 0, 1), "image/png");
        });
        // The handler holds its answer back until the test opens the gate, so the test can act
        // while the download is certain to be unfinished.
        s.Get("/slow/late.png", [&self](const httplib::Request&, httplib::Response& r) {
            self.waitForGate();
            r.set_content(pngOf(3, 3, 1, 1, 0), "image/png");
        });
    });
}

// Adds 1 for each request whose path matches exactly. The recorded path has no query: a request
// for "/p/abc.jpg?x=1" is counted under "/p/abc.jpg".
size_t hits(nettest::LoopbackServer& server, const std::string& path) {
    size_t n = 0;
    for (const auto& s : server.seen()) n += s.path == path;
    return n;
}

} // namespace

TEST_F(SkinsTest, InitDrawsEveryTextureAtItsSize) {
    Skins::init();
    struct Case {
        const char* name;
        int w, h;
    } cases[] = {
        {"settingPill", 80, 30},           {"settingPillGray", 80, 30},        {"greenPillButton", 980, 135},
        {"smallGreenPillButton", 980, 135}, {"smallBluePillButton", 750, 135}, {"halvexBluePillButton", 980, 135},
        {"darkBluePillButton", 980, 135},   {"blueSplashCircle", 360, 360},     {"orangeSplashCircle", 360, 360},
        {"orangeCircle", 140, 140},         {"grayCircle", 260, 260},           {"lightGrayCircle", 260, 260},
        {"darkGrayCircle", 260, 260},       {"greenCircle", 260, 260},          {"greenCircleSmall", 120, 120},
        {"greenCircleTiny", 60, 60},        {"checkEmpty", 120, 120},           {"checkFull", 120, 120},
        {"blueHeader", 1080, 150},          {"bronzeMedalSmall", 120, 120},     {"bronzeMedalLarge", 260, 260},
        {"silverMedalSmall", 120, 120},     {"silverMedalLarge", 260, 260},     {"goldMedalSmall", 120, 120},
        {"goldMedalLarge", 260, 260},       // a border of 3 makes the square 3 larger
        {"checkBoxBackground", 53, 53},     {"checkBoxForeground", 28, 28},
        {"categoryOutlineCorrect", 148, 148}, {"categoryOutlineIncorrect", 145, 145},
        {"burgerButtonDown", 900, 150},
    };
    // Ties the table to the generator's own list: a skin added there without a row here changes
    // the count and fails the test.
    EXPECT_EQ(Skins::generatedNames().size(), std::size(cases));
    for (const auto& c : cases) {
        auto t = tex(c.name);
        ASSERT_TRUE(t) << c.name;
        EXPECT_EQ(int(t->width()), c.w) << c.name;
        EXPECT_EQ(int(t->height()), c.h) << c.name;
    }
    // This name has a constant, but init enters no texture under it.
    EXPECT_FALSE(tex(Skins::GOLD_CIRCLE));
}

TEST_F(SkinsTest, ColoursOfTheDiscsAndTheTransparentRow) {
    Skins::init();
    struct Case {
        const char* name;
        uint32_t rgb;
    } cases[] = {
        {"lightGrayCircle", 0xFFFFFF}, {"bronzeMedalSmall", 0x6CC04A}, {"silverMedalLarge", 0xFFCC00},
        {"goldMedalSmall", 0xFF7300},  {"checkEmpty", 0x58585B},       {"blueSplashCircle", 0x2B5592},
        {"orangeCircle", 0xFFA000},    {"greenCircleTiny", 0xABC233},  {"checkBoxForeground", 0x049FD9},
    };
    for (const auto& c : cases) {
        auto t = tex(c.name);
        ASSERT_TRUE(t) << c.name;
        // Samples the middle, which lies inside each of these shapes. A pixel is packed as red,
        // green, blue, alpha from the top byte down, so shifting by 8 leaves the colour and
        // masking with 0xFF leaves the alpha: 0xFF7300FF splits into 0xFF7300 and 0xFF.
        const uint32_t p = t->pixelAt(int(t->width() / 2), int(t->height() / 2));
        EXPECT_EQ(p >> 8, c.rgb) << c.name;
        EXPECT_EQ(p & 0xFF, 0xFFu) << c.name;
        // A disc leaves its corners clear.
        if (std::string(c.name) != "checkBoxForeground") {
            EXPECT_EQ(t->pixelAt(0, 0) & 0xFF, 0u) << c.name;
        }
    }
    auto outline = tex("categoryOutlineCorrect");
    // The texture is 148 square, so (74, 74) is its centre, inside the ring, while (74, 2) lies on
    // the stroke at the top edge.
    EXPECT_EQ(outline->pixelAt(74, 74) & 0xFF, 0u) << "an outline is not filled";
    EXPECT_EQ(outline->pixelAt(74, 2) >> 8, 0xABC233u);
    auto burger = tex("burgerButtonDown");
    // Steps of 7 and 13 sample the area instead of reading all 135000 pixels: 22 rows of 70
    // columns, or 1540 reads. ASSERT ends the test at the first pixel that is not clear.
    for (int y = 0; y < 150; y += 7)
        for (int x = 0; x < 900; x += 13) ASSERT_EQ(burger->pixelAt(x, y) & 0xFF, 0u) << x << "," << y;
}

TEST_F(SkinsTest, RowsThatCoincideShareOneTexture) {
    Skins::init();
    // Compares shared pointers, so equality means one and the same texture object and not merely
    // two that look alike.
    EXPECT_EQ(tex("checkFull"), tex("greenCircleSmall"));
    // These two coincide only while the screen-wide pill happens to be 980 wide; the next test
    // shows them apart on a wider screen.
    EXPECT_EQ(tex("greenPillButton"), tex("smallGreenPillButton"));
    EXPECT_NE(tex("greenCircle"), tex("greenCircleSmall"));
    EXPECT_NE(tex("settingPill"), tex("settingPillGray"));
}

TEST_F(SkinsTest, ScreenWidePillsFollowTheVisibleWidthAtInit) {
    // A tablet in 3 by 4 shows 1440 units across.
    start(1536, 2048);
    // The widths below are derived from this number, so the test stops here if the screen is not
    // what they assume. The window has to be set up before init, which uses the width of that
    // moment.
    ASSERT_EQ(dravik::device::Screen::width(), 1440);
    Skins::init();
    // Screen-wide pills are 100 units narrower than the screen: 1440 gives 1340 here, just as 1080
    // gives the 980 of the size table. The header takes the full width, and the small pill keeps
    // its fixed 980.
    EXPECT_EQ(int(tex("greenPillButton")->width()), 1340);
    EXPECT_EQ(int(tex("halvexBluePillButton")->width()), 1340);
    EXPECT_EQ(int(tex("darkBluePillButton")->width()), 1340);
    EXPECT_EQ(int(tex("blueHeader")->width()), 1440);
    EXPECT_EQ(int(tex("smallGreenPillButton")->width()), 980);
    EXPECT_NE(tex("greenPillButton"), tex("smallGreenPillButton"));
}

// The stroke is given in layout units and 1080 pixels across make one unit a pixel. At 540 a unit
// is half a pixel, so 3 units are needed for 1.5 pixels; at 270 it takes 6. On the 2160 window the
// value does not shrink below 1.5 units, which are 3 pixels there.
TEST_F(SkinsTest, DividerStrokeNeverFallsBelowOneAndAHalfPixels) {
    auto& win = platform::render::Window::get();
    struct Case {
        int w, h;
        double stroke;
    } cases[] = {{540, 960, 3}, {2160, 3840, 1.5}, {1080, 1920, 1.5}, {270, 480, 6}};
    for (const auto& c : cases) {
        // Each row opens its own window and closes it at the end, and init runs in between because
        // the stroke depends on the window size.
        ASSERT_TRUE(win.open(c.w, c.h, true));
        Skins::init();
        EXPECT_DOUBLE_EQ(Skins::state().dividerStroke, c.stroke) << c.w << "x" << c.h;
        win.close();
    }
}

TEST_F(SkinsTest, NamesOfPictureAddresses) {
    struct Case {
        const char* url;
        const char* name;
    } cases[] = {
        {"https://cdn.example.org/p/abc.jpg?x=1", "abc"},
        {"https://cdn.example.org/q/abc.jpg", "abc"},
        {"photo.png", "photo"},
        {"https://h.example.org/users/7/photo.png", "photo"},
        {"https://h.example.org/a.b.jpg", "a.b"},
        {"https://h.example.org/pic.jpg?size=big.png", "pic"},
        // Neither ending after the last "/": named as the registry names a web address.
        {"https://h.example.org/avatar?id=7", "avatar"},
        {"https://h.example.org/img/face.gif", "face"},
        {"https://h.example.org/x.png/raw", "raw"},
    };
    // The query goes first and only the part after the last "/" counts, so "pic.jpg?size=big.png"
    // gives "pic". Only the final ending is cut: "a.b.jpg" keeps "a.b". Different addresses can
    // share a name, which the download tests below rely on.
    for (const auto& c : cases) EXPECT_EQ(Skins::nameFromURL(c.url), c.name) << c.url;
}

TEST_F(SkinsTest, ANameIsDownloadedOnceWhicheverAddressAskedFirst) {
    auto server = pictureServer();
    auto parent = platform::display::Sprite::create();
    std::vector<std::string> loaded;
    auto name = Skins::createFromURL(parent, server->url("/p/abc.jpg?x=1"),
                                     [&](const std::string& n) { loaded.push_back(n); });
    EXPECT_EQ(name, std::optional<std::string>("abc"));
    // The name is noted when the request is made, before any picture has arrived. Later requests
    // are judged by this list.
    EXPECT_EQ(Skins::state().cachedImageNames, std::vector<std::string>{"abc"});
    EXPECT_TRUE(loaded.empty()) << "completes when the picture is there, not before";
    ASSERT_TRUE(arttest::pumpUntil([&] { return !loaded.empty(); }));
    EXPECT_EQ(loaded, std::vector<std::string>{"abc"});
    auto first = tex("abc");
    ASSERT_TRUE(first);
    // Opaque red, so the picture came from /p and not from the blue one under /q.
    EXPECT_EQ(first->pixelAt(1, 1), 0xFF0000FFu);
    ASSERT_EQ(parent->numChildren(), 1);
    auto image = std::dynamic_pointer_cast<platform::display::Image>(parent->getChildAt(0));
    ASSERT_TRUE(image);
    // The parent's image uses the registry's texture object and not a copy of its own.
    EXPECT_EQ(image->texture(), first);

    // Another address of the same name completes at once with the first picture.
    std::vector<std::string> again;
    EXPECT_EQ(Skins::createFromURL(nullptr, server->url("/q/abc.jpg"), [&](const std::string& n) { again.push_back(n); }),
              std::optional<std::string>("abc"));
    // No frame has run since the call, so the callback must have come from inside createFromURL.
    EXPECT_EQ(again, std::vector<std::string>{"abc"});
    // A wrongly started second download needs time to reach the server; without these frames the
    // count of 0 for /q would prove little.
    for (int i = 0; i < 30; ++i) platform::core::Runtime::get().frame();
    EXPECT_EQ(hits(*server, "/p/abc.jpg"), 1u);
    EXPECT_EQ(hits(*server, "/q/abc.jpg"), 0u);
    EXPECT_EQ(tex("abc"), first);
    EXPECT_EQ(Skins::state().cachedImageNames, std::vector<std::string>{"abc"});
}

// Because a name counts as known from the first request on, the second callback can come before
// there is a texture. A caller must not take the callback as proof that the lookup will succeed.
TEST_F(SkinsTest, ASecondRequestDuringTheDownloadCompletesAtOnceWithoutTheTexture) {
    auto server = pictureServer();
    int firstDone = 0;
    std::vector<bool> textureThere;
    Skins::createFromURL(nullptr, server->url("/slow/late.png"), [&](const std::string&) { ++firstDone; });
    Skins::createFromURL(nullptr, server->url("/slow/late.png"),
                         [&](const std::string& n) { textureThere.push_back(tex(n) != nullptr); });
    EXPECT_EQ(textureThere, std::vector<bool>{false});
    // Until the gate opens the server cannot answer, so waiting for the first callback any earlier
    // would run into the limit.
    server->openGate();
    ASSERT_TRUE(arttest::pumpUntil([&] { return firstDone == 1; }));
    EXPECT_TRUE(tex("late"));
    EXPECT_EQ(hits(*server, "/slow/late.png"), 1u);
}

TEST_F(SkinsTest, AGameTextureIsNeverReplacedByAPictureOfTheSameName) {
    Skins::init();
    auto server = pictureServer();
    auto ours = Texture::solid(10, 10, 0xFFCC00);
    // Has to be registered before the request, since a name already taken in the registry is what
    // leads to the "remote/" prefix.
    Assets::addTexture("coin", ours);
    std::string got;
    auto name = Skins::createFromURL(nullptr, server->url("/coin.png"), [&](const std::string& n) { got = n; });
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, "remote/coin");
    ASSERT_TRUE(arttest::pumpUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, "remote/coin");
    EXPECT_EQ(tex("coin"), ours);
    ASSERT_TRUE(tex("remote/coin"));
    // The downloaded coin is 5 wide and the game's own is 10, so the width shows which one is
    // stored here.
    EXPECT_EQ(int(tex("remote/coin")->width()), 5);
    // Generated skins keep their names as well; asking again gives the same name at once.
    EXPECT_EQ(Skins::createFromURL(nullptr, "https://h.example.org/greenCircle.png"),
              std::optional<std::string>("remote/greenCircle"));
    std::string later;
    EXPECT_EQ(Skins::createFromURL(nullptr, server->url("/coin.png"), [&](const std::string& n) { later = n; }),
              std::optional<std::string>("remote/coin"));
    // Filled without another frame, and the server still counts one request: the prefixed name is
    // remembered like any other.
    EXPECT_EQ(later, "remote/coin");
    EXPECT_EQ(hits(*server, "/coin.png"), 1u);
}

TEST_F(SkinsTest, FailedEmptyAndNonWebAddresses) {
    auto server = pictureServer();
    int calls = 0;
    // Nothing at the address: nothing completes, and the name is not asked for again.
    auto name = Skins::createFromURL(nullptr, server->url("/missing.png"), [&](const std::string&) { ++calls; });
    EXPECT_EQ(name, std::optional<std::string>("missing"));
    // Waits for the request to arrive at the server, and the 60 frames after it leave time for the
    // failure to be handled before the silence is checked.
    arttest::pumpUntil([&] { return hits(*server, "/missing.png") == 1; });
    for (int i = 0; i < 60; ++i) platform::core::Runtime::get().frame();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(tex("missing"));
    Skins::createFromURL(nullptr, server->url("/missing.png"), [&](const std::string&) { ++calls; });
    // Only the second callback ran. The failed name stays in the list, so asking again completes
    // at once although no texture exists, and no second request is sent.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(hits(*server, "/missing.png"), 1u);

    // An empty address gives nothing and does nothing.
    EXPECT_FALSE(Skins::createFromURL(nullptr, "", [&](const std::string&) { ++calls; }));
    EXPECT_EQ(calls, 1);
    // Only web addresses are fetched: a path is named but never read.
    EXPECT_EQ(Skins::createFromURL(nullptr, "/etc/hostname.png"), std::optional<std::string>("hostname"));
    for (int i = 0; i < 10; ++i) platform::core::Runtime::get().frame();
    EXPECT_FALSE(tex("hostname"));
    // Names stand in the order they were asked for. The failed one and the path are kept, while
    // the empty address left no entry.
    EXPECT_EQ(Skins::state().cachedImageNames, (std::vector<std::string>{"missing", "hostname"}));
}
