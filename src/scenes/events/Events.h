/*
 * Declares a scene of three tabbed pages, each with its own sprite, build method, tab handler and
 * show method. The controls are held as shared pointers, which are null until something is
 * assigned. Events and failures reach the scene through private handlers that take an event, a
 * list of events or an error text.
 */
#pragma once
#include "architecture/game/ZVEvent.h"
#include "controls/BlueHeader.h"
#include "controls/NumberDongle.h"
#include "controls/QuiboButton.h"
#include "controls/QuiboInput.h"
#include "controls/Tabs.h"
#include "dravik/scene/GpuScene.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"
#include <array>
#include <memory>
#include <string>

namespace components {
// A forward declaration is enough for the shared pointer below. Code that creates the box or calls
// its methods has to include the full header.
class CustomError;
}

namespace scenes {

// Where the player joins an event by its code or leaves it (Join), creates one with a duration
// (Create), and joins again one entered before (History).
class Events : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    // These strings are built at program start. The order of such construction across source files
    // is not fixed, so another file's static initialiser must not read them.
    static const std::string FIRST_VISIT_HINT, FILL_ALL_FIELDS, NO_RESULTS, NO_ANSWER;
    static constexpr double TABS_HEIGHT = 150, LINE = 3, FADE = 0.5, HINT_DELAY = 1;
    static constexpr double FIELD_GAP = 200, LEAVE_ABOVE_BOTTOM = 100, CREATE_ABOVE_BOTTOM = 40;

    void init() override;

    std::shared_ptr<components::CustomError> message;
    std::shared_ptr<controls::BlueHeader> header;
    controls::TabsPtr tabs;
    platform::display::SpritePtr joinPage, createPage, historyPage;
    // Join page.
    platform::display::TextFieldPtr eventName;
    controls::QuiboInputPtr input;
    controls::QuiboButtonPtr submit;
    platform::display::TextFieldPtr leave;
    // Create page.
    controls::QuiboInputPtr eventCode, eventTitle, welcomeMessage;
    // The slots start as four null pointers and are read by position, so their order matters.
    std::array<std::shared_ptr<controls::NumberDongle>, 4> duration; // months, days, hours, minutes
    controls::QuiboButtonPtr submit2;
    // History page.
    platform::ui::ScrollContainerPtr pastEvents;

private:
    void joinClicked();
    void createClicked();
    void historyClicked();
    void submit_clicked();
    void leave_clicked();
    void onEvent(const architecture::game::ZVEventPtr& event);
    void createEvent();
    void onCreate(const architecture::game::ZVEventPtr& event);
    void onCreateError(const std::string& error);
    void populatePastEvents();
    void showJoin();
    void showCreate();
    void showHistory();

    void buildJoinPage();
    void buildCreatePage();
    void buildHistoryPage();
    void showPage(const platform::display::SpritePtr& page);
    void firstVisit();
    void onPastEvents(const std::vector<architecture::game::ZVEventPtr>& events);
    void onPastEventJoined(const architecture::game::ZVEventPtr& event);
    void showMessage(const std::string& text);
    double pageTop() const;
};

} // namespace scenes
