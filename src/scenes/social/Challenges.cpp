/*
 * Fills a scrolling list with the rows of the received invitations, from one request sent while
 * the screen is being built. init creates the header and the scroller before it asks, since the
 * reply goes through listInvitations straight into that scroller. Whether any challenge was kept
 * decides between rows and the "No results!" label.
 */
#include "scenes/social/Challenges.h"
#include "architecture/Database.h"
#include "architecture/ScreenTable.h"
#include "components/BackButton.h"
#include "dravik/device/Screen.h"
#include "dravik/tools/Make.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Tween.h"
#include "scenes/CurrentScreen.h"
#include "tools/QuiboText.h"

ZV_CLASS_DEF(scenes::Challenges, "scenes", dravik::scene::GpuScene)

namespace scenes {

using architecture::game::Challenge;
using architecture::game::ChallengePtr;
using dravik::device::Screen;
using platform::ui::ScrollContainer;

const std::string Challenges::TITLE = "Challenges";
const std::string Challenges::NO_RESULTS = "No results!";

void Challenges::init() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    titlebg = controls::BlueHeader::create(self, TITLE);
    const double header = controls::BlueHeader::HEIGHT;
    // The list starts one and a half header heights below the top of the screen: a header of 200
    // puts it 300 down.
    scroller = dravik::tools::Make::scrollContainer(self, Screen::left(), Screen::top() + LIST_BELOW_HEADER * header,
                                                    Screen::width(), Screen::height() - header, "vertical", ROW_GAP);
    scroller->setInteractionMode(ScrollContainer::InteractionMode::Touch);
    scroller->setScrollBarDisplayMode(ScrollContainer::ScrollBarDisplayMode::Float);
    scroller->setHorizontalScrollPolicy(ScrollContainer::ScrollPolicy::Off);
    // Without a reply the list stays empty, without "No results!"; a reply after this screen
    // has gone is dropped.
    architecture::Database::OwnedBy owned(CurrentScreen::owner(*this));
    Challenge::getChallenges(CurrentScreen::alive(*this).bind([this](std::vector<ChallengePtr> list) {
        listInvitations(std::move(list));
    }));
}

void Challenges::ready() {
    if (auto back = getComponent<components::BackButton>())
        back->transitionTo = architecture::ScreenTable::find("MultiplayerMenu");
}

void Challenges::listInvitations(std::vector<ChallengePtr> list) {
    const auto owner = CurrentScreen::owner(*this);
    for (const auto& c : list) {
        // Null entries are skipped. A challenge without a row is still kept, so it alone is enough
        // to hold back "No results!".
        if (!c) continue;
        // Captures the owner by value and not this, so the check can still be called once the
        // screen is gone.
        c->listShown = [owner] { return owner.holds(); };
        challenges.push_back(c);
        if (c->profileBar) scroller->addChild(c->profileBar);
    }
    if (challenges.empty()) return showNoResults();
    if (noResults) {
        noResults->removeFromParent(true);
        noResults = nullptr;
    }
}

// Adds the label at most once, as wide as the list, and starts it at alpha 0 so that the tween can
// bring it in.
void Challenges::showNoResults() {
    if (noResults) return;
    noResults = tools::QuiboText::create(nullptr, {{"text", NO_RESULTS},
                                                   {"size", NO_RESULTS_SIZE},
                                                   {"color", 0x000000},
                                                   {"w", scroller->explicitWidth()},
                                                   {"h", NO_RESULTS_HEIGHT}});
    noResults->setAlpha(0);
    scroller->addChild(noResults);
    platform::animation::Juggler::main().tween(noResults, NO_RESULTS_FADE)->animate("alpha", 1);
}

} // namespace scenes
