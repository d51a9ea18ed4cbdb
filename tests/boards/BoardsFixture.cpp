#include "BoardsFixture.h"
#include "support/ScreenBoot.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/User.h"
#include "architecture/game/ZVEvent.h"
#include "components/Components.h"
#include "components/CustomError.h"
#include "dravik/media/Audio.h"
#include "dravik/scene/SceneController.h"
#include "dravik/utilities/Save.h"
#include "platform/core/Runtime.h"
#include "platform/input/NativeStage.h"
#include "platform/input/TouchProcessor.h"
#include "platform/xml/XMLNode.h"
#include "scenes/Screens.h"

namespace boardstest {

using dravik::scene::SceneController;

void BoardsFixture::start(int w, int h) {
    nativeW = w;
    nativeH = h;
    scripted.reset();
    ASSERT_TRUE(testsupport::bootScreens(w, h, data.str(), ZV_BUILD_DIR));
    scripted = std::make_unique<testsupport::ScriptedService>();
    scenes::Screens::bindAll();
    components::Components::init();
}

void BoardsFixture::TearDown() {
    scripted.reset();
    testsupport::shutDownScreens();
}

void BoardsFixture::signIn(int id) {
    const std::string i = std::to_string(id);
    architecture::game::User::create(platform::xml::XMLNode::parse("<root><row ID=\"" + i + "\" Username=\"viewer" + i +
                                                                   "\" DisplayName=\"Viewer " + i + "\" Password=\"c" +
                                                                   i + "\"/></root>"),
                                     nullptr, true);
}

void BoardsFixture::inEvent(int id, const std::string& name) {
    using architecture::game::ZVEvent;
    // Joined before on this device: no welcome.
    dravik::utilities::Save::data(ZVEvent::joinedKey(id), true);
    ZVEvent::create(platform::xml::XMLNode::parse("<root><row ID=\"" + std::to_string(id) + "\" Name=\"" + name +
                                                  "\"/></root>"));
}

void BoardsFixture::go(const std::string& screen, bool keep) {
    const auto* info = architecture::ScreenTable::find(screen);
    ASSERT_TRUE(info) << screen;
    SceneController::transition(*info, 0, 1, !keep);
    frames(2);
}

void BoardsFixture::frames(int n) {
    for (int i = 0; i < n; ++i) platform::core::Runtime::get().frame();
}

void BoardsFixture::advance(double seconds) { platform::core::Runtime::get().advance(seconds); }

void BoardsFixture::tap(double x, double y) {
    platform::input::TouchProcessor::get().tap(x, y);
    frames(1);
}

void BoardsFixture::tapOn(const platform::display::DisplayObjectPtr& o) {
    auto b = o->getBounds(o->stage());
    tap(b.x + b.width / 2, b.y + b.height / 2);
}

void BoardsFixture::press(const platform::display::DisplayObjectPtr& button) {
    tapOn(button);
    advance(0.25);
}

void BoardsFixture::type(const platform::display::DisplayObjectPtr& input, const std::string& text) {
    tapOn(input);
    platform::input::NativeStage::get().text(text);
    frames(1);
}

std::string BoardsFixture::current() {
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

std::string BoardsFixture::message() {
    auto b = box();
    return b && b->errorMessage && b->visible() ? b->errorMessage->text() : "";
}

bool BoardsFixture::messageShowing() {
    auto b = box();
    return b && b->visible();
}

void BoardsFixture::closeMessage() {
    advance(1);
    tap(540, 200);
    advance(1.5);
}

bool BoardsFixture::played(const std::string& id) { return dravik::media::Audio::getDetails(id) != nullptr; }

std::string BoardsFixture::players(int n, int firstId) {
    std::string xml = "<root>";
    for (int i = 0; i < n; ++i) {
        const std::string id = std::to_string(firstId + i), rank = std::to_string(i + 1);
        // Ranks that differ from the place in the list, so a row shows the rank its user carries.
        xml += "<row ID=\"" + id + "\" UsersID=\"" + id + "\" DisplayName=\"Player " + id + "\" VersusScore=\"" +
               std::to_string(9000 - 100 * i) + "\" GroupScore=\"" + std::to_string(5000 - 50 * i) +
               "\" VersusRank=\"" + std::to_string(10 + i) + "\" LifetimeVersusRank=\"" + std::to_string(20 + i) +
               "\" GroupRank=\"" + std::to_string(30 + i) + "\" LifetimeGroupRank=\"" + std::to_string(40 + i) +
               "\" Place=\"" + rank + "\"/>";
    }
    return xml + "</root>";
}

std::string BoardsFixture::shoot(const std::string& file) {
    const std::string path = "/tmp/shots/boards/" + file;
    EXPECT_TRUE(testsupport::shootStage(nativeW, nativeH, path)) << path;
    return path;
}

} // namespace boardstest
