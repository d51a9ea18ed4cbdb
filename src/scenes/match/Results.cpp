/*
 * Builds the screen shown after a match and leads the player on to the menu or to another match.
 * Entry has two steps: init makes the title, band and Home button, then ready picks the single,
 * versus or group display by the room's mode and arranges it around them. Buttons are stacked
 * upward from the bottom edge, each measured from the one below. The way home runs from goHome,
 * sometimes through a full-page advertisement, to openMenu, where a flag lets one call through.
 * Settings and outcomes that outlive the screen sit in one static state, which reset() clears.
 */
#include "scenes/match/Results.h"
#include "platform/core/Random.h"
#include "architecture/AudioMap.h"
#include "architecture/Fonts.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/Ad.h"
#include "architecture/game/Rematch.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "components/ConnectionFailed.h"
#include "components/CustomError.h"
#include "components/VersusProfiles.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/device/Screen.h"
#include "dravik/media/Audio.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "dravik/utilities/Save.h"
#include "dravik/utilities/extensions/Facebook.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Log.h"
#include "scenes/CurrentScreen.h"
#include "scenes/match/BarTimers.h"
#include "scenes/match/GroupDisplay.h"
#include "scenes/match/ShareText.h"
#include "scenes/match/VersusDisplay.h"
#include "tools/Helper.h"
#include "tools/QuiboText.h"

ZV_CLASS_DEF(scenes::Results, "scenes", dravik::scene::GpuScene)

namespace scenes {

using architecture::game::Ad;
using architecture::game::Room;
using architecture::game::User;
using controls::QuiboButton;
using dravik::device::Screen;
using dravik::media::Audio;
using dravik::tools::Quick;
using platform::animation::Juggler;
using tools::QuiboText;

// Created on first use and kept for the life of the program, so values such as uploadFailed carry
// over from one results screen to the next until they are set again or reset.
Results::State& Results::state() {
    static State s;
    return s;
}
const std::string Results::NOT_SAVED = "Not saved";

namespace {

constexpr double DESIGN_HEIGHT = 1920, DESIGN_WIDTH = 1080;
constexpr double TITLE_Y = 75, SINGLE_TEXT_INSET = 35, SINGLE_BAR_STEP = 100, SINGLE_BARS_BELOW = 125;
constexpr double FACEBOOK_ICON_INSET = 100;

// A function placed in state().random replaces the platform's generator, which makes the
// advertisement draw in goHome predictable.
double uniform() {
    if (Results::state().random) return Results::state().random();
    return platform::core::Random::uniform();
}

// Called on several ways out, and again from terminate, so it has to accept that the room is
// already gone.
void stopRoomPing() {
    if (Room::state().current) Room::state().current->stopPing();
}

void fadeSongOut(double seconds) {
    if (architecture::AudioMap::state().lastSong) Audio::fadeOut(*architecture::AudioMap::state().lastSong, seconds);
}
} // namespace

void Results::reset() { state() = {}; }

std::shared_ptr<platform::display::DisplayObjectContainer> Results::self() {
    return std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
}

// The displays and bar timers get this weak handle, so holding it does not keep the screen alive.
std::weak_ptr<Results> Results::weak() { return CurrentScreen::handle(this); }

// ---- entry

void Results::init() {
    spinner = getComponent<dravik::components::SpinnerRing>();
    // Requested on entry so that an advertisement can be ready by the time the player taps Home.
    // The callback carries on the way to the menu.
    Ad::preloadFullPage(CurrentScreen::bind(*this, [this] { afterAdvertisement(); }));
    // Home comes first because the other buttons take their height from it.
    home = pillAbove(Screen::bottom() - EDGE_GAP, "Home", QuiboButton::GREEN, CurrentScreen::bind(*this, [this] {
        goHome();
    }), true);
    // On the 1920 design height the band starts at 652.8 and is 640 high, so it ends at 1292.8.
    resultBG = dravik::tools::Make::quad(self(), Screen::left(), DESIGN_HEIGHT * 0.34, Screen::width(),
                                         DESIGN_HEIGHT / 3, BAND_COLOR);
    resultTitle = QuiboText::create(self(), {{"style", QuiboText::GREEN_XLARGE}, {"font", architecture::Fonts::ROBOTO},
                                             {"bold", true}, {"italic", true}, {"w", DESIGN_WIDTH},
                                             {"y", Screen::top() + TITLE_Y}, {"text", "RESULTS"}});
    // Set anew on each entry. Code that leaves for an accepted rematch has to clear it first, or
    // terminate declines that rematch.
    state().declineRematchOnExit = true;
}

void Results::ready() {
    const std::string from = architecture::AudioMap::state().lastSong.value_or("");
    Audio::crossFade(from, architecture::AudioMap::VICTORY_MUSIC(), 1, -1);
    if (User::state().current) User::state().current->saveLevel();
    const Room::Mode mode = Room::state().mode;
    if (mode == Room::MODE_SINGLE) {
        singleMode();
    } else if (mode == Room::MODE_VERSUS || mode == Room::MODE_VERSUS_REMATCH) {
        // Stored before build runs, so a waitForRoom call made during the build already reaches
        // the display. It gets the weak handle to keep and the screen itself just for building.
        versus = std::make_shared<match::VersusDisplay>(weak());
        versus->build(*this);
    } else if (mode == Room::MODE_INVITE || mode == Room::MODE_GROUP_RANKED) {
        groupLabels(mode == Room::MODE_GROUP_RANKED);
        group = std::make_shared<match::GroupDisplay>(weak());
        group->build(*this);
    }
    // Comes last, so the message is requested once the display for the mode has been built.
    if (state().uploadFailed) {
        platform::core::Log::debugLine("The match's results were not saved.");
        components::showConnectionFailed(getComponent<components::CustomError>());
    }
}

void Results::groupLabels(bool ranked) {
    resultTitle->setText("RANKINGS");
    // Measured from the title: at y 75 and a height of 100 the labels start at 195.
    const double y = resultTitle->y() + resultTitle->height() * 1.2;
    auto label = [&](const std::string& style, const std::string& text, double centre, double width) {
        auto t = QuiboText::create(self(), {{"style", style}, {"font", architecture::Fonts::ROBOTO}, {"bold", true},
                                            {"italic", true}, {"w", width}, {"y", y}, {"text", text}});
        // Turns a wanted centre into a left edge. The ranked pair, each 540 wide, is centred on
        // 360 and 720 and so gets x 90 and 450; the unranked label spans the full 1080 from x 0.
        t->setX(centre - width / 2);
        return t;
    };
    if (!ranked) {
        lblMode = label(QuiboText::BLUE_MEDIUM, "MULTI\nPLAYER", DESIGN_WIDTH / 2, DESIGN_WIDTH);
        return;
    }
    lblMode = label(QuiboText::BLUE_MEDIUM, "MULTI\nPLAYER", DESIGN_WIDTH / 3, DESIGN_WIDTH / 2);
    lblRanked = label(QuiboText::ORANGE_MEDIUM, "RANKED\nMATCH", DESIGN_WIDTH * 2 / 3, DESIGN_WIDTH / 2);
}

// ---- the single player's display

void Results::singleMode() {
    auto room = Room::state().current;
    auto w = weak();
    profile = controls::ProfilePhoto::create(self(), User::state().current, 0, bottomOf(resultTitle) + TITLE_Y,
                                             controls::ProfilePhoto::MEDIUM, true);
    // A photo that was not attached to a parent is dropped, and the test before its fade then
    // skips it.
    if (profile && profile->parent()) {
        profile->setX((DESIGN_WIDTH - profile->photoWidth()) / 2.0);
        profile->animate(true);
    } else {
        profile.reset();
    }
    replay = pillAbove(top(home) - BUTTON_GAP, "Play Again", QuiboButton::GREEN, CurrentScreen::bind(*this, [this] {
        // The ping is stopped before the category choice replaces this screen, as the finished
        // room is no longer needed.
        stopRoomPing();
        if (const auto* next = architecture::ScreenTable::find("CategorySelection"))
            dravik::scene::SceneController::transition(*next);
        else
            platform::core::Log::debugLine("Results: the category choice is not built yet");
    }), true);

    const auto texts = singleTexts();

    shareBtn = shareButton(top(replay) - BUTTON_GAP, "single");
    // shareButton returns a dimmed, untouchable button. It is unlocked here, before the fades,
    // because fadeIn would otherwise bring it back to the dimmed alpha.
    if (fromFacebook()) {
        shareBtn->setAlpha(1);
        shareBtn->setTouchable(true);
    }

    std::vector<platform::display::DisplayObjectPtr> bars;
    if (room) bars = room->generatePerformanceBars(self(), 1, 0, bandTop() + SINGLE_BARS_BELOW, 0);
    for (size_t n = 0; n < bars.size(); ++n) {
        // Centres the bars on steps of 100 from the left edge. With the edge at 0 and bars 60
        // wide, the first gets x 70 and the second 170.
        bars[n]->setX(Screen::left() + SINGLE_BAR_STEP * double(n + 1) - bars[n]->width() / 2);
        fadeIn(bars[n], 0.5 + double(n) / 10, 0.5, 15);
    }
    match::BarTimers::grow(w, bars, 0.2, 0.2);

    fadeIn(resultTitle, 0.2);
    if (profile) fadeIn(profile, 0.35, 0.6);
    std::vector<platform::display::DisplayObjectPtr> band{resultBG};
    band.insert(band.end(), texts.begin(), texts.end());
    // The band leads at 0.5 s and the four texts follow at 0.6 to 0.9 s, all moving down into
    // place. The buttons overlap with them, rising at 0.7, 0.9 and 1.1 s.
    for (size_t i = 0; i < band.size(); ++i) fadeIn(band[i], 0.5 + 0.1 * double(i), 0.5, -15);
    const std::vector<platform::display::DisplayObjectPtr> buttons{home, replay, shareBtn};
    for (size_t i = 0; i < buttons.size(); ++i) fadeIn(buttons[i], 0.7 + 0.2 * double(i), 0.5, 15);
}

// The texts are returned rather than faded here, so that singleMode can run them in one sequence
// with the band.
std::vector<platform::display::DisplayObjectPtr> Results::singleTexts() {
    auto room = Room::state().current;
    size_t right = 0;
    int64_t points = 0;
    if (room) {
        for (const auto& q : room->questions) {
            if (!q) continue;
            right += q->answeredCorrectly;
            points += q->score();
        }
    }
    // Counts all entries, including null ones that the loop skips. Ten entries with one null and
    // seven right answers read "7/10". Without a room the line is "0/0".
    const size_t asked = room ? room->questions.size() : 0;
    // The text box is half the design width and ends 35 short of the right screen edge: with the
    // edge at 1080, x is 505.
    const double textX = Screen::right() - SINGLE_TEXT_INSET - DESIGN_WIDTH / 2;
    std::vector<platform::display::DisplayObjectPtr> texts;
    auto text = [&](const std::string& style, const std::string& value, double depth) {
        texts.push_back(QuiboText::create(self(), {{"style", style}, {"w", DESIGN_WIDTH / 2}, {"x", textX},
                                                   {"y", bandTop() + depth}, {"text", value}}));
    };
    text(QuiboText::WHITE_XLARGE_RIGHT, std::to_string(right) + "/" + std::to_string(asked), 125);
    text(QuiboText::WHITE_SMALL_RIGHT, "Correct", 245);
    text(QuiboText::WHITE_XLARGE_RIGHT, tools::Helper::formatNumber(double(points)), 335);
    // The points are shown even when the upload failed; the caption beneath them tells whether
    // they were kept.
    text(QuiboText::WHITE_SMALL_RIGHT, state().uploadFailed ? NOT_SAVED : "Earned", 455);
    return texts;
}

// ---- the versus wait

void Results::waitForRoom(Action onEnemyResponse, Action onDecline, Action onComplete, bool firstRun) {
    // Outside a versus match there is no display to wait with, and the three callbacks are dropped
    // without being run.
    if (versus) versus->waitForRoom(std::move(onEnemyResponse), std::move(onDecline), std::move(onComplete), firstRun);
}

// ---- the way home

void Results::goHome() {
    // A second tap must not draw for an advertisement again or start a second exit.
    if (leavingHome_) return;
    leavingHome_ = true;
    fadeSongOut(0.5);
    stopRoomPing();
    if (spinner) {
        std::vector<platform::display::DisplayObjectPtr> hidden;
        // The component container is left out of the hidden objects because the advertisement is
        // shown inside it. The versus header is therefore fetched and added separately.
        for (const auto& child : children())
            if (child != componentContainer) hidden.push_back(child);
        if (auto header = getComponent<components::VersusProfiles>()) hidden.push_back(header);
        spinner->show(hidden);
    }
    auto ad = Ad::state().current;
    // A full-page advertisement needs both a lucky draw and one that is loaded; a banner does not
    // qualify. When it is shown, openMenu is not called here, and afterAdvertisement continues the
    // exit.
    if (uniform() <= AD_CHANCE && ad && !ad->isBanner) {
        ad->show(componentContainer, architecture::RequestOwner::screen(*this));
    } else {
        openMenu();
    }
}

// Two routes race to the menu: the banner's callback and the BANNER_WAIT timer. Whichever comes
// second finds menuOpened_ set.
void Results::afterAdvertisement() {
    Ad::preloadBanner(CurrentScreen::bind(*this, [this] {
        // Tested before the sound, so a banner that arrives after the timer has opened the menu
        // makes no click.
        if (menuOpened_) return;
        Audio::play("analogue_click");
        openMenu();
    }));
    // A banner that never comes does not keep the player on the closed advertisement.
    Quick::call(BANNER_WAIT, [this] { openMenu(); }, 0, CurrentScreen::owner(*this));
}

void Results::openMenu() {
    if (menuOpened_) return;
    // Raised before the transition, so a call arriving while the screen changes cannot request a
    // second one.
    menuOpened_ = true;
    if (const auto* menu = architecture::ScreenTable::find("Menu")) transition(*menu);
    else platform::core::Log::debugLine("Results: the menu is not built");
}

// ---- leaving

void Results::terminate() {
    // Repeats the fade and ping stop of goHome because other exits, such as Play Again, do not
    // pass through it.
    fadeSongOut(1);
    stopRoomPing();
    if (state().declineRematchOnExit) architecture::game::Rematch::decline();
}

// ---- sharing

void Results::share(const std::string& kind) {
    const auto user = User::state().current;
    // The name is optional as well as the user, so both are tested; the share text then gets an
    // empty name and a score of 0.
    const std::string name = user && user->displayName ? *user->displayName : "";
    const int32_t score = user ? user->score : 0;
    std::string title;
    if (kind == "single") {
        title = match::ShareText::single(name, score);
    } else if (kind == "versus") {
        auto opponent = versus ? versus->opponent() : nullptr;
        title = match::ShareText::versus(name, score, match::ShareText::nameOf(opponent),
                                         versus ? versus->opponentScore() : 0);
    } else if (kind == "group") {
        const size_t players = Room::state().current ? Room::state().current->users.size() : 0;
        // The rank is taken from the label on screen; without one the text says "1st".
        title = match::ShareText::group(name, userRank ? userRank->text() : "1st", players, score);
    }
    using dravik::utilities::extensions::Facebook;
    Facebook::share(title, Facebook::settings().likePageURL, state().sharePicture, match::ShareText::DESCRIPTION, [] {}, [] {},
                    [](const std::string&) {});
}

// ---- shared pieces

controls::QuiboButtonPtr Results::pillAbove(double bottom, const std::string& text, int64_t color, Action onTap,
                                            bool oneShot) {
    auto b = QuiboButton::pill(self(), 0, text, color, std::move(onTap), false, oneShot);
    // The y set here is the middle of the pill, so half the background's height is taken off to
    // rest its lower edge on `bottom`. With bottom 1800 and a height of 140, y is 1730.
    b->setY(bottom - b->bg->height() / 2);
    return b;
}

controls::QuiboButtonPtr Results::shareButton(double bottom, const std::string& kind) {
    auto b = pillAbove(bottom, "   Share on Facebook", QuiboButton::DARK_BLUE, CurrentScreen::bind(*this, [this, kind] {
        share(kind);
    }), true);
    auto icon = dravik::tools::Make::image(b, "facebook_icon");
    // Centres the icon vertically: a 140 high background and an 80 high icon give y 30. The
    // label's leading spaces leave it some room.
    icon->setPosition(FACEBOOK_ICON_INSET, (b->bg->height() - icon->height()) / 2);
    // Starts locked; a display opens it through enable() or, as singleMode does, directly.
    b->setAlpha(DIMMED);
    b->setTouchable(false);
    return b;
}

// Touch works at once while the alpha takes half a second to follow. A null button is ignored, so
// callers need not know whether the current mode has built it.
void Results::enable(const controls::QuiboButtonPtr& button) {
    if (!button) return;
    button->setTouchable(true);
    Juggler::main().tween(button, 0.5)->animate("alpha", 1);
}

void Results::disable(const controls::QuiboButtonPtr& button) {
    if (!button) return;
    button->setTouchable(false);
    Juggler::main().tween(button, 0.5)->animate("alpha", DIMMED);
}

bool Results::fromFacebook() {
    // Only a stored boolean true counts; a missing entry does not unlock sharing.
    return dravik::utilities::Save::data("fromFacebook") == platform::core::Value(true);
}

double Results::top(const platform::display::DisplayObjectPtr& o) {
    // Reads the drawn bounds in the parent's coordinates instead of y, because a pill's y is its
    // middle and not its upper edge.
    return o->getBounds(o->parentShared().get()).y;
}

double Results::bottomOf(const platform::display::DisplayObjectPtr& o) {
    auto b = o->getBounds(o->parentShared().get());
    return b.y + b.height;
}

// Before init has made the band, the same 0.34 share of the design height is used, so callers get
// 652.8 either way.
double Results::bandTop() const { return resultBG ? resultBG->y() : DESIGN_HEIGHT * 0.34; }
double Results::bandBottom() const { return bandTop() + DESIGN_HEIGHT / 3; }

// Whatever alpha and y the object has now become the end values, so set both beforehand. With y
// 700 and dy -15 it starts at 685 and moves down. A second call during the fade would take the
// halfway values as its targets.
void Results::fadeIn(const platform::display::DisplayObjectPtr& o, double delay, double seconds, double dy) {
    if (!o) return;
    const double alpha = o->alpha(), y = o->y();
    o->setAlpha(0);
    o->setY(y + dy);
    Juggler::main().tween(o, seconds)->setDelay(delay).animate("alpha", alpha).animate("y", y);
}

} // namespace scenes
