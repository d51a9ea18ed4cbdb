#include "FriendsFixture.h"
#include "support/ScreenBoot.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "components/Components.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Make.h"
#include "platform/core/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/input/NativeStage.h"
#include "platform/input/TouchProcessor.h"
#include "scenes/social/CreateGroup.h"
#include "scenes/social/Friends.h"
#include "tools/QuiboText.h"
#include <filesystem>

ZV_CLASS_DEF(friendstest::Menu, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(friendstest::MultiplayerMenu, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(friendstest::PregameSplash, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(friendstest::Profile, "scenes", dravik::scene::GpuScene)

namespace friendstest {

using dravik::device::Screen;
using dravik::scene::SceneController;
using platform::core::Runtime;

namespace {
const std::string BASE = "http://127.0.0.1:9";
}

void Plain::init() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    dravik::tools::Make::quad(self, Screen::left(), Screen::top(), Screen::width(), Screen::height(), 0xDDE6F0);
    tools::QuiboText::create(self, {{"style", "blue_medium"}, {"x", 0}, {"y", 900}, {"w", 1080}, {"h", 120},
                                    {"text", className()}});
}

// ---- the service

InProcessService::InProcessService() : service(std::make_shared<standin::Service>()) {
    std::string error;
    EXPECT_TRUE(service->loadFixtureFile(standin::Service::defaultFixturePath(), &error)) << error;
    service->settings().checkCredentials = false;
    architecture::Database::setTransport([this](const std::string& url, const architecture::Database::Data& data,
                                                architecture::Database::XMLHandler cb, std::function<void()>, bool) {
        std::string u = url;
        while (!u.empty() && (u.back() == '?' || u.back() == '/')) u.pop_back();
        Call call{u.substr(u.find_last_of('/') + 1), {}};
        for (const auto& [k, v] : data)
            if (!v.isAbsent()) call.params.emplace(k, v.toParam());
        std::string xml;
        for (const auto& [op, text] : overrides_)
            if (op == call.op) xml = text;
        if (xml.empty()) xml = service->handle(call.op, call.params, BASE).toXML();
        calls.push_back(std::move(call));
        (hold ? held_ : due_).push_back({std::move(cb), std::move(xml)});
    });
}

InProcessService::~InProcessService() { architecture::Database::setTransport(nullptr); }

void InProcessService::deliver() {
    // A reply may send the next request, which then waits for the next frame.
    auto now = std::move(due_);
    due_.clear();
    for (auto& r : now)
        if (r.callback) r.callback(platform::xml::XMLNode::parse(r.xml));
}

void InProcessService::release() {
    for (auto& r : held_) due_.push_back(std::move(r));
    held_.clear();
    deliver();
}

size_t InProcessService::count(const std::string& op) const {
    size_t n = 0;
    for (const auto& c : calls) n += c.op == op;
    return n;
}

const InProcessService::Call* InProcessService::lastOf(const std::string& op) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->op == op) return &*it;
    return nullptr;
}

void InProcessService::override(const std::string& op, const std::string& xml) { overrides_.emplace_back(op, xml); }

// ---- the fixture

void FriendsFixture::start(int w, int h) {
    nativeW = w;
    nativeH = h;
    svc.reset();
    ASSERT_TRUE(testsupport::bootScreens(w, h, data.str(), ZV_BUILD_DIR));
    svc = std::make_unique<InProcessService>();
    using architecture::ScreenTable;
    ScreenTable::bind("CreateGroup", scenes::CreateGroup::staticClass());
    ScreenTable::bind("Friends", scenes::Friends::staticClass());
    ScreenTable::bind("Menu", Menu::staticClass());
    ScreenTable::bind("MultiplayerMenu", MultiplayerMenu::staticClass());
    ScreenTable::bind("PregameSplash", PregameSplash::staticClass());
    ScreenTable::bind("Profile", Profile::staticClass());
    components::Components::init();

    auto reply = svc->service->handle("GetUserData", {{"userid", std::to_string(DEMO)}}, BASE);
    architecture::game::User::current = architecture::game::User::create(platform::xml::XMLNode::parse(reply.toXML()));
    ASSERT_EQ(architecture::game::User::current->id, DEMO);
    go(Menu::staticClass());
}

void FriendsFixture::TearDown() {
    svc.reset();
    testsupport::shutDownScreens();
}

void FriendsFixture::frames(int n) {
    for (int i = 0; i < n; ++i) {
        if (svc) svc->deliver();
        Runtime::get().frame();
    }
}

void FriendsFixture::advance(double seconds) { frames(int(seconds * 60 + 0.5)); }

void FriendsFixture::tap(double x, double y) {
    platform::input::TouchProcessor::get().tap(x, y);
    frames(1);
}

void FriendsFixture::tapOn(const platform::display::DisplayObjectPtr& o) {
    auto b = o->getBounds(o->stage());
    tap(b.x + b.width / 2, b.y + b.height / 2);
}

void FriendsFixture::type(const platform::display::DisplayObjectPtr& input, const std::string& text) {
    tapOn(input);
    platform::input::NativeStage::get().text(text);
    frames(1);
}

std::string FriendsFixture::current() {
    auto s = SceneController::currentScene;
    return s ? s->className() : "";
}

namespace {
void collect(const platform::display::DisplayObjectPtr& o, std::vector<std::string>& out) {
    if (!o || !o->visible() || o->alpha() <= 0.01) return;
    if (auto t = std::dynamic_pointer_cast<platform::display::TextField>(o)) {
        if (!t->text().empty()) out.push_back(t->text());
    }
    if (auto c = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(o))
        for (int i = 0; i < c->numChildren(); ++i) collect(c->getChildAt(i), out);
}
} // namespace

std::vector<std::string> FriendsFixture::texts() {
    std::vector<std::string> out;
    collect(SceneController::currentScene, out);
    return out;
}

bool FriendsFixture::showsText(const std::string& text) {
    for (const auto& t : texts())
        if (t == text) return true;
    return false;
}

void FriendsFixture::go(const dravik::base::ClassInfo& screen) {
    SceneController::transition(screen, 0, 1, true);
    frames(2);
}

void FriendsFixture::hostGame() {
    architecture::game::Room::selectedCategory = 2;
    scenes::CreateGroup::host();
    frames(3);
}

void FriendsFixture::inviteIntoRoom(int userId) {
    ASSERT_TRUE(architecture::game::Room::current);
    svc->service->handle("InvitePlayer",
                         {{"userid", std::to_string(DEMO)},
                          {"questionset", std::to_string(architecture::game::Room::current->id())},
                          {"playerid", std::to_string(userId)}},
                         BASE);
}

std::string FriendsFixture::shoot(const std::string& file) {
    const std::string path = (std::filesystem::path("/tmp/shots/friends") / file).string();
    EXPECT_TRUE(testsupport::shootStage(nativeW, nativeH, path)) << path;
    return path;
}

} // namespace friendstest
