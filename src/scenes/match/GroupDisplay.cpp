/*
 * Lays out the ranking view of a group match and refreshes it until the match is complete. build()
 * creates the buttons, the list and the player's panel, and a delayed first orderList() is
 * followed by a poll of the room whose callback runs orderList() again. Each ranking reads the
 * scores from the shared Room and User state, sorts the shared profile bars and lets restack()
 * position the rows. Once at least two listed players have all finished, complete() runs its
 * closing steps a single time, guarded by completed_.
 */
#include "scenes/match/GroupDisplay.h"
#include "architecture/Skins.h"
#include "architecture/game/Achievement.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "components/RankDialog.h"
#include "dravik/device/Screen.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "dravik/utilities/Save.h"
#include "platform/animation/Juggler.h"
#include "scenes/CurrentScreen.h"
#include "scenes/social/CreateGroup.h"
#include "scenes/match/BarTimers.h"
#include "scenes/match/Places.h"
#include "scenes/match/Results.h"
#include "tools/Helper.h"
#include "tools/QuiboText.h"
#include <algorithm>

namespace scenes::match {

using architecture::game::Achievement;
using architecture::game::Room;
using architecture::game::User;
using controls::ProfileBar;
using dravik::device::Screen;
using dravik::utilities::Save;
using platform::animation::Juggler;
using tools::Helper;
using tools::QuiboText;

namespace {
constexpr double FIGURE_WIDTH = 200, FIGURE_TOP = 30, FIGURE_INSET = 50, PHOTO_X = 50, PHOTO_Y = 55;
constexpr double BAR_SCALE = 0.925, BAR_SPACING = 150, BARS_BELOW = 25, BARS_INSET = 15;

// Counts per user: the key is the name followed by the user's id, so id 42 gives the name with
// "42" appended. Without a current user nothing is counted.
void addToCounter(const std::string& name) {
    if (!User::state().current) return;
    const std::string key = name + std::to_string(User::state().current->id);
    Save::data(key, Save::data(key).asInt() + 1);
}
} // namespace

GroupDisplay::GroupDisplay(std::weak_ptr<Results> screen) : screen_(std::move(screen)) {}

// The order of the steps matters: the share button is placed from the top of Finish, the list
// fills the space above the share button, and the panel must exist before fill() hangs it on the
// player's row.
void GroupDisplay::build(Results& s) {
    if (Room::state().mode == Room::MODE_INVITE) countHostedGame();
    // The display lives as long as its results screen: what the screen owns may use it.
    finish = s.pillAbove(Screen::bottom() - Results::EDGE_GAP, "Finish", controls::QuiboButton::GREEN,
                         CurrentScreen::bind(s, [screen = &s] { screen->goHome(); }), true);
    if (s.home) s.home->setVisible(false);
    s.shareBtn = s.shareButton(Results::top(finish) - Results::BUTTON_GAP, "group");
    addList(s);
    buildPanel(s);
    fill(s);
    restack();
    const auto owner = CurrentScreen::owner(screen_);
    dravik::tools::Quick::call(ORDER_DELAY, [this, owner] {
        orderList();
        // The first ranking may already have completed the display, and then there is nothing left
        // to poll for.
        if (completed_ || !Room::state().current) return;
        Room::state().current->pingDB(true, owner.bind([this] { orderList(); }));
    }, 0, owner);
}

void GroupDisplay::countHostedGame() {
    if (!CreateGroup::state().isHost) return;
    // Cleared before counting, so that building another display does not count the same hosted
    // game again.
    CreateGroup::state().isHost = false;
    addToCounter(Achievement::ACHIEVEMENT_CREATE_GAME);
}

void GroupDisplay::addList(Results& s) {
    const auto& label = s.lblMode ? s.lblMode : s.resultTitle;
    const double y = Results::bottomOf(label) + LIST_BELOW_LABEL;
    // On a short screen the space between label and share button can come out negative; the list
    // then gets height 0.
    const double height = std::max(0.0, Results::top(s.shareBtn) - Results::BUTTON_GAP - y);
    list = dravik::tools::Make::scrollContainer(s.self(), Screen::left(), y, Screen::width(), height, "vertical",
                                                ROW_GAP);
    list->setInteractionMode(platform::ui::ScrollContainer::InteractionMode::Touch);
    list->setHorizontalScrollPolicy(platform::ui::ScrollContainer::ScrollPolicy::Off);
    // The rows are stacked here rather than by a layout: the player's row is as tall as its panel,
    // and the panel's starburst reaching past the row must not move the row.
    list->setLayout(std::nullopt);
    Results::fadeIn(list, 0.5, 1);
    const double stroke = architecture::Skins::state().dividerStroke;
    // One line lies on the top edge and one just inside the bottom edge: with y 300, height 900
    // and stroke 2 they start at 300 and 1198.
    for (double lineY : {y, y + height - stroke}) {
        auto line = dravik::tools::Make::quad(s.self(), Screen::left() + DIVIDER_INSET, lineY,
                                              Screen::width() - 2 * DIVIDER_INSET, stroke, DIVIDER_COLOR);
        line->setAlpha(0.5);
    }
}

void GroupDisplay::buildPanel(Results& s) {
    auto room = Room::state().current;
    panel = std::make_shared<platform::display::Sprite>();
    const double bandWidth = Screen::width();
    // The band moves from the screen into the panel, so its position is reset to the panel's own
    // origin. Without a band bandHeight_ stays 0 and restack() uses the plain row height.
    if (s.resultBG) {
        bandHeight_ = s.resultBG->height();
        s.resultBG->removeFromParent();
        s.resultBG->setPosition(0, 0);
        panel->addChild(s.resultBG);
    }
    auto text = [&](const std::string& style, const std::string& value, double x, double y) {
        return QuiboText::create(panel, {{"style", style}, {"w", FIGURE_WIDTH}, {"x", x}, {"y", y}, {"text", value}});
    };
    // The columns are counted from the right edge: on a width of 1080 the correct count starts at
    // 1080 - 50 - 200 = 830 and the place at 830 - 50 - 200 = 580.
    const double countX = bandWidth - FIGURE_INSET - FIGURE_WIDTH;
    correct = text(QuiboText::WHITE_LARGE_RIGHT, room ? room->correct() : "0/0", countX, FIGURE_TOP);
    text(QuiboText::WHITE_SMALL_RIGHT, "Correct", countX, Results::bottomOf(correct));
    const double placeX = countX - FIGURE_INSET - FIGURE_WIDTH;
    // A provisional "1st", replaced by the first orderList() that finds the screen and the room.
    s.userRank = text(QuiboText::WHITE_LARGE_RIGHT, Places::text(1), placeX, FIGURE_TOP);
    auto placeLabel = text(QuiboText::WHITE_SMALL_RIGHT, "Place", placeX, Results::bottomOf(s.userRank));

    s.profile = controls::ProfilePhoto::create(panel, User::state().current, PHOTO_X, PHOTO_Y, controls::ProfilePhoto::LARGE);
    // A photo that was not attached to the panel is dropped, so that the null checks in complete()
    // also cover this case.
    if (s.profile && s.profile->parent()) {
        s.profile->setFontColor(0xFFFFFF);
        s.profile->setOptions(true, false, false, true, false);
        s.profile->setScore(User::state().current ? User::state().current->score : 0);
    } else {
        s.profile.reset();
    }

    if (room) {
        const double spacing = BAR_SPACING * Screen::aspectRatioFloat();
        bars = room->generatePerformanceBars(panel, 1, 0, Results::bottomOf(placeLabel) + BARS_BELOW, spacing);
        if (!bars.empty()) {
            for (const auto& b : bars) b->setScale(BAR_SCALE);
            // Measured after scaling, so the shift uses the drawn width. The last bar's right edge
            // ends 15 inside that of the count column: with countX 830 the target is 1015, and an
            // edge at 900 moves all bars by 115.
            auto last = bars.back()->getBounds(panel.get());
            const double shift = countX + FIGURE_WIDTH - BARS_INSET - (last.x + last.width);
            for (const auto& b : bars) b->setX(b->x() + shift);
        }
        BarTimers::grow(screen_, bars, 0, 0.2);
    }
}

void GroupDisplay::fill(Results&) {
    // The one-unit quads at both ends make the row gap apply above the first and below the last
    // row too. They ignore touches.
    auto spacer = [&] {
        auto q = dravik::tools::Make::quad(nullptr, 0, 0, Screen::width(), 1, 0xFFFFFF);
        q->setTouchable(false);
        list->addChild(q);
        return q;
    };
    firstSpacer = spacer();
    if (auto room = Room::state().current) {
        for (const auto& user : room->users) {
            auto bar = ProfileBar::create(nullptr, 0, user, ProfileBar::TYPE_SCORE);
            list->addChild(bar);
            // Only the row of the current user carries the panel, which takes the place of the
            // name. If that user is not in the room, the panel stays without a parent and
            // restack() treats all rows alike.
            if (User::state().current && user && user->id == User::state().current->id) {
                if (bar->displayName) bar->displayName->setVisible(false);
                bar->addChild(panel);
            }
        }
    }
    lastSpacer = spacer();
    list->validate();
}

void GroupDisplay::orderList() {
    auto s = CurrentScreen::of(screen_);
    auto room = Room::state().current;
    if (!s || !room) return;
    std::vector<int32_t> scores;
    bool allDone = true;
    for (const auto& p : room->players) {
        // Empty entries and negative ids take no part in the ranking; the score update below and
        // the best score in complete() skip them as well.
        if (!p || p->id < 0) continue;
        scores.push_back(p->score);
        allDone = allDone && p->isComplete;
    }
    std::sort(scores.begin(), scores.end());
    const int32_t mine = User::state().current ? User::state().current->score : 0;
    // The player's score comes from the User state, not from the room. If the room does not list
    // it yet, as with 150 against 100 and 200, the player is shown third, behind both.
    place_ = Places::of(scores, mine);
    if (s->userRank) Helper::updateTextField(s->userRank, Places::text(place_));
    for (const auto& p : room->players) {
        if (!p || p->id < 0) continue;
        if (auto bar = ProfileBar::getBarByUserID(p->id)) bar->updateScore(p->score);
    }
    // A lone player, or an empty list, for which allDone stays true, still counts as incomplete,
    // so the display waits for an opponent.
    incomplete_ = !allDone || scores.size() <= 1;
    ProfileBar::sort(ProfileBar::SORT_GAME_SCORE);
    // Must follow the sort, because restack() takes the rows in the order of the shared bars.
    restack();
    if (!incomplete_) complete(*s);
}

void GroupDisplay::restack() {
    if (!list) return;
    int index = 0;
    double y = 0;
    // Gives the row the next child index and the current y, then advances by its height and the
    // gap. The first spacer sits at 0, so the first player row starts at 1 + 50 = 51, and with a
    // height of 200 the next one at 301.
    auto place = [&](const platform::display::DisplayObjectPtr& row, double height) {
        list->setChildIndex(row.get(), index++);
        row->setPosition(0, y);
        y += height + ROW_GAP;
    };
    place(firstSpacer, 1);
    for (const auto& bar : ProfileBar::state().bars) {
        // The bars are shared state and may include some that are not in this list.
        if (list->getChildIndex(bar.get()) < 0) continue;
        const bool mine = panel && panel->parent() == bar.get();
        // The player's row must hold the whole band: a row of 200 with a band of 420 takes 420,
        // which keeps the next row from overlapping it.
        const double height = mine && bandHeight_ > 0 ? std::max(bar->rowHeight(), bandHeight_) : bar->rowHeight();
        // A row fading to its new place lands here, not where the list's own sort put it.
        bar->targetY = y;
        place(bar, height);
    }
    place(lastSpacer, 1);
    list->validate();
}

void GroupDisplay::complete(Results& s) {
    if (completed_) return;
    // Set before the steps below, so a further ranking cannot count the win or open the dialog
    // twice.
    completed_ = true;
    auto room = Room::state().current;
    if (s.profile) s.profile->animate(true);
    const int32_t mine = User::state().current ? User::state().current->score : 0;
    if (Room::state().mode == Room::MODE_INVITE && room) {
        int32_t best = 0;
        for (const auto& p : room->players)
            if (p && p->id >= 0) best = std::max(best, p->score);
        // A shared top score counts as a win: with 200, 200 and 100, both players on 200 match the
        // best.
        if (mine == best) addToCounter(Achievement::ACHIEVEMENT_WIN_A_CHALLENGE);
    }
    if (room) room->stopPing();
    if (s.profile) s.profile->setScore(mine);
    if (Results::fromFacebook()) Results::enable(s.shareBtn);
    // The willNotify flag, set when PregameSplash offers to play alone, suppresses the dialog.
    if (Room::state().mode == Room::MODE_GROUP_RANKED && !Results::state().willNotify) {
        if (auto dialog = s.getComponent<components::RankDialog>()) dialog->show();
    }
}

} // namespace scenes::match
