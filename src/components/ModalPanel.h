#pragma once
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include <functional>
#include <memory>
#include <vector>

namespace components {

// The form the game's modal dialogs share: the visible screen dimmed to black at 0.75 opacity, a
// panel that slides up from the bottom edge to the middle in 0.75 s with a slight overshoot, a
// tap anywhere that closes it by sliding it back down in 0.65 s, and a close callback that is
// cleared before it runs and so runs once.
//
// The host is the dialog itself (placed at the visible screen's top left); the panel is one of its
// children. A new backdrop is made behind the panel for every showing and disposed of at the close.
// Tweens and timer calls hold the panel form alive; nothing refers back to a freed dialog.
class ModalPanel : public std::enable_shared_from_this<ModalPanel> {
public:
    using Callback = std::function<void()>;

    static std::shared_ptr<ModalPanel> create(const std::shared_ptr<platform::display::DisplayObjectContainer>& host,
                                              const std::shared_ptr<platform::display::DisplayObject>& panel);

    // The panel's y while it is shown: centred on the visible screen.
    double centerY() const;
    // Where it stands when hidden: at the visible screen's bottom edge.
    double bottomY() const;

    // Adds a new backdrop, at alpha 0, just behind the panel.
    void addBackdrop();
    // Fades the backdrops in over 0.75 s while the panel slides up to `centerY` and fades in
    // (back ease-out); `onArrived` runs when the slide ends.
    void slideIn(Callback onArrived = nullptr);
    // A one-shot tap on the whole dialog, backdrop and panel alike, that runs `onTap` (the
    // dialog's own close), or `hide` without one.
    void armTapToClose(Callback onTap = nullptr);
    // Plays "notifyDown" 0.2 s later (with `closeSound`) (by the timer utility, so it survives a change of screen),
    // fades the backdrops out over 0.75 s after 0.4 s and slides the panel down to the bottom
    // edge, fading it out, over 0.65 s (back ease-in, overshoot 0.95). Then `beforeClose` runs,
    // the dialog is hidden, the backdrops are disposed of and `onDestroy` runs once.
    void hide(Callback beforeClose = nullptr);

    // Run once after the dialog has closed; cleared before it runs.
    Callback onDestroy;
    // Whether the close plays "notifyDown" (the profile-transfer form closes silently).
    bool closeSound = true;

    const std::vector<std::shared_ptr<platform::display::Sprite>>& backdrops() const { return backdrops_; }
    bool closing() const { return closing_; }

private:
    ModalPanel() = default;
    void closed(const Callback& beforeClose);
    std::weak_ptr<platform::display::DisplayObjectContainer> host_;
    std::weak_ptr<platform::display::DisplayObject> panel_;
    std::vector<std::shared_ptr<platform::display::Sprite>> backdrops_;
    bool closing_ = false;
};

using ModalPanelPtr = std::shared_ptr<ModalPanel>;

} // namespace components
