#pragma once
#include "architecture/game/Challenge.h"
#include "controls/BlueHeader.h"
#include "dravik/scene/GpuScene.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"
#include <memory>
#include <string>
#include <vector>

namespace scenes {

// The invitations to private games that the player has received, one row per sender, each with
// accept and reject buttons. Accepting joins that game's room and opens its waiting room;
// rejecting removes the row. The list is loaded once, on entry.
class Challenges : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    static const std::string TITLE, NO_RESULTS;
    static constexpr double ROW_GAP = 25, LIST_BELOW_HEADER = 1.5;
    static constexpr double NO_RESULTS_SIZE = 48, NO_RESULTS_HEIGHT = 200, NO_RESULTS_FADE = 0.5;

    // Builds the header and the list and asks for the invitations.
    void init() override;
    // Back leads to the group menu.
    void ready() override;

    std::shared_ptr<controls::BlueHeader> titlebg;
    platform::ui::ScrollContainerPtr scroller;
    // "No results!", while the list is empty.
    platform::display::TextFieldPtr noResults;
    // The invitations shown: their rows act only while they live.
    std::vector<architecture::game::ChallengePtr> challenges;

private:
    void listInvitations(std::vector<architecture::game::ChallengePtr> list);
    void showNoResults();
};

} // namespace scenes
