/*
 * Walks the display tree from the touch processor's root and lists the text fields that can be
 * seen, then writes them out as lines. `view` picks the coordinate space and the screen's
 * rectangle in it, and `gather` narrows that rectangle by masks and clipping on its way down.
 * Boxes and clips are all in that one space, so they can be intersected directly.
 */
#include "launch/ScreenTexts.h"
#include "dravik/fullscreen/FullScreenExtension.h"
#include "dravik/fullscreen/Stage.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/input/TouchProcessor.h"
#include <cmath>
#include <fstream>
#include <sstream>

namespace launch {

namespace {

using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::Rectangle;

// The design surface's space, and the part of it the screen shows.
struct View {
    // Not owned: it has to stay alive for as long as the walk uses it.
    const DisplayObject* space = nullptr;
    Rectangle screen;
};

View view(const platform::display::Stage& root) {
    using dravik::fullscreen::FullScreenExtension;
    // The design stage's space applies only when the root is the engine's stage; any other root is
    // measured in its own coordinates.
    if (auto inner = FullScreenExtension::stage(); inner && FullScreenExtension::engineStage().get() == &root) {
        const double l = FullScreenExtension::screenLeft(), t = FullScreenExtension::screenTop();
        return {inner.get(),
                {l, t, FullScreenExtension::screenRight() - l, FullScreenExtension::screenBottom() - t}};
    }
    return {&root, {0, 0, root.stageWidth(), root.stageHeight()}};
}

bool shown(const DisplayObject& o) {
    return o.visible() && o.alpha() > 0 && o.scaleX() != 0 && o.scaleY() != 0 && !o.isMask();
}

// Gathers the readable texts under `o`; `clip` is what is left of the screen for it, in the
// design space.
void gather(DisplayObject& o, const View& v, Rectangle clip, std::vector<ScreenText>& out) {
    // Leaving here skips the whole subtree, which is how a hidden parent hides its children.
    if (!shown(o)) return;
    // `clip` is passed by value, so the narrowing reaches this object and its descendants but not
    // its siblings.
    if (const auto& mask = o.mask()) clip = clip.intersection(mask->getBounds(v.space));
    if (auto* sprite = dynamic_cast<platform::display::Sprite*>(&o); sprite && sprite->clipRect())
        clip = clip.intersection(o.getTransformationMatrix(v.space).transformRect(*sprite->clipRect()));
    if (clip.isEmpty()) return;
    if (auto* field = dynamic_cast<platform::display::TextField*>(&o)) {
        if (field->text().find_first_not_of(" \t\r\n") == std::string::npos) return;
        // Measures the laid-out text, not the field, so an oversized field does not count as
        // visible by its empty part. The clip only decides whether the text is listed; the box
        // stored is the uncut one.
        const Rectangle box = o.getTransformationMatrix(v.space).transformRect(field->textBounds());
        if (!box.intersection(clip).isEmpty()) out.push_back({box, field->text()});
        return;
    }
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&o)) {
        // A copy: reading the tree never changes it, but a child list is not held across calls.
        const auto children = container->children();
        for (const auto& c : children) gather(*c, v, clip, out);
    }
}

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Escaping backslashes keeps a typed "\n" distinct from a real line break. Carriage
        // returns are dropped, so "\r\n" becomes a single "\n".
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\\') out += "\\\\";
        else if (c != '\r') out += c;
    }
    return out;
}

} // namespace

std::vector<ScreenText> ScreenTexts::visible() {
    std::vector<ScreenText> out;
    const auto root = platform::input::TouchProcessor::get().root();
    if (!root) return out;
    const View v = view(*root);
    gather(*root, v, v.screen, out);
    return out;
}

std::string ScreenTexts::format(const std::vector<ScreenText>& texts) {
    std::ostringstream out;
    for (const auto& t : texts) {
        // Edges are rounded first and the size taken from them. A box from 10.4 to 20.2 gives 10
        // and 21, so width 11; rounding its width of 9.8 up to 10 would end at 20 and cut the
        // text.
        const long long l = std::llround(std::floor(t.box.x)), top = std::llround(std::floor(t.box.y));
        const long long r = std::llround(std::ceil(t.box.right())), b = std::llround(std::ceil(t.box.bottom()));
        out << l << ' ' << top << ' ' << (r - l) << ' ' << (b - top) << '\t' << escaped(t.text) << '\n';
    }
    return out.str();
}

bool ScreenTexts::write(const std::string& path, std::string* error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file << format(visible());
    // Closing flushes the buffer, so a write that fails only then still shows in the test below.
    if (file) file.close();
    if (!file) {
        if (error) *error = "could not write " + path;
        return false;
    }
    return true;
}

} // namespace launch
