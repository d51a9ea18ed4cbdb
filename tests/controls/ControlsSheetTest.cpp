/*
 * Builds a screen from the real controls in each test, lets virtual time carry slides to their end
 * and hands the result to shoot, which renders the stage to a half-size window, saves it and looks
 * for the expected texts. The suite is parameterized by the native view size, which SetUp reads
 * before it starts the application. The current message box and the list of profile bars are
 * reached through shared state, so a test opens its screen before it asks for them.
 */
#include "ControlsFixture.h"
#include "architecture/game/User.h"
#include "components/AchievementProgress.h"
#include "components/BackButton.h"
#include "components/Background.h"
#include "components/CustomError.h"
#include "components/TransferDialog.h"
#include "controls/BlueHeader.h"
#include "controls/Check.h"
#include "controls/NumberDongle.h"
#include "launch/ScreenTexts.h"
#include "controls/ProfileBar.h"
#include "controls/QuiboButton.h"
#include "controls/QuiboInput.h"
#include "controls/Setting.h"
#include "controls/Tabs.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/tools/Make.h"
#include "platform/render/Window.h"
#include "platform/xml/XMLNode.h"
#include "support/ServiceTestKit.h"
#include <cstdlib>
#include <set>
#include <tuple>

// Headless pictures of the controls and frame widgets on the game's screen sizes, written as PNG
// files into $ZV_CONTROLS_SHOTS (a temporary folder when it is not set) for people to look at.
// The checks only make sure that something readable was drawn.
using namespace controls;
using namespace components;
using namespace controlstest;
using architecture::game::User;
using dravik::device::Screen;
using dravik::scene::GpuScene;

namespace {

using Size = std::tuple<int, int>;

class ControlsSheet : public ControlsFixture, public ::testing::WithParamInterface<Size> {
protected:
    // Does not call the base SetUp, which starts without a size; it starts with the parameter's
    // size and repeats the screen binding and the clearing of hooks itself. The components must be
    // registered before a test opens a screen that uses them.
    void SetUp() override {
        auto [w, h] = GetParam();
        nativeW = w;
        nativeH = h;
        start(w, h);
        bindScreens();
        FakeScreen::onInit.clear();
        loadGameAssets();
        service = std::make_unique<testsupport::ScriptedService>();
        GpuScene::addComponent(Background::staticClass(), dravik::base::ClassList{});
        GpuScene::addComponent(BackButton::staticClass(), dravik::base::ClassList{});
        GpuScene::addComponent(CustomError::staticClass(), dravik::base::ClassList{});
        GpuScene::addComponent(TransferDialog::staticClass(), dravik::base::ClassList{&Login::staticClass()});
        dravik::components::Component::customize(BackButton::staticClass(), {{"buttonImage", "back_button_drk"}},
                                                 dravik::base::ClassList{&Register::staticClass()});
    }
    void TearDown() override {
        service.reset();
        ControlsFixture::TearDown();
    }
    // The screen's own content layer.
    std::shared_ptr<GpuScene> screen() const { return dravik::scene::SceneController::state().currentScene; }

    // Takes the picture and checks that each of `reads` is on the screen as a text.
    void shoot(const std::string& name, const std::vector<std::string>& reads) {
        std::filesystem::path dir = shots.path();
        if (const char* d = std::getenv("ZV_CONTROLS_SHOTS")) dir = d;
        std::filesystem::create_directories(dir);
        // The size is part of the name, as in buttons_1080x2340.png, so the runs of one test at
        // different sizes do not overwrite each other.
        const std::string path =
            (dir / (name + "_" + std::to_string(nativeW) + "x" + std::to_string(nativeH) + ".png")).string();
        auto& win = platform::render::Window::get();
        // Half the native size, so 540 by 960 for 1080 by 1920. A failed ASSERT here leaves only
        // shoot, not the test that called it.
        ASSERT_TRUE(win.open(nativeW / 2, nativeH / 2, true));
        win.render(*dravik::base::Application::settings().engineStage);
        ASSERT_TRUE(win.screenshot(path)) << path;
        std::set<uint32_t> colours;
        // Samples every 7th column of every 11th row, 6,864 pixels at 540 by 960, and drops the
        // low eight bits, so values that differ only there count as one. A blank picture gives a
        // single value and fails; at least four are needed.
        for (int y = 0; y < win.height(); y += 11)
            for (int x = 0; x < win.width(); x += 7) colours.insert(win.pixel(x, y) >> 8);
        EXPECT_GT(colours.size(), 3u) << path;
        win.close();
        std::string seen;
        // Each text is framed by two leading spaces and a line end, so a wanted text has to match
        // a whole one: Go is not found in Gold, nor 7 in 17.
        for (const auto& t : launch::ScreenTexts::visible()) seen += "  " + t.text + "\n";
        for (const auto& text : reads)
            EXPECT_NE(seen.find("  " + text + "\n"), std::string::npos) << text << " on " << path << ":\n" << seen;
    }
    int nativeW = 1080, nativeH = 1920;
    std::unique_ptr<testsupport::ScriptedService> service;
    testsupport::TempDir shots;
};

// name and extra go into the XML unescaped, so name must hold no quotes or angle brackets and
// extra must be ready-made attributes.
architecture::game::UserPtr person(int id, const std::string& name, const std::string& extra = "") {
    return User::create(platform::xml::XMLNode::parse("<root><row ID=\"" + std::to_string(id) + "\" DisplayName=\"" +
                                                      name + "\" " + extra + "/></root>"));
}

TEST_P(ControlsSheet, ButtonSkins) {
    auto s = go<Menu>();
    BlueHeader::create(s, "Buttons", "every skin by colour");
    double y = 320;
    const struct {
        int64_t color;
        bool small;
        const char* label;
    } pills[] = {{-1, false, "Play Now"},         {-1, true, "Small Green"},   {0x2B5592, false, "Dark Blue"},
                 {0x049FD9, false, "Halvex Blue"}, {0x049FD9, true, "Small Blue"}};
    for (const auto& p : pills) {
        QuiboButton::pill(s, y, p.label, p.color, [] {}, p.small);
        y += 165;
    }
    // Five pills at steps of 165 from 320 leave y at 1145, so the circles stand at 1245. The one
    // made with "add" is not among the texts checked below.
    QuiboButton::circle(s, "Go", 240, y + 100);
    QuiboButton::circle(s, "add", 540, y + 100);
    QuiboButton::circle(s, "Gold", 840, y + 100, 0xF8E71C);
    shoot("buttons", {"Play Now", "Small Green", "Dark Blue", "Halvex Blue", "Small Blue", "Go", "Gold"});
}

TEST_P(ControlsSheet, InputsTabsAndSettings) {
    auto s = go<Menu>();
    BlueHeader::create(s, "Settings");
    Tabs::create(s, Screen::top() + 200, 150, {"Weekly", nullptr}, {"All Time", nullptr}, {"Friends", nullptr});
    QuiboInput::create(s, 520, "username");
    // The bytes C3 BC are one character, ü, in UTF-8; the n after them is no hex digit, so the
    // escape ends there. The filled-in password is not among the texts looked for.
    auto filled = QuiboInput::create(s, 680, "password", "zorp_\xC3\xBCnicode");
    (void)filled;
    auto list = platform::display::Sprite::create();
    list->setY(800);
    s->addChild(list);
    auto all = Setting::loadAll(list);
    // Needs at least two settings, with child 1 of the list being the row of all[1]. It is moved
    // down by one row here, and its replacement below gets the same place.
    list->getChildAt(1)->setY(Setting::ROW_HEIGHT);
    all[1]->setEnabled(false);
    // The second row redrawn as it now stands (off).
    list->removeChildAt(1);
    list->addChild(all[1]->createSprite(nullptr))->setY(Setting::ROW_HEIGHT);
    Check::create(s, 300, 1200, false);
    Check::create(s, 540, 1200, true);
    auto dongle = std::make_shared<NumberDongle>("Minutes");
    dongle->setPosition(700, 1400);
    s->addChild(dongle);
    auto empty = std::make_shared<NumberDongle>("Hours");
    empty->setPosition(230, 1400);
    s->addChild(empty);
    dongle->setValue(7);
    advance(0.1);
    shoot("inputs", {"Settings", "Weekly", "All Time", "Friends", "username", "Minutes", "Hours", "7"});
}

TEST_P(ControlsSheet, MessageBoxTapToContinueAndView) {
    go<Menu>();
    QuiboButton::pill(screen(), 1500, "Behind the box");
    auto box = CustomError::state().current;
    box->show("Could not connect to the server.");
    advance(0.8);
    shoot("message_tap", {"Could not connect to the server.", "Tap to Continue"});
    // The same box is used twice; the wait lets the first message leave before the second one,
    // whose target brings View in place of Tap to Continue.
    box->hide();
    advance(0.8);
    box->show("A new event has started! Join it now to win extra coins.", "Events");
    advance(0.8);
    shoot("message_view", {"A new event has started! Join it now to win extra coins.", "View"});
}

TEST_P(ControlsSheet, ProfileBarsOfTheMainTypes) {
    User::state().current = person(1, "me");
    auto s = go<Leaderboards>();
    BlueHeader::create(s, "Leaderboards", "Weekly");
    const struct {
        const char* name;
        const char* type;
        const char* extra;
    } rows[] = {
        {"ann", "leaderboard", "VersusScore=\"12345\""},
        {"bob_the_builder_99", "leaderboard", "VersusScore=\"980\""},
        {"cyrille", "score", ""},
        {"dana", "friend", "VersusScore=\"40\" GroupScore=\"2\""},
        {"eve", "add_friend", ""},
        {"frank", "add_friend_recent", ""},
        {"gus", "friend_request_sent", ""},
        {"hal", "challenge", ""},
        {"ivy", "invite", ""},
    };
    int id = 2;
    for (const auto& r : rows) {
        auto u = person(id++, r.name, r.extra);
        // id has already moved on: the first row has ID 2 and a score of 670, the ninth ID 10 and
        // 590. None has ID 1, the current player's.
        u->score = 700 - id * 10;
        ProfileBar::create(s, Screen::top() + 230, u, controls::profileBarTypeFromText(r.type));
    }
    ProfileBar::state().bars[0]->updateRank(3);
    ProfileBar::state().bars[1]->updateRank(1000);
    advance(0.1);
    shoot("profile_bars", {"Leaderboards", "ann", "12,345", "3.", "bob_the_builder_99", "1000.", "cyrille", "gus", "Pending", "ivy"});
}

TEST_P(ControlsSheet, BackButtonOnALightAndADarkScreen) {
    go<Menu>();
    go<Register>();
    controls::QuiboButton::pill(screen(), 960, "Light screen: dark arrow", 0x049FD9);
    shoot("back_light", {"Light screen: dark arrow"});
    auto s = go<Settings>();
    auto dark = dravik::tools::Make::quad(nullptr, Screen::left(), Screen::top(), Screen::width(), Screen::height(),
                                          0x2B5592);
    // Index 1 puts the colour above the lowest child only; added last it would cover the rest of
    // the screen.
    s->addChildAt(dark, 1);
    BlueHeader::create(s, "Settings");
    shoot("back_dark", {"Settings"});
}

TEST_P(ControlsSheet, TransferDialog) {
    auto s = go<Login>();
    controls::QuiboButton::pill(s, 1500, "Log In", 0x049FD9);
    auto d = s->getComponent<components::TransferDialog>();
    d->show(nullptr);
    d->usernameField->setText("zorpfan");
    advance(0.8);
    shoot("transfer", {"Transfer Profile", "zorpfan", "transfer code", "Submit"});
}

TEST_P(ControlsSheet, AchievementRowsAtEachStage) {
    auto s = go<Achievements>();
    BlueHeader::create(s, "Achievements");
    double y = Screen::top() + 230;
    const struct {
        int level;
        const char *reward, *title, *subtitle, *progress, *threshold;
    } rows[] = {
        {0, "100", "Winner", "Win ranked games", "0", "10"},
        {1, "250", "Streak", "Answer questions in a row without a single mistake along the way", "3", "10"},
        {2, "500", "Friendly", "Make friends", "12", "10"},
        {3, "1,000", "Host", "Host private games", "50", "Complete!"},
    };
    for (size_t i = 0; i < 4; ++i) {
        // The complete flag is passed on its own, true for the fourth row alone; the third has 12
        // of 10 and is still passed as not complete.
        auto row = components::AchievementProgress::create("ach_games_won_", rows[i].level, rows[i].reward,
                                                           rows[i].title, rows[i].subtitle, rows[i].progress,
                                                           rows[i].threshold, i == 3);
        row->setPosition(Screen::left(), y);
        s->addChild(row);
        // Steps by each row's own height, so rows of different heights keep the same gap of 30.
        y += row->height() + 30;
    }
    shoot("achievements", {"Achievements", "Winner", "0 / 10", "Streak", "3 / 10", "Friendly", "Host", "1,000", "Complete!"});
}

// Seven tests at three sizes give 21 runs, from a 3:4 view to one more than twice as high as wide.
INSTANTIATE_TEST_SUITE_P(Screens, ControlsSheet,
                         ::testing::Values(Size{1080, 1920}, Size{1080, 2340}, Size{1536, 2048}));

} // namespace
