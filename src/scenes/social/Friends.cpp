/*
 * Lists players under three tabs and, in invite mode, gives them rows for inviting. Each request
 * is numbered by beginLoad and its reply comes back through whenLatest, so that of several under
 * way just the latest fills the list. The reply handlers pass users to addRows, which puts them
 * into the one scroller the tabs share, and fade them in. The invite mode flag is static and set
 * before the screen is entered, whereas cameFrom_ belongs to the instance and decides where back
 * leads.
 */
#include "scenes/social/Friends.h"
#include "architecture/Database.h"
#include "architecture/ScreenTable.h"
#include "architecture/Skins.h"
#include "architecture/game/Room.h"
#include "components/BackButton.h"
#include "controls/BlueHeader.h"
#include "controls/ProfileBar.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/SceneController.h"
#include "dravik/scene/Transitions.h"
#include "dravik/tools/Make.h"
#include "platform/animation/Juggler.h"
#include "scenes/CurrentScreen.h"
#include "tools/Helper.h"
#include "tools/QuiboText.h"

ZV_CLASS_DEF(scenes::Friends, "scenes", dravik::scene::GpuScene)

namespace scenes {

using architecture::game::User;
using controls::ProfileBar;
using dravik::device::Screen;
using dravik::scene::SceneController;
using dravik::scene::Transitions;
using platform::animation::Juggler;

Friends::State& Friends::state() {
    static State s;
    return s;
}

namespace {
constexpr uint32_t GRAY = 0x58585B;

// False for a null class and when the table has no profile screen, so callers need no checks of
// their own.
bool isProfile(const dravik::base::ClassInfo* screen) {
    const auto* profile = architecture::ScreenTable::find("Profile");
    return screen && profile && screen->isA(*profile);
}
} // namespace

void Friends::reset() { state() = {}; }

void Friends::inviteMode() {
    // Set before the transition, since the reply handlers of the new screen read it to choose the
    // row type.
    state().inviteModeEnabled = true;
    SceneController::transition(staticClass(), Transitions::NONE, 1, false);
}

void Friends::init() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    controls::BlueHeader::create(self, "Friends");
    // Turns a member function into a callback bound to this screen, for the tabs and the search
    // button alike.
    auto on = [this](void (Friends::*load)()) {
        return CurrentScreen::bind(*this, [this, load] { (this->*load)(); });
    };
    tabsBottom_ = Screen::top() + controls::BlueHeader::HEIGHT + TAB_HEIGHT;
    tabs = controls::Tabs::create(self, Screen::top() + controls::BlueHeader::HEIGHT, TAB_HEIGHT,
                                  {"Friends", on(&Friends::loadFriends)}, {"Recent", on(&Friends::loadRecent)},
                                  {"Search", on(&Friends::loadSearch)});
    txtSearch = controls::QuiboInput::create(self, tabsBottom_ + SEARCH_GAP + controls::QuiboInput::HEIGHT / 2, "Search");
    // Placed 25 below the input field: with a gap of 30 and a field 100 high, the button starts
    // 155 under the tabs.
    btnSearch = tools::Helper::GreenButton(self, "Search", 0, tabsBottom_ + SEARCH_GAP + controls::QuiboInput::HEIGHT + 25,
                                           on(&Friends::search_click));
    btnSearch->setX((1080 - btnSearch->width()) / 2);
    showSearch(false);

    scroller = dravik::tools::Make::scrollContainer(self, Screen::left(), tabsBottom_, Screen::width(),
                                                    Screen::bottom() - tabsBottom_, "vertical", ROW_GAP, LIST_MARGIN);
    scroller->setInteractionMode(platform::ui::ScrollContainer::InteractionMode::Touch);
    scroller->setHorizontalScrollPolicy(platform::ui::ScrollContainer::ScrollPolicy::Off);
    const double stroke = architecture::Skins::state().dividerStroke;
    dravik::tools::Make::quad(self, Screen::left() + 25, tabsBottom_, Screen::width() - 50, stroke, GRAY, 0.5);
    scroller->addChild(dravik::tools::Make::quad(nullptr, 0, 0, Screen::width(), stroke, 0xFFFFFF));
    spinner = getComponent<dravik::components::SpinnerRing>();
}

void Friends::ready() {
    // Kept from the first entry, because previousScene changes once the player has been to a
    // profile and back.
    cameFrom_ = SceneController::state().previousScene;
    loadFriends();
}

void Friends::script(platform::display::Event* event) {
    GpuScene::script(event);
    // The back handler is shared between screens, so another one may have replaced it; it is set
    // again each time script runs.
    installBackHandler();
}

void Friends::terminate() {
    // Kept behind a player's profile, the screen comes back as it was; any other way out ends
    // invite mode, so a later visit lists friends normally.
    const auto next = SceneController::state().currentScene;
    if (!(next && isProfile(&next->classInfo()))) state().inviteModeEnabled = false;
}

void Friends::installBackHandler() {
    // Copies the class pointer, so the handler does not need this screen to find its target.
    const auto* from = cameFrom_;
    components::BackButton::setOnClick(std::static_pointer_cast<GpuScene>(shared_from_this()), [from] {
        state().inviteModeEnabled = false;
        // A profile is no target, as back could then lead to and fro between the two screens; it
        // and an unknown origin give way to the menu.
        const auto* to = from && !isProfile(from) ? from : architecture::ScreenTable::find("Menu");
        if (to) SceneController::transition(*to, Transitions::NONE);
    });
}

// ---- loading

template <class Reply>
std::function<void(Reply)> Friends::whenLatest(uint32_t load, void (Friends::*apply)(Reply)) {
    // Drops a reply whose number is no longer the newest. If Friends starts load 4 and Recent load
    // 5, the answer to 4 finds load_ at 5 and is ignored, even when it comes last.
    return CurrentScreen::alive(*this).bind([this, load, apply](Reply reply) {
        if (load_ == load) (this->*apply)(std::move(reply));
    });
}

uint32_t Friends::beginLoad() {
    removeNoResults();
    if (spinner) spinner->show({scroller});
    else scroller->setVisible(false);
    // The caller hands this number to whenLatest. Counting up also cuts off whatever request was
    // still under way.
    return ++load_;
}

void Friends::loadFriends() {
    const uint32_t load = beginLoad();
    showSearch(false);
    txtSearch->setText("");
    // The search tab moves the list down, so the other tabs put it back under themselves.
    placeList(tabsBottom_);
    architecture::Database::OwnedBy owned(CurrentScreen::owner(*this));
    if (auto me = User::state().current) me->getFriends(whenLatest<XMLNodePtr>(load, &Friends::onFriends));
}

void Friends::loadRecent() {
    const uint32_t load = beginLoad();
    showSearch(false);
    txtSearch->setText("");
    placeList(tabsBottom_);
    architecture::Database::OwnedBy owned(CurrentScreen::owner(*this));
    if (auto me = User::state().current) me->getRecentOpponents(whenLatest<XMLNodePtr>(load, &Friends::onRecent));
}

void Friends::loadSearch() {
    // A reply still on its way for another tab no longer lands here.
    ++load_;
    // The reply just cut off would have hidden the spinner, so that has to be done here. This tab
    // sends no request until the button is tapped.
    showList();
    removeNoResults();
    ProfileBar::refreshAll();
    showSearch(true);
    placeList(btnSearch->y() + btnSearch->height());
}

void Friends::search_click() {
    const uint32_t load = beginLoad();
    architecture::Database::OwnedBy owned(CurrentScreen::owner(*this));
    User::search(txtSearch->text(), whenLatest<Users>(load, &Friends::onSearch));
}

// ---- replies

void Friends::onFriends(XMLNodePtr reply) {
    showList();
    showSearch(false);
    txtSearch->setText("");
    ProfileBar::refreshAll();
    Users users;
    if (reply)
        for (const auto& row : reply->children())
            if (!tools::Helper::xmlHasError(row)) users.push_back(User::create(row));
    if (state().inviteModeEnabled) {
        addRows(users, ProfileBar::TYPE_INVITE);
    } else {
        // One pass per kind groups the rows, whatever their order in the reply: a sent request A,
        // a friend B and an incoming request C are shown as B, C, A. A user who matches none of
        // the three gets no row.
        auto pass = [&](auto wanted, ProfileBar::Type type) {
            Users some;
            for (const auto& u : users)
                if (wanted(*u)) some.push_back(u);
            addRows(some, type);
        };
        pass([](const User& u) { return u.isFriend; }, ProfileBar::TYPE_FRIEND_WINS);
        pass([](const User& u) { return u.friendStatus == User::STATUS_REQUIRES_CONFIRMATION; },
             ProfileBar::TYPE_ACCEPT_REJECT_FRIEND);
        pass([](const User& u) { return u.friendStatus == User::STATUS_AWAITING_CONFIRMATION; },
             ProfileBar::TYPE_FRIEND_REQUEST_SENT);
    }
    fadeListIn();
    const auto rows = reply ? reply->children() : std::vector<XMLNodePtr>{};
    // Looks at the first row only, after making sure there is one. It follows fadeListIn so that
    // the label gets its own fade and not a second one from the list.
    if (!rows.empty() && tools::Helper::xmlHasError(rows.front())) showNoResults();
}

void Friends::onRecent(XMLNodePtr reply) {
    showList();
    ProfileBar::refreshAll();
    // Rows that carry an error name nobody, as in the friends reply.
    Users users;
    if (reply)
        for (const auto& row : reply->children())
            if (!tools::Helper::xmlHasError(row)) users.push_back(User::create(row));
    addRows(users, state().inviteModeEnabled ? ProfileBar::TYPE_INVITE : ProfileBar::TYPE_ADD_FRIEND_RECENT);
    fadeListIn();
    // Covers a null reply, one without rows and one with nothing but error rows.
    if (users.empty()) showNoResults();
}

void Friends::onSearch(Users users) {
    showList();
    removeNoResults();
    ProfileBar::refreshAll();
    addRows(users, state().inviteModeEnabled ? ProfileBar::TYPE_INVITE : ProfileBar::TYPE_ADD_FRIEND_RECENT);
    fadeListIn();
    if (users.empty()) showNoResults();
}

// ---- the list

void Friends::showList() {
    if (spinner) spinner->hide();
    scroller->setVisible(true);
}

void Friends::showSearch(bool shown) {
    txtSearch->setVisible(shown);
    btnSearch->setVisible(shown);
}

// Moves the top while the lower edge stays at the bottom of the screen: with the bottom at 1920, a
// top of 400 gives a height of 1520 and a top of 700 gives 1220.
void Friends::placeList(double top) {
    scroller->setY(top);
    scroller->setSize(Screen::width(), Screen::bottom() - top);
}

void Friends::addRows(const Users& users, controls::ProfileBarType type) {
    for (const auto& u : users)
        if (u) ProfileBar::create(scroller, 0, u, type);
}

void Friends::fadeListIn() {
    // Each item starts 0.09 s after the one before: the first at 0.1 s, the third at 0.28 s, which
    // is fully shown at 1.18 s.
    double delay = 0.1;
    for (const auto& item : scroller->children()) {
        item->setAlpha(0);
        Juggler::main().tween(item, 0.9)->setDelay(delay).animate("alpha", 1);
        delay += 0.09;
    }
}

void Friends::showNoResults() {
    // Takes away an earlier label first, so the list never holds two.
    removeNoResults();
    noResults = tools::QuiboText::create(nullptr, {{"text", "No results!"}, {"size", 48}, {"color", 0},
                                                   {"w", Screen::width() - 2 * LIST_MARGIN}, {"h", 200}});
    noResults->setAlpha(0);
    scroller->addChild(noResults);
    Juggler::main().tween(noResults, 0.5)->animate("alpha", 1);
}

void Friends::removeNoResults() {
    if (noResults) scroller->removeChild(noResults, true);
    // Cleared so that a later call does not try to remove the same label again.
    noResults = nullptr;
}

} // namespace scenes
