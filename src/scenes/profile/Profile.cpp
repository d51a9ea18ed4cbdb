/*
 * Builds the page for one player from top to bottom: photo, event band, statistics, then the strip
 * of badges, each placed from where the one above ends. The opener puts the player in state().user
 * first; init copies it to shown_, and the rest of the screen takes the player from that copy.
 * Badges come at once from the signed-in user's own list, or later through loadAchievements for
 * another player. ready connects the friend button after init has decided whether it is visible.
 * With no player, init stops after the header and a message, and the other parts stay null.
 */
#include "scenes/profile/Profile.h"
#include "architecture/Database.h"
#include "architecture/Fonts.h"
#include "architecture/ImageMap.h"
#include "architecture/game/Achievement.h"
#include "components/CustomError.h"
#include "dravik/device/Screen.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "scenes/CurrentScreen.h"
#include "scenes/Menu.h"
#include "tools/Helper.h"
#include "tools/QuiboText.h"
#include <algorithm>

ZV_CLASS_DEF(scenes::Profile, "scenes", dravik::scene::GpuScene)

namespace scenes {

using architecture::game::Achievement;
using architecture::game::User;
using dravik::device::Screen;
using dravik::tools::Make;
using dravik::tools::Quick;
using tools::Helper;

Profile::State& Profile::state() {
    static State s;
    return s;
}
const std::string Profile::ADD_TEXT = "+";
const std::string Profile::ADDED_TEXT = "\u2713";
const std::string Profile::ACHIEVEMENTS_TEXT = "Achievements";
const std::string Profile::NO_EVENT = "No Event";
const std::string Profile::NO_BADGES = "None";
const std::string Profile::REQUEST_SENT = "Friend request sent!";
const std::string Profile::NO_PLAYER = "There is no player to show.";

namespace {

constexpr double ADD_SIZE = 85, ADD_RIGHT = 60, ADD_TOP = 35, ADD_BOX = 120;
constexpr double ICON_RIGHT = 80, ICON_GAP = 5, CATEGORY_RIGHT = 25, CATEGORY_SCALE = 1.25, NONE_WIDTH = 200, BAR_WIDTH = 5;
constexpr double LABEL_WIDTH = 600, VALUE_WIDTH = 700;
} // namespace

void Profile::reset() { state() = {}; }

// Needs a shared_ptr to own the screen already, so it cannot be used in a constructor.
std::shared_ptr<platform::display::DisplayObjectContainer> Profile::self() {
    return std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
}

// Integer division drops the remainder, so a share is never rounded up: 2 wins and 1 loss give 200
// / 3 = 66 and read .660, and 199 to 1 gives 99 and .990.
std::string Profile::rankRecord(int64_t wins, int64_t losses) {
    // A negative count from the service counts as none.
    wins = std::max<int64_t>(wins, 0);
    losses = std::max<int64_t>(losses, 0);
    const int64_t games = wins + losses;
    const int64_t hundredths = games > 0 ? wins * 100 / games : 0;
    std::string share;
    // Only a record with wins and no losses reaches 100. Below that the two characters are the
    // tens and the units, so 5 becomes .050 and keeps its leading zero.
    if (hundredths >= 100) share = "1.000";
    else share = std::string(".") + char('0' + hundredths / 10) + char('0' + hundredths % 10) + "0";
    return Helper::formatNumber(double(wins)) + " - " + Helper::formatNumber(double(losses)) + " (" + share + ")";
}

// An empty string counts as missing, so an event with a blank friendly name still shows its plain
// name.
std::string Profile::eventName(const User& u) {
    if (u.currentEventFriendlyName && !u.currentEventFriendlyName->empty()) return *u.currentEventFriendlyName;
    if (u.currentEventName && !u.currentEventName->empty()) return *u.currentEventName;
    return NO_EVENT;
}

// Compares ids, not pointers, so a separate object for the signed-in player still counts as their
// own. False when nobody is signed in.
bool Profile::ownProfile() const { return shown_ && User::state().current && shown_->id == User::state().current->id; }

void Profile::init() {
    // Copied once, so a later change of state().user cannot switch players under callbacks that
    // are still pending.
    shown_ = state().user;
    auto me = self();
    header = controls::BlueHeader::create(me, "Player Profile");
    if (!shown_) {
        // Opened by a message's "View" before any player was chosen: a plain page that the back
        // button leaves like any other.
        noPlayerText = Make::text(me, Screen::left() + PADDING, Screen::centerY() - LABEL_HEIGHT,
                                  Screen::width() - 2 * PADDING, 2 * LABEL_HEIGHT, NO_PLAYER,
                                  architecture::Fonts::SYSTEM(), TEXT_SIZE, TEXT_COLOR, false, "center", "center");
        // addButton is still null here, which is why ready tests it before use.
        return;
    }
    photo = controls::ProfilePhoto::create(me, shown_, 0, Menu::PROFILE_Y(), controls::ProfilePhoto::LARGE, false,
                                           true);
    if (photo && photo->parent()) {
        photo->setX((Screen::stageWidth() - photo->photoWidth()) / 2.0);
        photo->setOptions(false, false, true);
    }
    const double photoBottom = photo ? photo->y() + photo->height() : Menu::PROFILE_Y();
    // The band starts 65 above the photo's bottom edge. buildStats then returns the first free
    // height under its rows, which places the achievements label.
    buildEventBand(photoBottom - BAND_OVERLAP);
    const double achievementsY = buildStats(eventBand->y() + BAND_HEIGHT + RECORD_BELOW_BAND);

    achievementsLabel = tools::QuiboText::create(me, {{"text", ACHIEVEMENTS_TEXT}, {"font", architecture::Fonts::SYSTEM()},
                                                     {"size", TEXT_SIZE}, {"color", int64_t(TEXT_COLOR)},
                                                     {"halign", "left"}, {"x", Screen::left() + PADDING},
                                                     {"y", achievementsY}});

    addButton = tools::QuiboText::create(me, {{"style", "white_large"}, {"size", ADD_SIZE}, {"text", ADD_TEXT},
                                              {"x", Screen::right() - ADD_RIGHT - ADD_BOX}, {"y", Screen::top() + ADD_TOP},
                                              {"w", ADD_BOX}, {"h", ADD_BOX}, {"halign", "right"}, {"valign", "top"}});
    // Nobody signed in (the leaderboard edition) has no friends to ask for.
    if (!User::state().current) addButton->setVisible(false);
    // The signed-in user already holds this list, so no load is made, and players cannot befriend
    // themselves.
    if (ownProfile()) {
        addButton->setVisible(false);
        buildBadges(User::state().current->achievements);
        return;
    }
    // The strip of badges is missing until this callback runs; the rest of the page does not wait
    // for it.
    shown_->loadAchievements(CurrentScreen::bind(*this, [this](const std::vector<std::shared_ptr<Achievement>>& list) {
        buildBadges(list);
    }));
}

void Profile::buildEventBand(double top) {
    auto me = self();
    const std::string name = eventName(*shown_);
    const bool inEvent = name != NO_EVENT;
    eventBand = Make::quad(me, Screen::left(), top, Screen::width(), BAND_HEIGHT, inEvent ? EVENT_COLOR : NO_EVENT_COLOR);
    auto icon = Make::image(me, "event_icon");
    icon->setPosition(Screen::left() + PADDING, top + (BAND_HEIGHT - icon->height()) / 2);
    eventText = Make::text(me, Screen::left(), top, Screen::width(), BAND_HEIGHT, name, architecture::Fonts::SYSTEM(),
                           EVENT_SIZE, inEvent ? 0xFFFFFF : TEXT_COLOR, false, "center", "center");
}

platform::display::TextFieldPtr Profile::label(double y, const std::string& text) {
    return Make::text(self(), Screen::left() + PADDING, y, LABEL_WIDTH, LABEL_HEIGHT, text, architecture::Fonts::SYSTEM(),
                      TEXT_SIZE, TEXT_COLOR, false, "left", "center");
}

platform::display::TextFieldPtr Profile::value(double y, double rightInset, const std::string& text) {
    return Make::text(self(), Screen::right() - rightInset - VALUE_WIDTH, y, VALUE_WIDTH, LABEL_HEIGHT, text,
                      architecture::Fonts::SYSTEM(), TEXT_SIZE, TEXT_COLOR, false, "right", "center");
}

// Works on its own copy of y, which withIcon moves down by 70 + 60 = 130 before drawing, so the
// order of the calls is the order on the screen. Starting at 0, the rows stand at 0, 130, 260 and
// 390, and 520 is returned.
double Profile::buildStats(double y) {
    auto me = self();
    const User& u = *shown_;
    label(y, "Rank Record");
    recordValue = value(y, PADDING, rankRecord(u.lifetimeWins, u.lifetimeLosses));

    // A number with its picture at the right edge, centred on the number's height.
    auto withIcon = [&](const std::string& caption, int64_t number, const std::string& image) {
        y += LABEL_HEIGHT + LABEL_GAP;
        label(y, caption);
        auto text = value(y, ICON_RIGHT, Helper::formatNumber(double(number)));
        auto icon = Make::image(me, image);
        // The picture stands in the gap beside the number, never over it.
        const double room = ICON_RIGHT - PADDING - ICON_GAP;
        // The room is 80 - 20 - 5 = 55, so a picture 110 wide is halved and one that fits keeps
        // its size. The position is worked out afterwards because it uses the scaled width and
        // height.
        if (icon->width() > room) icon->setScale(room / icon->width());
        icon->setPosition(Screen::right() - PADDING - icon->width(), y + (LABEL_HEIGHT - icon->height()) / 2);
        return text;
    };
    scoreValue = withIcon("Rank Score", int64_t(u.lifetimeRankedScore) + u.lifetimeGroupScore, "score");
    earningsValue = withIcon("Lifetime Earnings", u.lifetimeEarnings, architecture::ImageMap::IMG_COIN);

    y += LABEL_HEIGHT + LABEL_GAP;
    label(y, "Best Category");
    bestCategoryIcon = Make::image(me, architecture::ImageMap::getCategoryIcon(u.bestCategory, true, true));
    bestCategoryIcon->setScale(CATEGORY_SCALE);
    bestCategoryIcon->setPosition(Screen::right() - CATEGORY_RIGHT - bestCategoryIcon->width(),
                                  y + (LABEL_HEIGHT - bestCategoryIcon->height()) / 2);
    return y + LABEL_HEIGHT + LABEL_GAP;
}

void Profile::buildBadges(const std::vector<std::shared_ptr<Achievement>>& achievements) {
    // Runs once: a second list is ignored when the strip exists, and without the label there is
    // nothing to place it by.
    if (badges || !achievementsLabel) return;
    const double left = achievementsLabel->x() + achievementsLabel->width();
    const double top = achievementsLabel->y() - BADGE_MARGIN;
    const double height = achievementsLabel->height() + 2 * BADGE_MARGIN;
    badges = Make::scrollContainer(self(), left, top, Screen::right() - left, height, "horizontal", BADGE_GAP, 0, "",
                                   NAN, 0, 0, "top", "right");
    badges->setInteractionMode(platform::ui::ScrollContainer::InteractionMode::Touch);
    badges->setVerticalScrollPolicy(platform::ui::ScrollContainer::ScrollPolicy::Off);
    bool any = false;
    for (const auto& a : achievements) {
        // A badge needs a rank above 0 and a known picture. Those left out do not count, so a list
        // of unranked achievements ends as "None".
        if (!a || a->rank <= 0) continue;
        auto picture = architecture::ImageMap::achievementFromName(a->name.value_or(""));
        if (!picture) continue;
        auto badge = Make::image(nullptr, *picture + "on");
        badge->setScale(BADGE_SCALE);
        badges->addChild(badge);
        any = true;
    }
    if (!any) {
        badges->addChild(Make::text(nullptr, 0, 0, NONE_WIDTH, height, NO_BADGES, architecture::Fonts::SYSTEM(), TEXT_SIZE,
                                    TEXT_COLOR, false, "right", "center"));
    }
    // Added last in both cases, so the bar follows the badges or the "None" text.
    auto bar = Make::quad(nullptr, 0, 0, BAR_WIDTH, height, 0xFFFFFF);
    bar->setBlendMode(platform::display::BlendMode::None);
    badges->addChild(bar);
}

void Profile::ready() {
    // A button hidden by init, for the player's own profile or with nobody signed in, gets no
    // click handler.
    if (!addButton || !addButton->visible()) return;
    Quick::click(addButton, CurrentScreen::bind(*this, [this] { sendFriendRequest(); }));
}

void Profile::sendFriendRequest() {
    if (!User::state().current || !shown_) return;
    architecture::Database::OwnedBy owned(CurrentScreen::owner(*this));
    // The sign changes only when the callback runs, not on the tap, so a request still under way
    // goes on showing the plus.
    architecture::Database::addFriend(User::state().current->id, shown_->id, CurrentScreen::alive(*this).bind([this] {
        addButton->setText(ADDED_TEXT);
        if (auto box = getComponent<components::CustomError>()) box->show(REQUEST_SENT);
    }));
}

} // namespace scenes
