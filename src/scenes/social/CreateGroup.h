#pragma once
#include "architecture/game/User.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/tools/Quick.h"
#include "platform/display/Button.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"
#include <memory>
#include <vector>

namespace controls {
class CategoryIcon;
class ProfileBar;
} // namespace controls

namespace scenes {

// The host's screen of a private game for up to 15 players: it creates the private room in the
// chosen category, lists the players who have joined it (re-read every 4 s, also while the
// friends screen is open above it to invite players), and starts the game for those present by
// closing the room and passing through a waiting room into the game. The class also keeps the
// stored list of players invited into the current private game.
class CreateGroup : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    static constexpr double POLL_SECONDS = 4;
    static constexpr int32_t SEATS = 15;
    static constexpr double LIST_GAP = 30, INSET = 25;

    struct State {
        // The player hosts the current private game. `host` sets it; leaving the private game or
        // reaching the menu again clears it.
        bool isHost = false;
    };
    static State& state();
    // Sets `isHost` and moves to this screen with no transition.
    static void host();
    // Appends an id to the stored "invites" ("12|40|7").
    static void saveInvite(int invitedUserID);
    // Stores the empty text under "invites".
    static void clearSavedInvites();

    void init() override;
    void ready() override;
    void script(platform::display::Event* event = nullptr) override;
    void dispose() override;

    // Refreshes the list from the current room and schedules the next poll.
    void updateRoom();
    // One poll: re-reads the room and refreshes the list from the reply.
    void repeatUpdateRoom();
    // Closes the room (when not full yet) and moves into the game through the waiting room.
    void create_click();

    platform::display::TextFieldPtr lblCurrentCategory, lblSelectedCategory;
    std::shared_ptr<controls::CategoryIcon> categoryIcon;
    platform::display::ButtonPtr btnInvite, create;
    platform::ui::ScrollContainerPtr scroller;
    std::shared_ptr<platform::display::Quad> line1, line2;
    // The rows shown, one per joined user: this screen's own, not the shared list of rows.
    std::vector<std::shared_ptr<controls::ProfileBar>> bars;
    bool started = false;
    std::shared_ptr<dravik::components::SpinnerRing> spinner;

    // Whether a poll is scheduled.
    bool polling() const { return nextPoll_ != 0; }
    static void reset();

private:
    // This screen is current, or kept behind the friends screen that is current.
    bool shownOrUnderFriends();
    void installBackHandler();
    void buildButtons();
    void buildCategory();
    void buildList();
    void joined();
    // CreatePrivateRoom as the host, asked again after a failure.
    void makeRoom();
    void fillFailed();
    void addRow(const architecture::game::UserPtr& user);
    void enableStart(bool enabled);
    void schedulePoll();
    void stopPolling();
    void openWaitingRoom();
    std::vector<platform::display::DisplayObjectPtr> controlsHiddenBySpinner() const;
    dravik::tools::Quick::CallHandle nextPoll_ = 0;
    bool joined_ = false;
};

} // namespace scenes
