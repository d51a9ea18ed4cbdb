#pragma once

namespace components {

// Connects the model's requests for widgets (`architecture::game::WidgetHooks`) to the widgets
// that answer them: the rank dialog built last, the message box of the current screen or the one
// built last, and an invitation's profile bar; and the Notifications setting to the notification
// checks. The game calls `install` once at start-up, before the first screen.
class ModelWidgets {
public:
    static void install();
};

} // namespace components
