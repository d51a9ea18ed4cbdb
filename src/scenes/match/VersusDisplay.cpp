/*
 * Runs the results of a one-on-one match inside a Results screen. build lays everything out and
 * starts the wait, which polls the room until both sides are done; complete then refreshes the
 * opponent's figures, starts the win animation and unlocks the rematch. A rematch request starts a
 * second polling chain, whose answers are written into message. The flags completed_, listening_
 * and pulsing_ keep these chains from running twice or going on too long, and delayed calls are
 * tied to the screen as their owner.
 */
#include "scenes/match/VersusDisplay.h"
#include "architecture/Database.h"
#include "architecture/Skins.h"
#include "architecture/game/Rematch.h"
#include "architecture/game/Room.h"
#include "components/RankDialog.h"
#include "components/VersusProfiles.h"
#include "controls/QuiboButton.h"
#include "dravik/device/Screen.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"
#include "scenes/CurrentScreen.h"
#include "scenes/match/BarTimers.h"
#include "scenes/match/Results.h"
#include "scenes/match/ShareText.h"
#include "tools/Helper.h"
#include "tools/QuiboText.h"
#include <algorithm>
#include <cmath>

namespace scenes::match {

using architecture::game::Rematch;
using architecture::game::Room;
using architecture::game::User;
using dravik::device::Screen;
using dravik::tools::Quick;
using platform::animation::Juggler;
using tools::Helper;
using tools::QuiboText;

namespace {
// BAR_STEP is used twice: it is handed to the bar generator and is also the clear space between
// neighbouring bars.
constexpr double DESIGN_WIDTH = 1080, COLUMN_INSET = 50, ROW_GAP = 160, BAR_STEP = 75, BARS_BELOW = 40;
constexpr double HEADER_OVER_TITLE = 50, MESSAGE_BELOW = 25, GRAPHIC_BEYOND = 125;

// Gives null once the screen is gone, so late replies can test a single pointer.
std::shared_ptr<VersusDisplay> displayOf(const std::shared_ptr<Results>& s) { return s ? s->versus : nullptr; }

size_t seatedPlayers(const Room& room) {
    size_t n = 0;
    // Empty seats and placeholders (id -1) do not count; the test adds 1 or 0.
    for (const auto& p : room.players) n += p && p->id >= 0;
    return n;
}
} // namespace

// The reference is weak because the screen owns this display through `versus`; a shared one would
// keep both alive for ever.
VersusDisplay::VersusDisplay(std::weak_ptr<Results> screen) : screen_(std::move(screen)) {}

// The order matters: the home button, title and band must already stand, the rematch button is
// placed from the home button and the share button from the rematch button. The opponent is chosen
// before the texts that show its score and count.
void VersusDisplay::build(Results& s) {
    // The display lives as long as its results screen: what the screen owns may use it.
    s.rematch = s.pillAbove(Results::top(s.home) - Results::VERSUS_BUTTON_GAP, "Rematch", controls::QuiboButton::GREEN,
                            CurrentScreen::bind(s, [this, screen = &s] { requestRematch(*screen); }), true);
    // Visible but locked until complete() enables it; the fade below stops at the dimmed level.
    s.rematch->setTouchable(false);
    s.rematch->setAlpha(0);
    Juggler::main().tween(s.rematch, 0.5)->animate("alpha", Results::DIMMED);
    s.shareBtn = s.shareButton(Results::top(s.rematch) - Results::VERSUS_BUTTON_GAP, "versus");

    if (auto header = s.getComponent<components::VersusProfiles>())
        header->setY(Results::bottomOf(s.resultTitle) - HEADER_OVER_TITLE);
    auto room = Room::state().current;
    // The room's opponent comes first, then the one the header knows, then a placeholder, so
    // opponent_ is set before anything reads it.
    opponent_ = room && room->topOpponent ? room->topOpponent : components::VersusProfiles::state().oppUser;
    if (!opponent_) opponent_ = components::VersusProfiles::placeholder();

    layOutTexts(s);
    layOutBars(s);
    // Anchored at its centre (it pulses about it), in the middle of the design width and as wide
    // as the visible screen less the columns' insets, so a long name wraps instead of running off.
    message = QuiboText::create(s.self(), {{"style", QuiboText::BLUE_MEDIUM}, {"w", Screen::width() - 2 * COLUMN_INSET},
                                           {"y", s.bandBottom() + MESSAGE_BELOW}, {"text", ""}});
    Helper::center(message, DESIGN_WIDTH / 2);
    fadeEverythingIn(s);
    placeWaitingGraphic(s);
    pulse();
    // This first round is the one that shows the waiting graphic and starts its spin.
    Quick::call(WAIT_START, [this] { waitForRoom(nullptr, nullptr, nullptr, true); }, 0, CurrentScreen::owner(screen_));
}

// Counts the opponent's correct answers from a comma-separated list of codes in which exactly "0"
// is a right answer: "0,2,0" with three questions gives "2/3". Without any codes the count is a
// dash, as in "-/3".
std::string VersusDisplay::opponentCount() const {
    auto room = Room::state().current;
    const size_t asked = room ? room->questions.size() : 0;
    std::optional<std::string> codes;
    if (room && opponent_)
        if (auto seat = room->getPlayerByID(opponent_->id)) codes = seat->answers;
    // The seat in the room takes precedence; the user's own answers are a fallback, and a
    // placeholder has none to offer.
    if (!codes && opponent_ && opponent_->id != -1) codes = opponent_->answers;
    if (!codes || codes->empty()) return "-/" + std::to_string(asked);
    size_t right = 0, start = 0;
    // The bound includes the size so that the last code, which no comma follows, is read too. For
    // it find gives npos, which min cuts to the size, and the next start lies beyond the end and
    // stops the loop.
    while (start <= codes->size()) {
        const size_t end = std::min(codes->find(',', start), codes->size());
        right += codes->compare(start, end - start, "0") == 0;
        start = end + 1;
    }
    return std::to_string(right) + "/" + std::to_string(asked);
}

void VersusDisplay::layOutTexts(Results& s) {
    auto room = Room::state().current;
    const double row2 = s.bandBottom() - ROW_GAP, row1 = row2 - ROW_GAP;
    // The right-hand fields are half the design width wide and end at the inset: with the screen's
    // right edge at 1080 they start at 490 and end at 1030.
    const double leftX = Screen::left() + COLUMN_INSET, rightX = Screen::right() - COLUMN_INSET - DESIGN_WIDTH / 2;
    auto text = [&](const std::string& style, const std::string& value, double x, double y, double w) {
        return QuiboText::create(s.self(), {{"style", style}, {"w", w}, {"x", x}, {"y", y}, {"text", value}});
    };
    const int32_t mine = User::state().current ? User::state().current->score : 0;
    playerCorrect = text(QuiboText::WHITE_XLARGE_LEFT, room ? room->correct() : "0/0", leftX, row1, DESIGN_WIDTH / 2);
    playerScore = text(QuiboText::WHITE_LARGE_LEFT, Helper::formatNumber(mine), leftX, row2, DESIGN_WIDTH / 2);
    opponentCorrect = text(QuiboText::WHITE_XLARGE_RIGHT, opponentCount(), rightX, row1, DESIGN_WIDTH / 2);
    opponentScoreText =
        text(QuiboText::WHITE_LARGE_RIGHT, Helper::formatNumber(opponentScore()), rightX, row2, DESIGN_WIDTH / 2);
    // The labels stand level with the middle of the figures beside them.
    auto label = [&](const std::string& value, const TextPtr& beside) {
        auto t = text(QuiboText::WHITE_MEDIUM, value, 0, beside->y(), DESIGN_WIDTH);
        t->setY(beside->y() + (beside->height() - t->height()) / 2);
        return t;
    };
    bars.push_back(label("Correct", playerCorrect));
    bars.push_back(label("Earned", playerScore));
}

void VersusDisplay::layOutBars(Results& s) {
    // The labels were parked in `bars` to fade in with them; the bars come first.
    auto labels = std::move(bars);
    bars.clear();
    auto room = Room::state().current;
    if (room) bars = room->generatePerformanceBars(s.self(), 0.5, 0, s.bandTop() + BARS_BELOW, BAR_STEP, true);
    // Without bars the size less one would wrap round, as it is unsigned. Otherwise the row is
    // centred by its widest bar: six bars of 100 give a step of 175, a span of 975 and a start at
    // 52.5.
    if (!bars.empty()) {
        // 75 units between neighbouring bars, so their icons (up to 100 wide) never overlap.
        double widest = 0;
        for (const auto& b : bars) widest = std::max(widest, b->width());
        const double step = widest + BAR_STEP;
        const double span = step * double(bars.size() - 1) + widest;
        const double start = (DESIGN_WIDTH - span) / 2;
        for (size_t n = 0; n < bars.size(); ++n) bars[n]->setX(start + step * double(n));
    }
    // The labels join the list only after this call, so this first growth gets the bars alone.
    BarTimers::grow(screen_, bars, 0, 0.2);
    bars.insert(bars.end(), labels.begin(), labels.end());
}

void VersusDisplay::fadeEverythingIn(Results& s) {
    Results::fadeIn(s.resultTitle, 0.15);
    if (auto header = s.getComponent<components::VersusProfiles>()) Results::fadeIn(header, 0.25);
    Results::fadeIn(s.resultBG, 0.35);
    std::vector<platform::display::DisplayObjectPtr> rows = bars;
    for (const auto& t : {playerCorrect, playerScore, opponentCorrect, opponentScoreText}) rows.push_back(t);
    // The rows appear one after another, a tenth of a second apart: bars first, then the two
    // labels, then the four figures. The sixth row starts at 0.95 s.
    for (size_t i = 0; i < rows.size(); ++i) Results::fadeIn(rows[i], 0.45 + 0.1 * double(i), 0.35, 15);
    Results::fadeIn(s.home, 0.7, 0.5, 15);
    Results::fadeIn(s.shareBtn, 0.9, 0.5, 15);
}

void VersusDisplay::placeWaitingGraphic(Results& s) {
    s.waitingGraphic = dravik::tools::Make::image(s.self(), architecture::Skins::GREEN_CIRCLE_SMALL);
    const auto& b = s.rematch;
    const double rightEnd = b->x() + b->bg->width() / 2;
    // Beyond the button, but never off the visible screen of a narrow phone.
    const double half = s.waitingGraphic->width() / 2;
    // With the button ending at 900, a graphic 100 wide and the screen ending at 1000, the centre
    // is held at 950 instead of 1025.
    const double x = std::min(rightEnd + GRAPHIC_BEYOND, double(Screen::right()) - half);
    Helper::center(s.waitingGraphic, x, Results::top(b) + s.waitingGraphic->height() / 2);
    // Stays hidden until the first round of waitForRoom fades it in.
    s.waitingGraphic->setAlpha(0);
}

// Each run schedules the next, so clearing pulsing_ ends the chain at its next turn, and a beat
// already under way still returns to normal size. Nothing starts it again afterwards.
void VersusDisplay::pulse() {
    if (!message || !pulsing_) return;
    auto m = message;
    Juggler::main().tween(m, 0.25)->animate("scaleX", 1.1).animate("scaleY", 1.1).onComplete([m] {
        Juggler::main().tween(m, 0.25)->animate("scaleX", 1).animate("scaleY", 1);
    });
    Quick::call(PULSE_PAUSE, [this] { pulse(); }, 0, CurrentScreen::owner(screen_));
}

// ---- the wait

void VersusDisplay::waitForRoom(Action onEnemyResponse, Action onDecline, Action onComplete, bool firstRun) {
    auto s = CurrentScreen::of(screen_);
    if (!s || completed_) return;
    auto room = Room::state().current;
    // At least two seated players are required, so a room holding only this player never ends the
    // wait.
    if (room && seatedPlayers(*room) > 1 && room->isComplete()) {
        if (s->waitingGraphic) {
            // The endless spin has to be removed first, as it would not end by itself.
            Juggler::main().removeTweens(s->waitingGraphic.get());
            Juggler::main().tween(s->waitingGraphic, 2)->animate("scaleX", 0).animate("scaleY", 0);
        }
        complete(*s);
        if (onComplete) onComplete();
        return;
    }
    // Only on the first round, or every poll would add another endless spin.
    if (firstRun && s->waitingGraphic) {
        Juggler::main().tween(s->waitingGraphic, 0.5)->animate("alpha", 1);
        Juggler::main().tween(s->waitingGraphic, 0.5)->fromTo("rotation", 0, 2 * M_PI).setRepeat(-1);
    }
    const auto owner = CurrentScreen::owner(screen_);
    // The next round is scheduled only from the update's callback, so requests never overlap. If
    // the current room has gone by then, the polling ends.
    Quick::call(ROOM_POLL, [this, owner, onEnemyResponse, onDecline, onComplete] {
        if (!Room::state().current) return;
        Room::state().current->update(owner.bind([this, onEnemyResponse, onDecline, onComplete] {
            waitForRoom(onEnemyResponse, onDecline, onComplete, false);
        }));
    }, 0, owner);
}

void VersusDisplay::complete(Results& s) {
    if (completed_) return;
    completed_ = true;
    BarTimers::grow(screen_, bars, 0, 0.2, true);
    Results::enable(s.rematch);
    auto room = Room::state().current;
    if (room) {
        // The room may now hold a newer opponent than the one shown at first; it is taken over
        // before the scores are compared and the texts rewritten.
        if (auto top = room->getTopOpponent()) opponent_ = top;
    }
    const int32_t mine = User::state().current ? User::state().current->score : 0;
    if (auto header = s.getComponent<components::VersusProfiles>())
        header->animateWin(ShareText::playerWon(mine, opponentScore()));
    if (Results::fromFacebook()) Results::enable(s.shareBtn);
    Helper::updateTextField(opponentCorrect, opponentCount());
    Helper::updateTextField(opponentScoreText, Helper::formatNumber(opponentScore()));
    if (!Results::state().willNotify) {
        if (auto dialog = s.getComponent<components::RankDialog>()) dialog->show();
    }
}

// ---- the rematch

void VersusDisplay::requestRematch(Results& s) {
    Results::disable(s.rematch);
    auto w = screen_;
    architecture::Database::OwnedBy owned(architecture::Database::Owner::screen(w.lock()));
    // The callback holds only the weak screen and finds the display through it, so a reply after
    // the screen has gone does nothing.
    Rematch::request([w] {
        if (auto d = displayOf(w.lock())) d->rematchRequested();
    });
}

void VersusDisplay::rematchRequested() {
    // An empty message means that no word about a rematch has been shown yet, so this player is
    // the challenger.
    if (message->text().empty()) {
        message->setText("You challenged " + ShareText::nameOf(opponent_) + " to a rematch!");
    } else {
        message->setText("Creating room...");
        pulsing_ = false;
    }
    // Guards against a second chain of status checks running beside the first.
    if (!listening_) {
        listening_ = true;
        scheduleStatusCheck();
    }
}

void VersusDisplay::scheduleStatusCheck() {
    // Tween-driven: a change of screen ends the listening as well.
    Juggler::main().delayCall([this] { checkStatus(); }, STATUS_POLL, CurrentScreen::owner(screen_));
}

// Of the three callbacks only the last schedules another check. The refusal dereferences the
// locked screen, so it must run only while the owner is alive.
void VersusDisplay::checkStatus() {
    const auto owner = CurrentScreen::owner(screen_);
    Rematch::getStatus(owner.bind([this](bool accepted) { opponentAnswered(accepted); }),
                       owner.bind([this] { declined(*screen_.lock()); }),
                       owner.bind([this] { scheduleStatusCheck(); }));
}

void VersusDisplay::opponentAnswered(bool accepted) {
    // An opponent who has not answered yet has not declined: a refusal comes as a declined row.
    if (!accepted) return;
    const std::string& now = message->text();
    // The text shown so far tells who asked. After "You challenged ..." the answer reads as an
    // acceptance, while a message saying that the opponent wants a rematch is kept.
    if (now.empty()) Helper::updateTextField(message, ShareText::nameOf(opponent_, true) + " wants a rematch!");
    else if (now.find(" wants a rematch") == std::string::npos)
        Helper::updateTextField(message, ShareText::nameOf(opponent_, true) + " accepted the rematch!");
}

void VersusDisplay::declined(Results& s) {
    Results::disable(s.rematch);
    listening_ = false;
    pulsing_ = false;
    message->setColor(DECLINED_COLOR);
    message->setText(ShareText::nameOf(opponent_, true) + " declined the rematch.");
}

} // namespace scenes::match
