/*
 * Gathers stateless helpers for pivots, visibility, text fades, a sound-playing button, guarded
 * calls and number formatting. The pivot helpers for lists share one loop, and number formatting
 * takes its separator and group sizes from the user's locale at each call. Missing display objects
 * are skipped rather than treated as errors.
 */
#include "tools/Helper.h"
#include "architecture/AudioMap.h"
#include "architecture/Fonts.h"
#include "architecture/XMLHelper.h"
#include "dravik/media/Audio.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Log.h"
#include <climits>
#include <cstdio>
#include <cmath>
#include <exception>
#include <langinfo.h>
#include <locale.h>

namespace tools {

using dravik::tools::Quick;

namespace {

// Only the first entry decides: a null there rejects the whole list, while nulls further on are
// passed over one by one in `pivotEach`.
bool isList(const Helper::List& elements) { return !elements.empty() && elements.front() != nullptr; }

void pivotEach(const Helper::List& elements, double px, double py) {
    if (!isList(elements)) return;
    for (const auto& e : elements)
        if (e) Quick::pivot(e, px, py, false);
}

// The grouping of the user's locale (from LC_ALL, LC_NUMERIC or LANG): the separator and the
// group sizes, from the right ("\3" groups in threes, the last size repeating).
void localeGrouping(std::string& separator, std::string& grouping) {
    separator.clear();
    grouping.clear();
    // Opens a separate locale object from the environment, so the program's own locale setting
    // stays as it is. The strings are copied out before `freelocale`, since the pointers belong to
    // that object.
    locale_t loc = newlocale(LC_NUMERIC_MASK, "", locale_t(0));
    if (loc) {
        if (const char* s = nl_langinfo_l(THOUSEP, loc)) separator = s;
        if (const char* g = nl_langinfo_l(GROUPING, loc)) grouping = g;
        freelocale(loc);
    }
    // Both parts are replaced together, so a separator from the locale is never paired with the
    // fallback group size. CHAR_MAX as the first size means that the locale does no grouping.
    if (separator.empty() || grouping.empty() || grouping[0] <= 0 || grouping[0] == CHAR_MAX) {
        separator = ",";
        grouping = "\3";
    }
}

} // namespace

void Helper::center(const Object& element, double x, double y) {
    if (!element) return;
    Quick::pivot(element, 0.5, 0.5, false);
    // Since -1 means "leave this axis alone", an element cannot be moved to exactly -1 with this
    // call.
    if (x != -1) element->setX(x);
    if (y != -1) element->setY(y);
}

void Helper::center(const List& elements, double, double) { pivotEach(elements, 0.5, 0.5); }

void Helper::centerX(const Object& element) {
    if (element) Quick::pivot(element, 0.5, 0, false);
}

void Helper::centerX(const List& elements) { pivotEach(elements, 0.5, 0); }

void Helper::centerY(const Object& element) {
    if (element) Quick::pivot(element, 0, 0.5, false);
}

void Helper::centerY(const List& elements) { pivotEach(elements, 0, 0.5); }

bool Helper::xmlHasError(const std::shared_ptr<platform::xml::XMLNode>& xml) {
    return architecture::XMLHelper::hasError(xml, architecture::ErrorScope::Own);
}

platform::display::ButtonPtr Helper::GreenButton(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
                                                 const std::string& text, double x, double y,
                                                 std::function<void()> onClick) {
    auto button = dravik::tools::Make::button(parent, x, y, "greenPillButton", "", "", text,
                                              architecture::Fonts::SYSTEM(), 50, 0xFFFFFF);
    // Without a callback no click handler is attached, so such a button is silent too.
    if (onClick) {
        Quick::click(
            button,
            [onClick] {
                dravik::media::Audio::play(architecture::AudioMap::BUTTON_PRESS);
                onClick();
            },
            false);
    }
    return button;
}

void Helper::Try(const std::function<void()>& func) {
    if (!func) return;
    try {
        func();
    } catch (const std::exception& e) {
        platform::core::Log::debugLine(std::string("Error caught and ignored: ") + e.what());
    } catch (...) {
        platform::core::Log::debugLine("Error caught and ignored (not an exception object)");
    }
}

std::string Helper::formatNumber(double num) {
    // Infinities give "0" as well, which keeps them away from the conversion to an integer below.
    if (!std::isfinite(num)) return "0";
    const double rounded = std::round(num);
    // The sign is taken after rounding, so -0.4 becomes "0" and not "-0".
    const bool negative = rounded < 0;
    std::string digits;
    // The limit lies just under the largest `long long`, beyond which the cast would be undefined.
    // Larger values are printed as text instead; the largest double has 309 digits, so the buffer
    // holds it.
    if (std::abs(rounded) < 9.2e18) {
        digits = std::to_string(static_cast<long long>(std::abs(rounded)));
    } else {
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", std::abs(rounded));
        digits = buf;
    }
    std::string separator, grouping;
    localeGrouping(separator, grouping);

    // Groups from the right: each size of `grouping` in turn, the last one repeating.
    std::vector<std::string> groups;
    size_t end = digits.size();
    size_t g = 0;
    // Cuts groups off the right-hand end: 1234567 in threes gives "567", "234" and "1". With sizes
    // 3 then 2, the 2 repeats, and 12345678 ends up as 1,23,45,678.
    while (end > 0) {
        const int size = grouping[std::min(g, grouping.size() - 1)];
        // A size that asks for no further grouping takes all the remaining digits as one group;
        // without the break, a size of 0 would never move `end`.
        if (size <= 0 || size == CHAR_MAX) {
            groups.push_back(digits.substr(0, end));
            break;
        }
        const size_t start = end > size_t(size) ? end - size_t(size) : 0;
        groups.push_back(digits.substr(start, end - start));
        end = start;
        ++g;
    }
    std::string out = negative ? "-" : "";
    // The groups were collected from the right, so they are joined backwards, with no separator
    // after the last.
    for (size_t i = groups.size(); i-- > 0;) {
        out += groups[i];
        if (i > 0) out += separator;
    }
    return out;
}

void Helper::updateTextField(const platform::display::TextFieldPtr& field, const std::string& text) {
    if (!field || field->text() == text) return;
    auto& juggler = platform::animation::Juggler::main();
    // The callback holds the field weakly, so a field destroyed during the fade is neither kept
    // alive nor touched. Until the first fade ends, the field still reports its old text.
    std::weak_ptr<platform::display::TextField> weak = field;
    juggler.tween(field, 0.25)->animate("alpha", 0).onComplete([weak, text] {
        auto f = weak.lock();
        if (!f) return;
        f->setText(text);
        platform::animation::Juggler::main().tween(f, 0.25)->animate("alpha", 1);
    });
}

void Helper::hide(const List& elements) {
    for (const auto& e : elements)
        if (e) e->setVisible(false);
}

void Helper::show(const List& elements) {
    for (const auto& e : elements)
        if (e) e->setVisible(true);
}

void Helper::toggleVisibility(const List& elements) {
    for (const auto& e : elements)
        if (e) e->setVisible(!e->visible());
}

void Helper::showArea(const Object& object) {
    if (!object) return;
    auto parent = object->parentShared();
    if (!parent) return;
    // The bounds are taken in the parent's coordinates because the rectangle becomes the object's
    // sibling. Inserting it at the object's own index puts it directly beneath; each call adds
    // another rectangle.
    const auto bounds = object->getBounds(parent.get());
    auto area = dravik::tools::Make::quad(nullptr, bounds.x, bounds.y, bounds.width, bounds.height, 0x000000, 0.15);
    parent->addChildAt(area, parent->getChildIndex(object.get()));
}

} // namespace tools
