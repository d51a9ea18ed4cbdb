/*
 * Lays out three labels with buttons and routes each tap to toggleTo. No field records the
 * selection: the label colours are the state, read to detect a repeated tap and rewritten on a
 * change.
 */
#include "controls/Tabs.h"
#include "architecture/AudioMap.h"
#include "dravik/device/Screen.h"
#include "dravik/media/Audio.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "tools/Helper.h"
#include "tools/QuiboText.h"

namespace controls {

using dravik::device::Screen;
using dravik::tools::Make;
using dravik::tools::Quick;

std::shared_ptr<Tabs> Tabs::create(const Parent& parent, double y, double height, Props tab1, Props tab2,
                                   Props tab3) {
    auto tabs = std::make_shared<Tabs>();
    tabs->setY(y);
    const double w = Screen::width() / 3.0;
    std::array<Props*, 3> props{&tab1, &tab2, &tab3};
    // The buttons belong to the tabs, so a strong pointer in their handlers would form a cycle and
    // keep the tabs alive for good.
    std::weak_ptr<Tabs> weak = tabs;
    for (int i = 0; i < 3; ++i) {
        // With a visible width of 1080 starting at 0, the tabs begin at 0, 360 and 720.
        const double x = Screen::left() + i * w;
        tabs->labels_[i] = tools::QuiboText::create(
            tabs, {{"style", i == 0 ? "turq_medium" : "gray_medium"}, {"text", props[i]->text}, {"x", x}, {"w", w},
                   {"h", height}});
        tabs->buttons_[i] = Make::emptyButton(tabs, x, 0, w, height);
        tabs->actions_[i] = std::move(props[i]->onClick);
        // Tabs answer every tap for their whole life.
        Quick::click(
            tabs->buttons_[i],
            [weak, i] {
                if (auto t = weak.lock()) t->toggleTo(i + 1);
            },
            false);
    }
    if (parent) parent->addChild(tabs);
    return tabs;
}

void Tabs::setText(int tab, const std::string& text) { labels_[slot(tab)]->setText(text); }

// This blocks touches only; toggleTo called from code still selects a disabled tab.
void Tabs::enable(int tab, bool enabled) {
    labels_[slot(tab)]->setAlpha(enabled ? 1 : 0.3);
    buttons_[slot(tab)]->setTouchable(enabled);
}

void Tabs::toggleTo(int tab) {
    dravik::media::Audio::play(architecture::AudioMap::BUTTON_PRESS);
    const size_t chosen = slot(tab);
    if (labels_[chosen]->format().color == SELECTED) return;
    // Recoloured before the action runs, so the action already sees the new selection.
    for (size_t i = 0; i < 3; ++i) labels_[i]->setColor(i == chosen ? SELECTED : UNSELECTED);
    // The action may drop the last outside owner of the tabs; this share keeps them, and the
    // stored action itself, alive until it returns.
    auto keep = std::static_pointer_cast<Tabs>(shared_from_this());
    tools::Helper::Try(actions_[chosen]);
}

} // namespace controls
