/*
 * Runs the screens under test against a service in the same process, with no network between them.
 * A request sent through Database is carried out at once, but its reply is queued and handed over
 * before a later frame, so callbacks arrive asynchronously as they would from a real transport.
 * The fixture connects the two by calling deliver from beforeFrame, and binds plain screens where
 * the real ones are not needed. The service must be destroyed before a new one is made, because
 * its destructor clears the shared transport.
 */
#include "FriendsFixture.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "components/Components.h"
#include "scenes/UpwardCalls.h"
#include "dravik/scene/SceneController.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "scenes/social/CreateGroup.h"
#include "scenes/social/Friends.h"

ZV_CLASS_DEF(friendstest::Menu, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(friendstest::MultiplayerMenu, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(friendstest::PregameSplash, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(friendstest::Profile, "scenes", dravik::scene::GpuScene)

namespace friendstest {

using dravik::scene::SceneController;

namespace {
// Passed to the service's handler as its base URL; requests reach it by direct call.
const std::string BASE = "http://127.0.0.1:9";
}

// ---- the service

InProcessService::InProcessService() : service(std::make_shared<standin::Service>()) {
    std::string error;
    EXPECT_TRUE(service->loadFixtureFile(standin::Service::defaultFixturePath(), &error)) << error;
    // Requests made directly by the fixture, such as the one in inviteIntoRoom, carry no
    // credential.
    service->changeSettings([](standin::Service::Settings& s) { s.checkCredentials = false; });
    architecture::Database::setTransport([this](const std::string& url, const architecture::Database::Data& data,
                                                architecture::Database::XMLHandler cb,
                                                std::function<void()> onFailure, bool) {
        // Trailing marks are cut so that the last path segment is the operation:
        // "service/GetRoomInfo/?" gives "GetRoomInfo". With no slash at all, the whole string is
        // used.
        std::string u = url;
        while (!u.empty() && (u.back() == '?' || u.back() == '/')) u.pop_back();
        Call call{u.substr(u.find_last_of('/') + 1), {}};
        for (const auto& [k, v] : data)
            if (!v.isAbsent()) call.params.emplace(k, v.toParam());
        // The last override for an operation wins. An overridden request never reaches the
        // service, and an empty override counts as none.
        std::string xml;
        for (const auto& [op, text] : overrides_)
            if (op == call.op) xml = text;
        if (xml.empty()) xml = service->handle(call.op, call.params, BASE).toXML();
        // Checked after the request was handled, so a lost reply still leaves its effect in the
        // service.
        const bool lost = takeFailure(call.op);
        // Recorded when sent, so held and lost requests count too. The move empties call, so its
        // operation must be read before this.
        calls.push_back(std::move(call));
        (hold ? held_ : due_).push_back({std::move(cb), std::move(xml), std::move(onFailure), lost});
    });
}

// The transport captures this object and must not outlive it.
InProcessService::~InProcessService() { architecture::Database::setTransport(nullptr); }

void InProcessService::deliver() {
    // A reply may send the next request, which then waits for the next frame.
    auto now = std::move(due_);
    // The queue has to be empty and separate before callbacks run, since they may add to it during
    // the loop.
    due_.clear();
    for (auto& r : now) {
        if (r.lost) {
            if (r.onFailure) r.onFailure();
        } else if (r.callback) {
            r.callback(platform::xml::XMLNode::parse(r.xml));
        }
    }
}

bool InProcessService::takeFailure(const std::string& op) {
    // Entries for one operation add up: failing 2 and then 1 loses three replies.
    for (auto& [name, left] : failing_) {
        if (name == op && left > 0) {
            --left;
            return true;
        }
    }
    return false;
}

void InProcessService::release() {
    // Held replies go behind those already due, and all are delivered now without waiting for a
    // frame.
    for (auto& r : held_) due_.push_back(std::move(r));
    held_.clear();
    deliver();
}

size_t InProcessService::count(const std::string& op) const {
    size_t n = 0;
    for (const auto& c : calls) n += c.op == op;
    return n;
}

// The pointer leads into calls, so the next request may invalidate it.
const InProcessService::Call* InProcessService::lastOf(const std::string& op) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->op == op) return &*it;
    return nullptr;
}

void InProcessService::override(const std::string& op, const std::string& xml) { overrides_.emplace_back(op, xml); }

// ---- the fixture

void FriendsFixture::start(int w, int h) {
    shotsFolder = testsupport::shotsDir("friends").string();
    // Needed when a test starts again at another size: assigning over a live service would build
    // the new one first, and the old one's destructor would then clear the new transport.
    svc.reset();
    boot(w, h);
    // The stand-in answers instead of the scripted service.
    scripted.reset();
    svc = std::make_unique<InProcessService>();
    beforeFrame = [this] {
        if (svc) svc->deliver();
    };
    using architecture::ScreenTable;
    ScreenTable::bind("CreateGroup", scenes::CreateGroup::staticClass());
    ScreenTable::bind("Friends", scenes::Friends::staticClass());
    ScreenTable::bind("Menu", Menu::staticClass());
    ScreenTable::bind("MultiplayerMenu", MultiplayerMenu::staticClass());
    ScreenTable::bind("PregameSplash", PregameSplash::staticClass());
    ScreenTable::bind("Profile", Profile::staticClass());
    components::Components::init();
    scenes::UpwardCalls::install();

    // Asked of the service directly, so it does not appear in calls.
    auto reply = svc->service->handle("GetUserData", {{"userid", std::to_string(DEMO)}}, BASE);
    architecture::game::User::state().current = architecture::game::User::create(platform::xml::XMLNode::parse(reply.toXML()));
    ASSERT_EQ(architecture::game::User::state().current->id, DEMO);
    go(Menu::staticClass());
}

void FriendsFixture::TearDown() {
    // The hook goes first because it uses svc; the service then clears the transport before the
    // base class tears down.
    beforeFrame = nullptr;
    svc.reset();
    ScreenFixture::TearDown();
}

namespace {
void collect(const platform::display::DisplayObjectPtr& o, std::vector<std::string>& out) {
    // A hidden container hides its whole subtree. Alpha is tested per object, not multiplied down
    // the tree.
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
    collect(SceneController::state().currentScene, out);
    return out;
}

bool FriendsFixture::showsText(const std::string& text) {
    // Matches a whole text field, not part of one.
    for (const auto& t : texts())
        if (t == text) return true;
    return false;
}

void FriendsFixture::hostGame() {
    architecture::game::Room::state().selectedCategory = 2;
    scenes::CreateGroup::host();
    // Replies come one round per frame, so a request sent from a reply needs a further frame.
    frames(3);
}

void FriendsFixture::inviteIntoRoom(int userId) {
    ASSERT_TRUE(architecture::game::Room::state().current);
    // Goes past the transport, so request counts stay unchanged.
    svc->service->handle("InvitePlayer",
                         {{"userid", std::to_string(DEMO)},
                          {"questionset", std::to_string(architecture::game::Room::state().current->id())},
                          {"playerid", std::to_string(userId)}},
                         BASE);
}

} // namespace friendstest
