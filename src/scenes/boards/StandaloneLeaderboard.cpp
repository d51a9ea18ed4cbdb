/*
 * Asks for an event name, then shows that event's board and keeps it up to date. The Load button
 * starts the first request and a repeating one, and both end in `onData`, which rebuilds the rows.
 * The first good reply also fades out the form and fades in the board. A tap on the period tag
 * flips `isLifetime`, which later requests read, and asks again once the tags have swapped.
 */
#include "scenes/boards/StandaloneLeaderboard.h"
#include "architecture/Database.h"
#include "architecture/Fonts.h"
#include "architecture/XMLHelper.h"
#include "architecture/game/User.h"
#include "components/CustomError.h"
#include "controls/ProfileBar.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/device/Screen.h"
#include "dravik/media/Audio.h"
#include "dravik/tools/Make.h"
#include "platform/animation/Juggler.h"
#include "scenes/CurrentScreen.h"
#include "scenes/boards/BoardRows.h"

ZV_CLASS_DEF(scenes::StandaloneLeaderboard, "scenes", dravik::scene::GpuScene)

namespace scenes {

using controls::ProfileBar;
using dravik::device::Screen;
using dravik::tools::Make;
using dravik::tools::Quick;
using platform::animation::Juggler;

const std::string StandaloneLeaderboard::NOT_FOUND = "No event found with that name.";

namespace {
constexpr uint32_t LINE_COLOR = 0xD0D0D4;
} // namespace

void StandaloneLeaderboard::init() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    spinner_ = getComponent<dravik::components::SpinnerRing>();
    header = controls::BlueHeader::create(self, "Leaderboard", "Daily");
    const double titleY = Screen::top() + controls::BlueHeader::HEIGHT;
    title = Make::text(self, Screen::left(), titleY, Screen::width(), TITLE_HEIGHT, "", architecture::Fonts::SYSTEM(),
                       72, 0x000000, false, "center", "center");
    auto line = Make::quad(self, Screen::left(), titleY + TITLE_HEIGHT, Screen::width(), LINE, LINE_COLOR);
    const double listY = titleY + TITLE_HEIGHT + LINE;
    list = Make::scrollContainer(self, Screen::left(), listY, Screen::width(), Screen::bottom() - listY, "none", 0);
    list->setInteractionMode(platform::ui::ScrollContainer::InteractionMode::Touch);
    // The board's parts start transparent and stay so until `hideInput` fades them in after the
    // first good reply.
    title->setAlpha(0);
    line->setAlpha(0);
    list->setAlpha(0);
    line_ = line;

    const double stageW = Screen::stageWidth(), stageH = Screen::stageHeight();
    input = controls::QuiboInput::create(self, stageH / 2, "Event Name", "", stageW / 2);
    load = controls::QuiboButton::pill(self, stageH / 2 + controls::QuiboInput::HEIGHT * 1.5, "Load",
                                       controls::QuiboButton::HALVEX_BLUE,
                                       CurrentScreen::bind(*this, [this] { loadEvent(); }),
                                       true, true);
    // The tag is placed from the top of the screen, not from the header's height, so moving one
    // does not move the other.
    period = boards::PeriodSwitch::create(self, Screen::top() + TAG_Y);
}

void StandaloneLeaderboard::ready() { armPeriod(); }

void StandaloneLeaderboard::armPeriod() {
    period->arm(CurrentScreen::bind(*this, [this] { timelineClicked(); }));
}

// The first tap asks at once and starts the repeating call. A further tap finds `refresh_` set and
// only asks again, so there is one timer however often Load is tapped.
void StandaloneLeaderboard::loadEvent() {
    updateLeaderboard();
    if (refresh_) return;
    refresh_ = Quick::call(
        REFRESH_SECONDS,
        [this] { updateLeaderboard(); },
        -1, CurrentScreen::owner(*this));
    // The refresh belongs to this screen: it ends when the screen is left.
    untilLeft([handle = refresh_] { Quick::removeCall(handle); });
}

void StandaloneLeaderboard::updateLeaderboard() {
    // Both periods ask for the board of the name typed at this moment.
    architecture::Database::OwnedBy owned(CurrentScreen::owner(*this));
    // The name and the period are read at each call, so a repeated request follows the latest
    // state without a new timer.
    architecture::Database::getStandaloneEventLeaderboard(
        platform::core::Value(input->text()), isLifetime, CurrentScreen::alive(*this).bind([this](platform::xml::XMLNodePtr reply) {
            onData(reply);
        }));
}

void StandaloneLeaderboard::timelineClicked() {
    // Flipped before anything else, because the subtitle, the swap and the request that follows
    // all read the new value.
    isLifetime = !isLifetime;
    header->subtitle->setText(isLifetime ? "All-Time" : "Daily");
    dravik::media::Audio::play("analogue_click");
    showSpinner();
    // Arming waits for the end of the swap, so a second tap cannot start another one halfway. The
    // request goes out then too, about 0.7 s after the tap.
    period->swap(isLifetime, CurrentScreen::alive(*this).bind([this] {
        armPeriod();
        updateLeaderboard();
    }));
}

void StandaloneLeaderboard::showSpinner() {
    if (spinner_ && !spinner_->visible()) spinner_->show();
    list->setVisible(false);
}

void StandaloneLeaderboard::hideInput(double duration) {
    auto& juggler = Juggler::main();
    juggler.tween(input, duration)->animate("alpha", 0);
    // Form and board take turns: 0.5 s for the form to fade out, then 0.5 s for the board to fade
    // in. Hiding the input at the end also tells `onData` that the form is gone.
    juggler.tween(load, duration, CurrentScreen::alive(*this))->animate("alpha", 0).onComplete([this, duration] {
        input->setVisible(false);
        load->setVisible(false);
        for (const auto& shown : std::vector<platform::display::DisplayObjectPtr>{title, line_, list})
            Juggler::main().tween(shown, duration)->animate("alpha", 1);
    });
}

void StandaloneLeaderboard::onData(const platform::xml::XMLNodePtr& reply) {
    // A missing reply or one holding an error changes nothing on the board; rows from an earlier
    // reply are kept.
    if (!reply || architecture::XMLHelper::getError(reply)) {
        if (auto box = components::CustomError::state().current) box->show(NOT_FOUND);
        return;
    }
    // True only while the form is fully shown. A reply arriving during the fade finds alpha below
    // 1 and does not start it again.
    if (input->visible() && input->alpha() == 1) hideInput();
    title->setText(input->text());
    if (spinner_) spinner_->hide();
    list->setVisible(true);
    ProfileBar::refreshAll();
    list->removeChildren(true);
    size_t place = 0;
    for (const auto& row : boards::BoardRows::of(reply)) {
        auto bar = ProfileBar::create(list, 0, architecture::game::User::create(row), ProfileBar::TYPE_EVENT_LEADERBOARD);
        bar->setX(0);
        bar->setAlpha(0);
        // Rows appear one after another: the first at once, the eleventh after 10 * 0.035 = 0.35
        // s, fully shown at 0.85 s.
        Juggler::main().tween(bar, SWAP_SECONDS)->setDelay(ROW_STAGGER * double(place++)).animate("alpha", 1);
    }
    ProfileBar::showRanks("event");
    boards::BoardRows::endStrip(list);
    // Every rebuild returns the list to 25 units from its top, or to its furthest position when
    // the list is too short to scroll that far.
    list->setVerticalScrollPosition(std::min(SCROLL_START, list->maxVerticalScrollPosition()));
}

} // namespace scenes
