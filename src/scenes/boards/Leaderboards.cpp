/*
 * Shows one leaderboard at a time, chosen by a tab and a weekly or all-time period. A tab goes
 * through `load` and the period switch through `timelineClicked`; both hide the old board, call
 * `send`, and end in `onData`, which rebuilds the rows. `selected`, `isLifetime` and `barType`
 * carry the choice between these steps. A reply that comes while another screen is current waits
 * in `waiting_` until `script` shows it. On a long board the player's own row is taken out of the
 * list and pinned below it.
 */
#include "scenes/boards/Leaderboards.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/User.h"
#include "architecture/game/ZVEvent.h"
#include "components/BackButton.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/device/Screen.h"
#include "dravik/media/Audio.h"
#include "dravik/tools/Make.h"
#include "platform/animation/Juggler.h"
#include "scenes/CurrentScreen.h"
#include "scenes/boards/BoardRequest.h"
#include "scenes/boards/BoardRows.h"

ZV_CLASS_DEF(scenes::Leaderboards, "scenes", dravik::scene::GpuScene)

namespace scenes {

using architecture::game::User;
using architecture::game::ZVEvent;
using controls::ProfileBar;
using dravik::device::Screen;
using dravik::tools::Make;
using platform::animation::Juggler;

const std::string Leaderboards::MODE_VERSUS = "versus";
const std::string Leaderboards::MODE_GROUP = "group";
const std::string Leaderboards::MODE_EVENT = "event";

namespace {
constexpr uint32_t LINE_COLOR = 0xD0D0D4;
constexpr double ROW_FADE = 0.9, FIRST_ROW_DELAY = 0.1, ROW_STAGGER = 0.09, OWN_ROW_DELAY = 0.7;
constexpr double DIVIDER_FADE = 1, DIVIDER_DELAY = 0.5;
} // namespace

double Leaderboards::listTop() const { return Screen::top() + controls::BlueHeader::HEIGHT + TABS_HEIGHT + LINE; }

void Leaderboards::init() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    spinner_ = getComponent<dravik::components::SpinnerRing>();
    header = controls::BlueHeader::create(self, "Leaderboard", "Weekly");
    // Wraps a tab method in a callback bound to this screen, so that the three tabs share one way
    // of being connected.
    auto action = [this](void (Leaderboards::*tab)()) {
        return CurrentScreen::bind(*this, [this, tab] { (this->*tab)(); });
    };
    tabs = controls::Tabs::create(self, Screen::top() + controls::BlueHeader::HEIGHT, TABS_HEIGHT,
                                  {"Versus", action(&Leaderboards::versus_clicked)},
                                  {"Group", action(&Leaderboards::group_clicked)},
                                  {"Event", action(&Leaderboards::event_clicked)});
    // Tabs are counted from 1 here, so 3 is "Event", which can be used only while there is a
    // current event.
    tabs->enable(3, ZVEvent::current() != nullptr);

    // A handler left by an earlier screen never runs here.
    components::BackButton::clearOnClick();
    auto back = getComponent<components::BackButton>();
    if (back) back->transitionTo = architecture::ScreenTable::find("Menu");
    // With nobody signed in (the leaderboard edition) the board stands alone: the menu behind
    // the back button needs a player.
    if (back && !User::state().current) {
        back->setVisible(false);
        back->setTouchable(false);
    }

    // `listTop` already includes this line's thickness, so the line fills the space between the
    // tabs and the list.
    Make::quad(self, Screen::left(), listTop() - LINE, Screen::width(), LINE, LINE_COLOR);
    list = Make::scrollContainer(self, Screen::left(), listTop(), Screen::width(),
                                 Screen::bottom() - BOTTOM_HEIGHT - listTop(), "none", 0);
    list->setInteractionMode(platform::ui::ScrollContainer::InteractionMode::Touch);
    // Dragged by touch, its bar shows only while it moves, over the rows' right edge, instead of
    // taking a column from the scores.
    list->setScrollBarDisplayMode(platform::ui::ScrollContainer::ScrollBarDisplayMode::Float);
    divider = Make::quad(self, Screen::left(), Screen::bottom() - BOTTOM_HEIGHT, Screen::width(), LINE, LINE_COLOR);
    divider->setVisible(false);

    // The period switch is centred on the back button. Without one, it goes half a subtitle's
    // height below the same padding.
    double tagY = Screen::top() + components::BackButton::PADDING;
    if (back && back->button) tagY = back->y() + back->button->height() / 2;
    else tagY += controls::BlueHeader::SUBTITLE_HEIGHT / 2;
    period = boards::PeriodSwitch::create(self, tagY);
}

void Leaderboards::ready() {
    // Loading touches the header, list, divider and period state, so it has to come after `init`
    // has built them.
    versus_clicked();
    armPeriod();
}

void Leaderboards::script(platform::display::Event* event) {
    GpuScene::script(event);
    // A board that arrived while another screen was shown over this one.
    if (waiting_) {
        const auto reply = *waiting_;
        // Cleared before the board is drawn, so one stored reply is shown once and not again the
        // next time this screen becomes current.
        waiting_.reset();
        onData(reply);
    }
}

void Leaderboards::armPeriod() {
    period->arm(CurrentScreen::bind(*this, [this] { timelineClicked(); }));
}

void Leaderboards::versus_clicked() { load(MODE_VERSUS); }
void Leaderboards::group_clicked() { load(MODE_GROUP); }
void Leaderboards::event_clicked() { load(MODE_EVENT); }

void Leaderboards::load(const std::string& tab) {
    showSpinner();
    // Set before the two calls below, which both read it.
    selected = tab;
    isEvent = tab == MODE_EVENT;
    setSubtitle();
    send();
}

void Leaderboards::setSubtitle() {
    // The period outranks the tab: an all-time event board reads "All-Time", and "Daily" appears
    // only for the event tab without it.
    header->subtitle->setText(isLifetime ? "All-Time" : selected == MODE_EVENT ? "Daily" : "Weekly");
}

void Leaderboards::showSpinner() {
    if (spinner_ && !spinner_->visible()) spinner_->show();
    list->setVisible(false);
    divider->setVisible(false);
    // The pinned row is a child of the screen and not of the list, so hiding the list does not
    // hide it.
    if (ownRow) ownRow->setVisible(false);
    list->setVerticalScrollPosition(0);
}

void Leaderboards::send() {
    // `barType` still describes the previous request here, and the event board's choice depends on
    // that. It may be overwritten only after `of` has read it.
    const auto request = boards::BoardRequest::of(selected, isLifetime, barType);
    barType = request.barType;
    // 0 is sent when nobody is signed in, and likewise when there is no event.
    const int userid = User::state().current ? User::state().current->id : 0;
    const int eventid = ZVEvent::current() ? ZVEvent::current()->id() : 0;
    request.send(userid, eventid, CurrentScreen::alive(*this).bind([this, current = CurrentScreen::owner(*this)](platform::xml::XMLNodePtr reply) {
        // Kept behind another screen, it shows the board when it is current again.
        if (!current.holds()) waiting_ = reply;
        else onData(reply);
    }));
}

void Leaderboards::timelineClicked() {
    // The tabs stay locked until `onData` releases them, so no other board can be picked during
    // the swap and the request that follows it.
    tabs->setTouchable(false);
    isLifetime = !isLifetime;
    setSubtitle();
    dravik::media::Audio::play("analogue_click");
    showSpinner();
    period->swap(isLifetime, CurrentScreen::alive(*this).bind([this] {
        // The switch takes taps again, and the request goes out, only after the swap has ended.
        armPeriod();
        send();
    }));
}

void Leaderboards::onData(const platform::xml::XMLNodePtr& reply) {
    if (spinner_) spinner_->hide();
    list->setVisible(true);
    ProfileBar::refreshAll();
    list->removeChildren(true);
    // The pinned row from the last board lies outside the list, so `removeChildren` has not
    // removed it.
    if (ownRow) ownRow->removeFromParent(true);
    ownRow.reset();

    // A missing reply gives no rows: the list is then empty, but the spinner is gone and the tabs
    // work again.
    const auto rows = boards::BoardRows::of(reply);
    const bool longBoard = rows.size() > SHORT_BOARD;
    // A long board leaves a strip free at the bottom for the pinned row; a short one runs down to
    // the screen's edge.
    list->setSize(Screen::width(), (longBoard ? Screen::bottom() - BOTTOM_HEIGHT : Screen::bottom()) - listTop());
    auto& juggler = Juggler::main();
    // A fade left over from the previous board would go on changing the divider's alpha against
    // the new one.
    juggler.removeTweens(divider.get());
    divider->setVisible(longBoard);
    if (longBoard) {
        divider->setAlpha(0);
        juggler.tween(divider, DIVIDER_FADE)->setDelay(DIVIDER_DELAY).animate("alpha", 1);
    }

    size_t place = 0;
    for (const auto& row : rows) {
        // The list opens scrolled SCROLL_START down; the first row starts below that, so it
        // stands whole under the tabs.
        auto bar = ProfileBar::create(list, SCROLL_START + ROW_TOP_MARGIN, User::create(row), barType);
        bar->setX(0);
        if (boards::BoardRows::isOwn(*bar->user())) {
            // On a long board the own row is only remembered here. It gets its position and its
            // later fade after the loop, while a short board keeps it in place among the others.
            if (longBoard) {
                ownRow = bar;
                continue;
            }
            if (bar->photo) bar->photo->animate();
        }
        bar->setAlpha(0);
        // `place` counts only the rows that stay in the list, so the pinned row leaves no pause in
        // the sequence: the delays are 0.1, 0.19, 0.28 and so on.
        juggler.tween(bar, ROW_FADE)->setDelay(FIRST_ROW_DELAY + ROW_STAGGER * double(place++)).animate("alpha", 1);
    }
    ProfileBar::showRanks(selected, isLifetime);
    if (ownRow) {
        boards::BoardRows::closeGap(ownRow);
        ownRow->removeFromParent();
        // `ownRow` holds the bar while it has no parent, between leaving the list and joining the
        // screen.
        addChild(ownRow);
        // Centres the row in the bottom strip: a row of 160 in a strip of 200 would start 20 below
        // the strip's top.
        ownRow->setPosition(Screen::left(),
                            Screen::bottom() - BOTTOM_HEIGHT + (BOTTOM_HEIGHT - ownRow->rowHeight()) / 2);
        ownRow->setAlpha(0);
        juggler.tween(ownRow, ROW_FADE)->setDelay(OWN_ROW_DELAY).animate("alpha", 1);
    }
    // Placed after the own row has left, so the strip follows the last row that remains.
    boards::BoardRows::endStrip(list);
    // The strip lengthens the content, so the scroll limit is read after it. A board too short to
    // scroll that far opens at its own limit.
    list->setVerticalScrollPosition(std::min(SCROLL_START, list->maxVerticalScrollPosition()));
    tabs->setTouchable(true);
}

} // namespace scenes
