/*
 * Lays out the credits from the top down and the footer from the bottom up, then centres the two
 * legal links in the space between. `section` places a heading with its lines and hands back the
 * next free y, which chains the three sections together. Texts and links come from
 * `CreditsContent`. `init` has to run before `ready`, which attaches taps to the link fields that
 * `init` creates.
 */
#include "scenes/credits/Credits.h"
#include "controls/BlueHeader.h"
#include "dravik/device/Screen.h"
#include "dravik/device/System.h"
#include "dravik/network/Browser.h"
#include "dravik/tools/Quick.h"
#include "scenes/credits/CreditsContent.h"
#include "tools/QuiboText.h"

ZV_CLASS_DEF(scenes::Credits, "scenes", dravik::scene::GpuScene)

namespace scenes {

using credits::CreditsContent;
using dravik::device::Screen;
using dravik::tools::Quick;
using platform::display::TextFieldPtr;
using tools::QuiboText;

const std::string Credits::TITLE = "Credits";
const std::string Credits::TERMS_LABEL = "Terms and Conditions";
const std::string Credits::PRIVACY_LABEL = "Privacy Policy";

namespace {
// The footer is inset on both sides, which leaves it 1080 - 2 * 40 = 1000 units for its text.
constexpr double STAGE_WIDTH = 1080, FOOTER_INSET = 40;

// The height of one line of `style`, measured on a sample.
double lineHeight(const std::string& style, bool bold = false) {
    // The sample has no parent, so it is measured without being shown.
    auto sample = QuiboText::create(nullptr, {{"style", style}, {"bold", bold}, {"text", "Hg"}});
    return sample->height();
}
} // namespace

std::function<void()> Credits::navigate(const std::string& link) {
    // The link is copied into the handler, so a later change to the settings does not alter a
    // handler already made.
    return [link] { dravik::network::Browser::load(link); };
}

TextFieldPtr Credits::createName(const std::string& text, double y) {
    // Measured once and kept, since every credit line shares this style.
    if (nameHeight_ <= 0) nameHeight_ = lineHeight(QuiboText::BLUE_SMALL);
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    // One line high whatever the text, so an empty line keeps its place.
    return QuiboText::create(self, {{"style", QuiboText::BLUE_SMALL}, {"text", text}, {"x", 0}, {"y", y},
                                    {"w", STAGE_WIDTH}, {"h", nameHeight_}});
}

double Credits::section(const std::string& heading, const std::vector<std::string>& lines,
                        std::vector<TextFieldPtr>& fields, double y) {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    const double headingHeight = lineHeight(QuiboText::BLUE_MEDIUM, true);
    headings.push_back(QuiboText::create(self, {{"style", QuiboText::BLUE_MEDIUM}, {"bold", true}, {"text", heading},
                                                {"x", 0}, {"y", y}, {"w", STAGE_WIDTH}, {"h", headingHeight}}));
    y += LINE_STEP * headingHeight;
    for (const auto& line : lines) {
        fields.push_back(createName(line, y));
        // `createName` has set `nameHeight_` by now, even on the first line. With a height of 40
        // the lines start 44 apart.
        y += LINE_STEP * nameHeight_;
    }
    return y;
}

void Credits::init() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    controls::BlueHeader::create(self, TITLE);
    // Needed here because the gap below is worked out before the first name is created.
    if (nameHeight_ <= 0) nameHeight_ = lineHeight(QuiboText::BLUE_SMALL);

    const double gap = LINE_STEP * nameHeight_;
    double y = FIRST_LINE_Y;
    y = section("Management", CreditsContent::management(), management, y) + gap;
    y = section("Development", CreditsContent::development(), development, y) + gap;
    y = section("Audio", CreditsContent::audio(), audio, y);
    // `y` already includes the spacing after the last line, so the true end is taken from the last
    // field itself. An empty section falls back to `y`.
    const double lastLineEnd = audio.empty() ? y : audio.back()->y() + audio.back()->height();

    // The song's line opens its store page, once per visit.
    for (const auto& line : audio) {
        // Only the first line holding the word becomes the link. If none does, `songLine` stays
        // null and no tap is attached.
        if (line->text().find(CreditsContent::SONG_WORD) == std::string::npos) continue;
        songLine = line;
        Quick::click(line, navigate(dravik::device::System::isAndroid() ? CreditsContent::state().songLinkAndroid
                                                                        : CreditsContent::state().songLinkOther));
        break;
    }

    // The footer, ending just above the foot of the screen.
    footer = QuiboText::create(self, {{"style", QuiboText::BLUE_TINY},
                                      {"size", FOOTER_SIZE},
                                      {"text", CreditsContent::FOOTER_TERMS + "\n" + CreditsContent::FOOTER_LEGAL},
                                      {"x", FOOTER_INSET},
                                      {"w", STAGE_WIDTH - 2 * FOOTER_INSET}});
    // No height is given to the footer, so it can be placed only after its text has been laid out
    // and measured.
    footer->setY(Screen::bottom() - FOOTER_ABOVE_BOTTOM - footer->height());

    // The two links together, midway between the last credit line and the footer.
    auto link = [&](const std::string& text) {
        return QuiboText::create(self, {{"style", QuiboText::GREEN_MEDIUM}, {"text", text}, {"x", 0},
                                        {"w", STAGE_WIDTH}, {"h", lineHeight(QuiboText::GREEN_MEDIUM)}});
    };
    termsText = link(TERMS_LABEL);
    privacyText = link(PRIVACY_LABEL);
    const double block = termsText->height() + LINKS_GAP + privacyText->height();
    // With the credits ending at 1200, the footer at 1700 and links 60 high, the block is 135 high
    // and starts at 1450 - 67.5 = 1382.5. That leaves 182.5 free above and below it.
    const double top = (lastLineEnd + footer->y()) / 2 - block / 2;
    termsText->setY(top);
    privacyText->setY(top + termsText->height() + LINKS_GAP);
}

void Credits::ready() {
    // The legal links are read from the settings here, while the song's link was already read in
    // `init`.
    Quick::click(termsText, navigate(CreditsContent::state().termsLink));
    Quick::click(privacyText, navigate(CreditsContent::state().privacyLink));
}

} // namespace scenes
