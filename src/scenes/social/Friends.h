#pragma once
#include "architecture/game/User.h"
#include "controls/ProfileBarType.h"
#include "controls/QuiboInput.h"
#include "controls/Tabs.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/scene/GpuScene.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/xml/XMLNode.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scenes {

// People around the player in three tabs: "Friends" (friends, then the requests received, then
// those sent), "Recent" (recent opponents) and "Search" (a user search by name). In normal mode
// the rows offer friend actions; in invite mode, opened from the private-game host's screen, every
// row invites its player into the current room.
class Friends : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    static constexpr double TAB_HEIGHT = 150, ROW_GAP = 75, LIST_MARGIN = 10, SEARCH_GAP = 100;

    struct State {
        // Invite mode; it outlives the screen and ends when the player leaves the friends screen,
        // other than for a player's profile.
        bool inviteModeEnabled = false;
    };
    static State& state();
    // Sets invite mode and moves to this screen with no transition, keeping the current screen
    // (the host's) alive behind it.
    static void inviteMode();

    void init() override;
    void ready() override;
    void script(platform::display::Event* event = nullptr) override;
    void terminate() override;

    void loadFriends();
    void loadRecent();
    void loadSearch();
    // Sends the search with the input's text as it is.
    void search_click();

    controls::TabsPtr tabs;
    std::shared_ptr<controls::QuiboInput> txtSearch;
    platform::display::ButtonPtr btnSearch;
    platform::ui::ScrollContainerPtr scroller;
    platform::display::TextFieldPtr noResults;
    std::shared_ptr<dravik::components::SpinnerRing> spinner;

    static void reset();

private:
    using XMLNodePtr = platform::xml::XMLNodePtr;
    using Users = std::vector<architecture::game::UserPtr>;
    void installBackHandler();
    // Starts a request of the list: the spinner turns, the list hides; a reply of an earlier
    // request is dropped. Returns the request's number.
    uint32_t beginLoad();
    // The handler of a reply to request `load`, sent owned by this screen: runs `apply` while the
    // request is still the latest.
    template <class Reply>
    std::function<void(Reply)> whenLatest(uint32_t load, void (Friends::*apply)(Reply));
    void onFriends(XMLNodePtr reply);
    void onRecent(XMLNodePtr reply);
    void onSearch(Users users);
    void showList();
    void showSearch(bool shown);
    void placeList(double top);
    void addRows(const Users& users, controls::ProfileBarType type);
    void fadeListIn();
    void showNoResults();
    void removeNoResults();
    const dravik::base::ClassInfo* cameFrom_ = nullptr;
    uint32_t load_ = 0;
    double tabsBottom_ = 0;
};

} // namespace scenes
