/*
 * Lets a test replace single calls that the model makes to its widgets, while the others keep the
 * behaviour of `Base`. A test calls `install`, keeps the returned pointer and fills the functions
 * in `on`; each override looks at its own function when called and otherwise forwards the same
 * arguments to `Base`. Because the check is made on every call, a function can be set or emptied
 * in the middle of a test.
 */
#pragma once
#include "architecture/game/Widgets.h"
#include <functional>
#include <memory>

namespace testsupport {

// A test's answers to the model's calls up to the widgets: each call a test sets in `on` runs
// instead; one it leaves empty answers as the base does (the installed game's widgets when
// `Base` is one, nothing there for the plain interface). `install` makes a fresh one the widgets
// the model talks to; a reset takes it away again.
template <class Base = architecture::game::Widgets>
class StubWidgetsOf : public Base {
public:
    using W = architecture::game::Widgets;
    // All of these start empty, so a freshly installed stub behaves exactly like `Base`. A
    // function must not reassign its own slot while it runs, since that would destroy the code
    // being executed.
    struct Calls {
        std::function<bool(const std::string&, const std::string&, W::Action, W::Action)> showInCurrentScreen;
        std::function<void(const std::string&)> showInLatestBox;
        std::function<void()> showRankDialog;
        std::function<W::DisplayObjectPtr(const W::UserPtr&, W::Action, W::Action)> makeChallengeBar;
        std::function<void(const W::DisplayObjectPtr&)> killChallengeBar;
        std::function<void(const W::DisplayObjectPtr&)> challengeFailed;
        std::function<W::PlayerListAdder(const std::shared_ptr<dravik::scene::GpuScene>&)> playerListOf;
        std::function<W::UserPtr()> versusOpponent;
        std::function<W::DisplayObjectPtr(const W::ContainerPtr&, int, int, double, bool)> makePerformanceBar;
        std::function<void()> refreshPowerups;
        std::function<void(int)> saveInvite;
        std::function<void(bool)> setDeclineRematchOnExit;
        std::function<void()> openMenu;
    } on;

    // The installed object and the returned one are the same, so changes to `on` through the
    // pointer take effect at once. A second call starts again with empty functions.
    static std::shared_ptr<StubWidgetsOf> install() {
        auto w = std::make_shared<StubWidgetsOf>();
        architecture::game::installWidgets(w);
        return w;
    }

    bool showInCurrentScreen(const std::string& text, const std::string& target, W::Action onClose,
                             W::Action onView) override {
        // Moving the actions in both branches is sound because this return keeps the second move
        // from being reached.
        if (on.showInCurrentScreen) return on.showInCurrentScreen(text, target, std::move(onClose), std::move(onView));
        // The explicit `Base::` makes this a non-virtual call; without it the override would call
        // itself without end.
        return Base::showInCurrentScreen(text, target, std::move(onClose), std::move(onView));
    }
    void showInLatestBox(const std::string& text) override {
        // Returning the void call ends the method here, so `Base` does not show the text as well.
        if (on.showInLatestBox) return on.showInLatestBox(text);
        Base::showInLatestBox(text);
    }
    void showRankDialog() override {
        if (on.showRankDialog) return on.showRankDialog();
        Base::showRankDialog();
    }
    W::DisplayObjectPtr makeChallengeBar(const W::UserPtr& sender, W::Action accept, W::Action reject) override {
        if (on.makeChallengeBar) return on.makeChallengeBar(sender, std::move(accept), std::move(reject));
        return Base::makeChallengeBar(sender, std::move(accept), std::move(reject));
    }
    void killChallengeBar(const W::DisplayObjectPtr& bar) override {
        if (on.killChallengeBar) return on.killChallengeBar(bar);
        Base::killChallengeBar(bar);
    }
    void challengeFailed(const W::DisplayObjectPtr& bar) override {
        if (on.challengeFailed) return on.challengeFailed(bar);
        Base::challengeFailed(bar);
    }
    W::PlayerListAdder playerListOf(const std::shared_ptr<dravik::scene::GpuScene>& screen) override {
        if (on.playerListOf) return on.playerListOf(screen);
        return Base::playerListOf(screen);
    }
    W::UserPtr versusOpponent() override {
        // Whatever the function returns is the answer, null included; a null opponent does not
        // fall through to `Base`.
        if (on.versusOpponent) return on.versusOpponent();
        return Base::versusOpponent();
    }
    W::DisplayObjectPtr makePerformanceBar(const W::ContainerPtr& parent, int categoryID, int percent, double scaleY,
                                           bool versus) override {
        if (on.makePerformanceBar) return on.makePerformanceBar(parent, categoryID, percent, scaleY, versus);
        return Base::makePerformanceBar(parent, categoryID, percent, scaleY, versus);
    }
    void refreshPowerups() override {
        if (on.refreshPowerups) return on.refreshPowerups();
        Base::refreshPowerups();
    }
    void saveInvite(int userid) override {
        if (on.saveInvite) return on.saveInvite(userid);
        Base::saveInvite(userid);
    }
    void setDeclineRematchOnExit(bool value) override {
        // The test is whether a function is set, not what `value` is, so false reaches it too.
        if (on.setDeclineRematchOnExit) return on.setDeclineRematchOnExit(value);
        Base::setDeclineRematchOnExit(value);
    }
    void openMenu() override {
        if (on.openMenu) return on.openMenu();
        Base::openMenu();
    }
};

using StubWidgets = StubWidgetsOf<>;

} // namespace testsupport
