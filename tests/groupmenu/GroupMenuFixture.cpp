#include "GroupMenuFixture.h"
#include "support/ScreenBoot.h"
#include "architecture/Database.h"
#include "architecture/ScreenTable.h"
#include "components/BackButton.h"
#include "components/Background.h"
#include "components/CustomError.h"
#include "components/ModeSelector.h"
#include "dravik/base/Application.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/network/HTTP.h"
#include "dravik/scene/SceneController.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Window.h"
#include "scenes/social/CategorySelection.h"
#include "scenes/social/CreateGroup.h"
#include "scenes/social/Challenges.h"
#include "scenes/social/MultiplayerMenu.h"
#include "scenes/UpwardCalls.h"
#include <filesystem>

// `Plain` declares no class object of its own, so its three screens are registered directly under
// `GpuScene`.
ZV_CLASS_DEF(groupmenutest::Menu, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(groupmenutest::PregameSplash, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(groupmenutest::Results, "scenes", dravik::scene::GpuScene)

namespace groupmenutest {

using dravik::scene::GpuScene;
using dravik::scene::SceneController;

void Plain::init() { testsupport::drawPlainScreen(*this, 300); }

void Menu::script(platform::display::Event* event) {
    Plain::script(event);
    // A menu kept alive behind another screen comes back as the same object, with its selector
    // wherever the last choice left it. Putting it back and making it touchable lets the next tap
    // reach it.
    if (auto selector = getComponent<components::ModeSelector>()) {
        selector->setY(components::ModeSelector::restingY());
        selector->setTouchable(true);
    }
}

namespace {
// The widgets the game's registry gives these screens, in its order, and the game's answers to
// the layers below.
void registerWidgets() {
    scenes::UpwardCalls::install();
    using dravik::base::ClassList;
    // `CreateGroup` is not in this list, so although its name is bound below it gets none of these
    // widgets here.
    const ClassList mine{&scenes::MultiplayerMenu::staticClass(), &scenes::CategorySelection::staticClass(),
                         &scenes::Challenges::staticClass()};
    GpuScene::addComponent(components::Background::staticClass(), mine);
    GpuScene::addComponent(components::CustomError::staticClass(), mine);
    GpuScene::addComponent(dravik::components::SpinnerRing::staticClass(), mine);
    GpuScene::addComponent(components::ModeSelector::staticClass(), ClassList{&Menu::staticClass()});
    GpuScene::addComponent(components::BackButton::staticClass(), mine);
    // Applies to the group menu alone; the other two screens keep the widget's own image.
    dravik::base::Application::customize(components::BackButton::staticClass(), {{"buttonImage", "back_button_drk"}},
                                          ClassList{&scenes::MultiplayerMenu::staticClass()});
}
} // namespace

void GroupMenuFixture::start(int w, int h) {
    shotsFolder = testsupport::shotsDir("groupmenu").string();
    boot(w, h);
    // The stand-in on loopback answers instead of the scripted service.
    scripted.reset();
    using architecture::ScreenTable;
    // Menu, PregameSplash and Results lead to the plain screens above, the other four names to the
    // game's real ones.
    ScreenTable::bind("Menu", Menu::staticClass());
    ScreenTable::bind("PregameSplash", PregameSplash::staticClass());
    ScreenTable::bind("CreateGroup", scenes::CreateGroup::staticClass());
    ScreenTable::bind("Results", Results::staticClass());
    ScreenTable::bind("MultiplayerMenu", scenes::MultiplayerMenu::staticClass());
    ScreenTable::bind("CategorySelection", scenes::CategorySelection::staticClass());
    ScreenTable::bind("Challenges", scenes::Challenges::staticClass());
    registerWidgets();

    standin = std::make_unique<testsupport::Standin>();
    ASSERT_TRUE(standin->started);
    // Each frame first waits for the replies on their way, so virtual time never runs ahead.
    platform::net::HttpClient::get().setSettleLoopback(true);
    me = nullptr;
    architecture::Database::registerUser(platform::core::Value("groupie"), [this](platform::xml::XMLNodePtr reply) {
        me = architecture::game::User::create(reply, nullptr, true);
    });
    ASSERT_TRUE(pumpUntil([this] { return me != nullptr; }));
    ASSERT_GT(me->id, 0);
}

void GroupMenuFixture::TearDown() {
    // Null if `start()` gave up early. Held replies are released first because `pumpIdle()` would
    // leave them pending, and the server stops only after they have been taken in.
    if (standin) {
        standin->server.release();
        pumpIdle();
        standin.reset();
    }
    ScreenFixture::TearDown();
}

void GroupMenuFixture::openGroupMenu() { openFromMenu(false); }

void GroupMenuFixture::openCategoryChoiceForPractice() { openFromMenu(true); }

void GroupMenuFixture::openFromMenu(bool single) {
    SceneController::transition(Menu::staticClass());
    frames(2);
    auto selector = SceneController::state().currentScene->getComponent<components::ModeSelector>();
    ASSERT_TRUE(selector);
    tapOn(single ? selector->singleMode : selector->multiMode);
    // The first settling ends the way to the chosen screen, the second its entrance and first
    // replies, so that later taps meet buttons at rest.
    settle(1.5);
    ASSERT_EQ(current(), single ? "CategorySelection" : "MultiplayerMenu");
    settle();
}

void GroupMenuFixture::settle(double seconds) {
    // Replies come in before time moves, and the second wait takes in those to requests made while
    // it moved.
    pumpIdle();
    advance(seconds);
    pumpIdle();
}

void GroupMenuFixture::tapOn(const platform::display::DisplayObjectPtr& o) {
    // A missing or removed object fails here and is not tapped. The null check has to come first,
    // as `stage()` is called on the object.
    ASSERT_TRUE(o && o->stage()) << "not on the stage";
    ScreenFixture::tapOn(o);
}

void GroupMenuFixture::tapBack() {
    auto back = SceneController::state().currentScene->getComponent<components::BackButton>();
    ASSERT_TRUE(back);
    tapOn(back->button);
}

bool GroupMenuFixture::pumpUntil(const std::function<bool()>& done) { return testsupport::pumpUntil(done); }

void GroupMenuFixture::pumpIdle() {
    // Replies the stand-in holds on purpose stay pending.
    auto& http = platform::net::HttpClient::get();
    const auto held = [this] { return standin ? standin->server.heldCount() : 0; };
    // With three requests pending and one held, this runs until one is left. The limit of 600
    // frames ends the wait for a reply that does not come, without failing the test here.
    for (int i = 0; i < 600 && http.pending() > held(); ++i) {
        http.settleLoopback();
        frames(1);
    }
    // Runs even when nothing was pending, so work started by the last reply gets a frame.
    frames(1);
}

std::vector<int> GroupMenuFixture::invite(int count, int category) {
    std::vector<int> rooms;
    for (int i = 0; i < count; ++i) {
        // Called on the service object directly, without a request over loopback.
        const int id = standin->service->inviteFromBot(me->id, category);
        EXPECT_GT(id, 0);
    }
    // The invitations' rooms, as the player will see them.
    bool listed = false;
    // Reads back the service's whole list, so invitations still pending from an earlier call are
    // returned too. A test that invites repeatedly has to clear them in between.
    architecture::Database::checkInvites(me->id, [&](platform::xml::XMLNodePtr reply) {
        if (reply)
            for (const auto& row : reply->children()) rooms.push_back(std::stoi(row->attribute("RoomID").value_or("0")));
        listed = true;
    });
    EXPECT_TRUE(pumpUntil([&] { return listed; }));
    // The listing above was logged as well. Emptying the log lets tests count from zero, so call
    // this before the requests to be counted.
    standin->server.clearRequests();
    return rooms;
}

std::string GroupMenuFixture::shoot(const std::string& file) {
    // At the full size of the screen, so that the picture shows what a player sees.
    const std::string path = (std::filesystem::path(shotsFolder) / file).string();
    // `file` may name a subfolder: for "a/b.png" the folder "a" is created first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    auto& window = platform::render::Window::get();
    EXPECT_TRUE(window.open(nativeW, nativeH, true)) << path;
    // The stage has to be drawn into the newly opened window before the screenshot is taken.
    window.render(*dravik::base::Application::settings().engineStage);
    EXPECT_TRUE(window.screenshot(path)) << path;
    return path;
}

} // namespace groupmenutest
