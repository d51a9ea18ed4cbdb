#include "ProfileFixture.h"
#include "support/ScreenBoot.h"
#include "architecture/Database.h"
#include "architecture/ScreenTable.h"
#include "components/BackButton.h"
#include "components/Components.h"
#include "components/CustomError.h"
#include "controls/ProfilePhoto.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Make.h"
#include "dravik/utilities/Save.h"
#include "platform/core/Runtime.h"
#include "platform/input/NativeStage.h"
#include "platform/input/TouchProcessor.h"
#include "platform/xml/XMLNode.h"
#include "scenes/Screens.h"
#include "tools/QuiboText.h"

ZV_CLASS_DEF(profiletest::Menu, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(profiletest::Login, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(profiletest::Store, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(profiletest::Leaderboards, "scenes", dravik::scene::GpuScene)

namespace profiletest {

using architecture::game::User;
using dravik::device::Screen;
using dravik::scene::SceneController;

architecture::game::UserPtr Leaderboards::shown;

void Plain::init() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    dravik::tools::Make::quad(self, Screen::left(), Screen::top(), Screen::width(), Screen::height(), 0xDDE6F0);
    tools::QuiboText::create(self, {{"style", "blue_medium"}, {"x", 0}, {"y", 900}, {"w", 1080}, {"h", 120},
                                    {"text", className()}});
}

void Leaderboards::init() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    controls::ProfilePhoto::create(self, shown, 320, 600, controls::ProfilePhoto::LARGE);
}

void ProfileFixture::start(int w, int h) {
    nativeW = w;
    nativeH = h;
    scripted.reset();
    ASSERT_TRUE(testsupport::bootScreens(w, h, data.str(), ZV_BUILD_DIR));
    scripted = std::make_unique<testsupport::ScriptedService>();
    components::Components::init();
    scenes::Screens::bindAll();
    using architecture::ScreenTable;
    ScreenTable::bind("Menu", Menu::staticClass());
    ScreenTable::bind("Login", Login::staticClass());
    ScreenTable::bind("Store", Store::staticClass());
    ScreenTable::bind("Leaderboards", Leaderboards::staticClass());
}

void ProfileFixture::TearDown() {
    scripted.reset();
    Leaderboards::shown.reset();
    testsupport::shutDownScreens();
}

architecture::game::UserPtr ProfileFixture::signIn(const std::string& row) {
    return User::create(platform::xml::XMLNode::parse("<root><row " + row + "/></root>"), nullptr, true);
}

architecture::game::UserPtr ProfileFixture::player(const std::string& row) {
    return User::create(platform::xml::XMLNode::parse("<root><row " + row + "/></root>"));
}

bool ProfileFixture::signInAtStandin(const std::string& username, const std::string& credential) {
    using dravik::utilities::Save;
    scripted.reset();
    Save::data("username", username);
    Save::data("password" + username, credential);
    bool done = false;
    architecture::Database::login(platform::core::Value(username), platform::core::Value(credential),
                                  [&done](platform::xml::XMLNodePtr reply) {
                                      User::create(reply, [&done] { done = true; }, true);
                                  },
                                  [&done] { done = true; });
    return testsupport::pumpUntil([&] { return done; }) && User::current && User::current->id != 0;
}

void ProfileFixture::go(const dravik::base::ClassInfo& screen, bool keep) {
    SceneController::transition(screen, 0, 1, !keep);
    frames(2);
}

void ProfileFixture::frames(int n) {
    for (int i = 0; i < n; ++i) platform::core::Runtime::get().frame();
}

void ProfileFixture::advance(double seconds) { platform::core::Runtime::get().advance(seconds); }

void ProfileFixture::tap(double x, double y) {
    platform::input::TouchProcessor::get().tap(x, y);
    frames(1);
}

void ProfileFixture::tapOn(const platform::display::DisplayObjectPtr& o) {
    auto b = o->getBounds(o->stage());
    tap(b.x + b.width / 2, b.y + b.height / 2);
}

void ProfileFixture::type(const platform::display::DisplayObjectPtr& input, const std::string& text) {
    tapOn(input);
    platform::input::NativeStage::get().text(text);
    frames(1);
}

void ProfileFixture::backTap() {
    auto s = SceneController::currentScene;
    auto back = s ? s->getComponent<components::BackButton>() : nullptr;
    ASSERT_TRUE(back && back->button);
    tapOn(back->button);
}

std::string ProfileFixture::current() {
    auto s = SceneController::currentScene;
    return s ? s->className() : "";
}

namespace {
std::shared_ptr<components::CustomError> box() {
    auto s = SceneController::currentScene;
    auto b = s ? s->getComponent<components::CustomError>() : nullptr;
    return b ? b : components::CustomError::current;
}
} // namespace

std::string ProfileFixture::message() {
    auto b = box();
    return b && b->errorMessage && b->visible() ? b->errorMessage->text() : "";
}

bool ProfileFixture::messageShowing() {
    auto b = box();
    return b && b->visible();
}

void ProfileFixture::closeMessage() {
    advance(1);
    tap(540, Screen::top() + 100);
    advance(1.5);
}

std::string ProfileFixture::shoot(const std::string& file) {
    const std::string path = "/tmp/shots/profile/" + file;
    EXPECT_TRUE(testsupport::shootStage(nativeW, nativeH, path)) << path;
    return path;
}

} // namespace profiletest
