#include "ArtTestSupport.h"
#include "architecture/Database.h"
#include "architecture/game/Ad.h"
#include "architecture/game/Powerup.h"
#include "architecture/game/User.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Position.h"
#include "net/LoopbackServer.h"
#include "platform/core/UrlOpener.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "support/StubWidgets.h"
#include <cairo.h>

using architecture::Database;
using architecture::game::Ad;
using architecture::game::AdPtr;
using architecture::game::Powerup;
using architecture::game::User;
using dravik::scene::SceneController;
using dravik::utilities::Save;
using platform::core::Runtime;
using platform::core::Value;

namespace arttest {
// The screen the ads are shown on.
class AdScreen : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()
};
} // namespace arttest
ZV_CLASS_DEF(arttest::AdScreen, "scenes", dravik::scene::GpuScene)

namespace {

using XMLPtr = std::shared_ptr<platform::xml::XMLNode>;

XMLPtr xml(const std::string& text) { return platform::xml::XMLNode::parse(text); }

// The service's side: every request is kept and answered when the test says so.
struct Request {
    std::string url;
    Database::Data data;
    Database::XMLHandler reply;
    std::string param(const std::string& key) const {
        for (const auto& [k, v] : data)
            if (k == key) return v.toParam();
        return "(missing)";
    }
};

std::string pngOf(int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.2, 0.5, 0.8);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string out;
    cairo_surface_write_to_png_stream(
        s,
        [](void* c, const unsigned char* d, unsigned int n) {
            static_cast<std::string*>(c)->append(reinterpret_cast<const char*>(d), n);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    cairo_surface_destroy(s);
    return out;
}

class AdTest : public arttest::ArtFixture {
protected:
    void SetUp() override {
        ArtFixture::SetUp();
        requests = std::make_shared<std::vector<Request>>();
        hooks();
        server = std::make_unique<nettest::LoopbackServer>([](httplib::Server& s, nettest::LoopbackServer& self) {

            s.Get("/ads/page.png", [](const httplib::Request&, httplib::Response& r) {
                r.set_content(pngOf(1080, 1600), "image/png");
            });
            s.Get("/ads/banner.png", [](const httplib::Request&, httplib::Response& r) {
                r.set_content(pngOf(1080, 200), "image/png");
            });
            s.Get("/ads/narrow.png", [](const httplib::Request&, httplib::Response& r) {
                r.set_content(pngOf(600, 300), "image/png");
            });
            s.Get("/ads/late.png", [&self](const httplib::Request&, httplib::Response& r) {
                self.waitForGate();
                r.set_content(pngOf(1080, 1600), "image/png");
            });
        });
    }
    // The scripted service, the browser, the way to the menu and the screen (again after a restart).
    void hooks() {
        auto list = requests;
        Database::setTransport([list](const std::string& url, const Database::Data& data, Database::XMLHandler cb,
                                      std::function<void()>, bool) { list->push_back({url, data, std::move(cb)}); });
        platform::core::UrlOpener::setOpener([this](const std::string& url) { opened.push_back(url); });
        testsupport::StubWidgets::install()->on.openMenu = [this] { ++menus; };
        SceneController::transition(arttest::AdScreen::staticClass());
        screen = SceneController::state().currentScene;
    }
    void restartOn(int w, int h) {
        start(w, h);
        hooks();
    }
    void TearDown() override {
        Database::setTransport(nullptr);
        server.reset();
        ArtFixture::TearDown();
    }

    void signIn(int id) {
        User::state().current = User::create(nullptr);
        User::state().current->id = id;
    }
    std::string adReply(const std::string& image, bool banner = false, int category = 0, bool priority = false) {
        return "<root><row ID=\"4\" Description=\"Routers\" ImageURL=\"" + server->url(image) +
               "\" NavigationURL=\"https://ads.example.org/routers\" isBanner=\"" + (banner ? "1" : "0") +
               "\" CategoryID=\"" + std::to_string(category) + "\" IsPriority=\"" + (priority ? "1" : "0") +
               "\" closeX=\"0\" closeY=\"0\" closeW=\"10\" closeH=\"10\"/></root>";
    }
    void answer(size_t i, const std::string& text) {
        ASSERT_LT(i, requests->size());
        auto cb = std::move((*requests)[i].reply);
        ASSERT_TRUE(cb);
        cb(xml(text));
    }
    static void tap(double x, double y) { platform::input::TouchProcessor::get().tap(x, y); }

    std::shared_ptr<std::vector<Request>> requests;
    std::vector<std::string> opened;
    int menus = 0;
    std::unique_ptr<nettest::LoopbackServer> server;
    dravik::scene::GpuScenePtr screen;
};

} // namespace

TEST_F(AdTest, PriorityKeyAndTabletRule) {
    EXPECT_EQ(Ad::priorityKey(7, 3), "User7|Category3|PriorityAdViewed");
    EXPECT_FALSE(Ad::isTablet());  // 9:16
    start(1536, 2048);             // 3:4
    EXPECT_TRUE(Ad::isTablet());
    start(1080, 2340);             // 6:13
    EXPECT_FALSE(Ad::isTablet());
}

TEST_F(AdTest, WhatEachFetcherAsksFor) {
    struct Case {
        std::function<void()> fetch;
        bool signedIn;
        const char *userid, *banner, *category, *priority;
    } cases[] = {
        {[] { Ad::preloadBanner(); }, false, "1", "true", "null", "false"},
        {[] { Ad::preloadFullPage([] {}); }, false, "1", "false", "null", "false"},
        {[] { Ad::loadBanner(); }, true, "7", "true", "null", "false"},
        {[] { Ad::loadFullPage([] {}); }, true, "7", "false", "null", "false"},
        {[] { Ad::preloadBanner(nullptr, 0); }, true, "7", "true", "null", "false"},
        {[] { Ad::preloadFullPage([] {}, 5); }, true, "7", "false", "5", "true"},
    };
    for (const auto& c : cases) {
        User::state().current.reset();
        if (c.signedIn) signIn(7);
        requests->clear();
        c.fetch();
        ASSERT_EQ(requests->size(), 1u);
        const Request& r = requests->front();
        EXPECT_NE(r.url.find("GetTargetedAd"), std::string::npos);
        EXPECT_EQ(r.param("userid"), c.userid);
        EXPECT_EQ(r.param("isBanner"), c.banner);
        EXPECT_EQ(r.param("isTablet"), "false");
        EXPECT_EQ(r.param("categoryID"), c.category);
        EXPECT_EQ(r.param("priority"), c.priority);
    }
    restartOn(1536, 2048);
    requests->clear();
    Ad::preloadBanner();
    ASSERT_EQ(requests->size(), 1u);
    EXPECT_EQ(requests->front().param("isTablet"), "true");
}

TEST_F(AdTest, APriorityAdIsAskedForOncePerPlayerAndCategory) {
    signIn(7);
    Ad::preloadFullPage([] {}, 3);
    EXPECT_EQ(requests->back().param("priority"), "true");
    // Asked again before the reply: still not stored.
    Ad::preloadFullPage([] {}, 3);
    EXPECT_EQ(requests->back().param("priority"), "true");
    EXPECT_TRUE(Save::data("User7|Category3|PriorityAdViewed").isAbsent());
    answer(0, adReply("/ads/page.png", false, 3, true));
    EXPECT_EQ(Save::data("User7|Category3|PriorityAdViewed"), Value(true));
    Ad::preloadFullPage([] {}, 3);
    EXPECT_EQ(requests->back().param("priority"), "false");
    // Another category and another player still get theirs.
    Ad::preloadFullPage([] {}, 4);
    EXPECT_EQ(requests->back().param("priority"), "true");
    signIn(8);
    Ad::preloadFullPage([] {}, 3);
    EXPECT_EQ(requests->back().param("priority"), "true");
}

TEST_F(AdTest, AReplyWithoutAnAdvertisementBuildsNone) {
    signIn(7);
    Ad::preloadBanner();
    answer(0, adReply("/ads/banner.png", true));
    AdPtr before = Ad::state().current;
    ASSERT_TRUE(before);
    Ad::preloadFullPage([] {}, 2);
    answer(1, R"(<root><row Error="No advertisement is available."/></root>)");
    EXPECT_EQ(Ad::state().current, before);
    EXPECT_TRUE(Save::data("User7|Category2|PriorityAdViewed").isAbsent());
}

TEST_F(AdTest, EveryFetchReplyReplacesTheCurrentAd) {
    Ad::preloadFullPage([] {});
    Ad::preloadBanner();
    answer(0, adReply("/ads/page.png"));
    auto page = Ad::state().current;
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->isBanner);
    answer(1, adReply("/ads/banner.png", true));
    ASSERT_TRUE(Ad::state().current);
    EXPECT_NE(Ad::state().current, page);
    EXPECT_TRUE(Ad::state().current->isBanner);
    EXPECT_EQ(Ad::state().current->navigationURL, std::optional<std::string>("https://ads.example.org/routers"));
    EXPECT_EQ(Ad::state().current->description, std::optional<std::string>("Routers"));
}

TEST_F(AdTest, APreloadedAdIsReadyWhenItsPictureArrives) {
    int ready = 0;
    Ad::preloadFullPage([] {}, -1);
    requests->clear();
    Ad::preloadBanner([&] { ++ready; });
    answer(0, adReply("/ads/banner.png", true));
    auto ad = Ad::state().current;
    EXPECT_FALSE(ad->sprite());
    ASSERT_TRUE(arttest::pumpUntil([&] { return ready == 1; }));
    ASSERT_TRUE(ad->sprite());
    EXPECT_FALSE(ad->sprite()->touchable());
    EXPECT_EQ(ad->sprite()->parent(), nullptr);
    EXPECT_FALSE(ad->closeButton()) << "a banner has no close area";
}

TEST_F(AdTest, APictureDownloadedBeforeMakesTheAdReadyATenthOfASecondLater) {
    ASSERT_TRUE(architecture::Skins::createFromURL(nullptr, server->url("/ads/page.png")));
    ASSERT_TRUE(arttest::pumpUntil([] { return dravik::base::Assets::getTexture("page") != nullptr; }));
    int ready = 0;
    auto ad = Ad::create(xml(adReply("/ads/page.png")), [&](const AdPtr&) { ++ready; }, [] {});
    EXPECT_EQ(Ad::state().current, ad);
    EXPECT_TRUE(ad->constructed());
    EXPECT_TRUE(ad->sprite()) << "the display is built during construction";
    EXPECT_EQ(ready, 0) << "but the image-ready step waits";
    Runtime::get().advance(0.05);
    EXPECT_EQ(ready, 0);
    Runtime::get().advance(0.1);
    EXPECT_EQ(ready, 1);
    Runtime::get().advance(1);
    EXPECT_EQ(ready, 1);
}

TEST_F(AdTest, AFullPageHasItsBlackBackingAndItsCloseAreaAtTheTopRight) {
    int ready = 0;
    auto ad = Ad::create(xml(adReply("/ads/narrow.png")), [&](const AdPtr&) { ++ready; }, [] {});
    ASSERT_TRUE(arttest::pumpUntil([&] { return ready == 1; }));
    auto sprite = ad->sprite();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->x(), dravik::device::Screen::left());
    EXPECT_EQ(sprite->y(), dravik::device::Screen::top());
    ASSERT_EQ(sprite->numChildren(), 3);
    auto back = std::dynamic_pointer_cast<platform::display::Quad>(sprite->getChildAt(0));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->color(), 0x000000u);
    EXPECT_EQ(back->width(), 1080);
    // As high as the container: the 360-unit close area reaches below this 300-unit picture.
    EXPECT_EQ(back->height(), 360);
    EXPECT_EQ(sprite->getChildAt(1), ad->image);
    auto close = ad->closeButton();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->width(), 360);
    EXPECT_EQ(close->height(), 360);
    EXPECT_EQ(close->x() + 360, dravik::tools::Position::right(*ad->image));
    EXPECT_EQ(close->y(), dravik::tools::Position::top(*ad->image));
}

TEST_F(AdTest, ShowWaitsForThePictureThenFadesIn) {
    auto ad = Ad::create(xml(adReply("/ads/late.png")), nullptr, [] {});
    EXPECT_EQ(ad->show(), nullptr);
    Runtime::get().advance(1.0);
    EXPECT_GE(ad->retries(), 9);
    EXPECT_LE(ad->retries(), 11);
    const int waited = ad->retries();
    server->openGate();
    // Virtual time stands still while the picture is on its way, however busy the machine.
    ASSERT_TRUE(arttest::pumpUntil([&] { return ad->sprite() != nullptr; }));
    // So the picture is in before the next retry on every run, idle or loaded.
    EXPECT_EQ(ad->retries(), waited);
    Runtime::get().advance(0.12);
    ASSERT_EQ(ad->sprite()->parent(), screen.get());
    EXPECT_EQ(ad->retries(), 0);
    EXPECT_EQ(menus, 0);
    EXPECT_FALSE(ad->sprite()->touchable());
    EXPECT_LT(ad->sprite()->alpha(), 1);
    Runtime::get().advance(0.5);
    EXPECT_NEAR(ad->sprite()->alpha(), 1, 1e-9);
    EXPECT_TRUE(ad->sprite()->touchable());
}

TEST_F(AdTest, ShowGivesUpAfterTwentyRetriesAndOpensTheMenu) {
    auto ad = Ad::create(xml(R"(<root><row ID="1" NavigationURL="https://x.example.org/"/></root>)"), nullptr, [] {});
    EXPECT_FALSE(ad->assetName());
    ad->show();
    Runtime::get().advance(1.9);
    EXPECT_EQ(menus, 0);
    Runtime::get().advance(0.3);
    EXPECT_EQ(menus, 1);
    Runtime::get().advance(3);
    EXPECT_EQ(menus, 1);
    EXPECT_FALSE(ad->sprite());
}

TEST_F(AdTest, AShowOfAScreenThatIsLeftNeverOpensTheMenu) {
    // The screen that shows the ad owns its tries: once it is gone or another screen is current,
    // the picture that never comes does not send the player to the menu.
    struct Case {
        const char* what;
        bool leave, destroy;
        int menus;
    } cases[] = {{"still shown", false, false, 1}, {"another screen", true, false, 0}, {"gone", true, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        menus = 0;
        auto shower = std::make_shared<dravik::scene::GpuScene>();
        SceneController::state().currentScene = shower;
        auto ad = Ad::create(xml(R"(<root><row ID="1" NavigationURL="https://x.example.org/"/></root>)"), nullptr, [] {});
        ad->show(nullptr, architecture::RequestOwner::screen(shower));
        Runtime::get().advance(1.0);
        if (c.leave) SceneController::state().currentScene = screen;
        if (c.destroy) shower.reset();
        Runtime::get().advance(3);
        EXPECT_EQ(menus, c.menus);
        SceneController::state().currentScene = screen;
    }
}

TEST_F(AdTest, TheCloseAreaAnswersOnceAndThePictureEveryTap) {
    int closed = 0;
    auto ad = Ad::create(xml(adReply("/ads/page.png")), nullptr, [&] { ++closed; });
    ASSERT_TRUE(arttest::pumpUntil([&] { return ad->sprite() != nullptr; }));
    ASSERT_TRUE(ad->show());
    // Untouchable while it fades in.
    tap(500, 900);
    EXPECT_TRUE(opened.empty());
    Runtime::get().advance(0.6);
    for (int i = 0; i < 3; ++i) tap(500, 900);
    EXPECT_EQ(opened, std::vector<std::string>(3, "https://ads.example.org/routers"));
    tap(1000, 100);
    tap(1000, 100);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(opened.size(), 3u) << "a tap on the close area is no tap on the picture";
}

TEST_F(AdTest, ShownAgainItFadesInAgainAndItsLinkStillAnswers) {
    auto ad = Ad::create(xml(adReply("/ads/page.png")), nullptr, [] {});
    ASSERT_TRUE(arttest::pumpUntil([&] { return ad->sprite() != nullptr; }));
    ad->show();
    Runtime::get().advance(0.6);
    ad->sprite()->removeFromParent();
    ad->show();
    EXPECT_LT(ad->sprite()->alpha(), 0.01);
    Runtime::get().advance(0.6);
    tap(500, 900);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(AdTest, ALoadedBannerGoesJustAboveTheScreensBottomChild) {
    screen->addChild(platform::display::Quad::create(1080, 1920, 0xFFFFFF));
    screen->addChild(platform::display::Quad::create(100, 100, 0x00FF00));
    Ad::loadBanner();
    answer(0, adReply("/ads/banner.png", true));
    auto ad = Ad::state().current;
    ASSERT_TRUE(arttest::pumpUntil([&] { return ad->sprite() && ad->sprite()->parent(); }));
    EXPECT_EQ(ad->sprite()->parent(), screen.get());
    EXPECT_EQ(screen->getChildIndex(ad->sprite().get()), 1);
}

TEST_F(AdTest, ANarrowPictureIsCentredOnTheVisibleScreen) {
    restartOn(1536, 2048); // 1440 units across, from -180
    auto ad = Ad::create(xml(adReply("/ads/narrow.png")), nullptr, [] {});
    ASSERT_TRUE(arttest::pumpUntil([&] { return ad->sprite() != nullptr; }));
    ASSERT_TRUE(ad->show());
    // In the screen's units, where the visible screen spans -180 to 1260.
    auto bounds = ad->image->getBounds(screen.get());
    EXPECT_DOUBLE_EQ(bounds.x + bounds.width / 2, dravik::device::Screen::centerX());
    EXPECT_EQ(ad->sprite()->x(), -180);
    auto close = ad->closeButton()->getBounds(screen.get());
    EXPECT_DOUBLE_EQ(close.x + close.width, bounds.x + bounds.width);
}

TEST_F(AdTest, StoreItemsInReplyOrder) {
    std::vector<std::shared_ptr<Powerup>> got;
    int calls = 0;
    Powerup::loadPowerups([&](const std::vector<std::shared_ptr<Powerup>>& items) {
        got = items;
        ++calls;
    });
    ASSERT_EQ(requests->size(), 1u);
    EXPECT_NE(requests->front().url.find("GetStoreItems"), std::string::npos);
    EXPECT_EQ(calls, 0);
    answer(0, R"(<root><row ID="2" DisplayName="Freeze" Price="150" Description="Stops the clock" InventoryName="freezes"/>)"
              R"(<row Error="Store closed"/>)"
              R"(<row ID="1" DisplayName="50/50" Price="1,000" Description="Two go"/></root>)");
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->name(), std::optional<std::string>("Freeze"));
    EXPECT_EQ(got[0]->price(), 150);
    EXPECT_EQ(got[0]->id(), 2);
    EXPECT_EQ(got[0]->description(), std::optional<std::string>("Stops the clock"));
    EXPECT_EQ(got[1]->name(), std::optional<std::string>("50/50"));
    EXPECT_EQ(got[1]->price(), 1) << "a number is read up to its first other character";
    got[1]->purchase(nullptr);
    ASSERT_EQ(requests->size(), 2u);
    EXPECT_EQ(requests->back().param("rewardid"), "1");
}
