/*
 * Keeps its number solely as the text of the input field: value parses that text on each call and
 * setValue replaces it.
 */
#include "controls/NumberDongle.h"
#include "architecture/Fonts.h"
#include "dravik/tools/Make.h"
#include <charconv>

namespace controls {

ZV_CLASS_DEF(NumberDongle, "controls", dravik::components::Component)

using dravik::tools::Make;

namespace {
// The large renderers of the number fields, shared by all of them.
const platform::ui::TextEditorFactory& editorFactory() {
    // Built at the first call and kept, so later fields reuse the same factory.
    static const auto f = Make::textFactory(architecture::Fonts::SYSTEM(), 72, 0x000000, false, "center");
    return f;
}
const platform::ui::PromptFactory& promptFactory() {
    static const auto f = Make::promptFactory(architecture::Fonts::SYSTEM(), 72, 0x9E9EA2, false, false, "center");
    return f;
}
} // namespace

NumberDongle::NumberDongle(const std::string& captionText) {
    field = Make::textInput(nullptr, 0, 0, WIDTH, HEIGHT, editorFactory(), "0", promptFactory());
    field->setRestrict("0-9");
    field->setMaxChars(2);
    addChild(field);
    // The caption is wider than the field: (150 - 200) / 2 puts it at x -25, overhanging 25 on
    // both sides.
    caption = Make::text(nullptr, (WIDTH - CAPTION_WIDTH) / 2, HEIGHT, CAPTION_WIDTH, CAPTION_HEIGHT, captionText,
                         architecture::Fonts::SYSTEM(), 50, 0x000000, false, "center", "center");
    addChild(caption);
}

int32_t NumberDongle::value() const {
    const std::string& t = field->text();
    int32_t v = 0;
    // Without digits from_chars leaves v at 0 and throws nothing; "07" reads as 7.
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

void NumberDongle::setValue(int32_t v) { field->setText(v == 0 ? "" : std::to_string(v)); }

} // namespace controls
