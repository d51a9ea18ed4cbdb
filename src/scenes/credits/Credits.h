#pragma once
#include "dravik/scene/GpuScene.h"
#include "platform/display/TextField.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scenes {

// The people who made the game, the song it plays (its line opens the song's store page) and the
// firm's terms and privacy pages. Each link answers one tap per visit.
class Credits : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    static const std::string TITLE, TERMS_LABEL, PRIVACY_LABEL;
    static constexpr double FIRST_LINE_Y = 290, LINE_STEP = 1.1, FOOTER_SIZE = 27, FOOTER_ABOVE_BOTTOM = 15,
                            LINKS_GAP = 15;

    void init() override;
    void ready() override;
    void terminate() override {}

    // A centred line of `text` in "blue_small" across the stage at `y`, one line high.
    platform::display::TextFieldPtr createName(const std::string& text, double y);

    // Parts, for tests and tools.
    std::vector<platform::display::TextFieldPtr> management, development, audio;
    std::vector<platform::display::TextFieldPtr> headings;
    platform::display::TextFieldPtr songLine, footer, termsText, privacyText;

private:
    // The tap handler that opens `link`.
    static std::function<void()> navigate(const std::string& link);
    // Puts a section's heading and lines from `y` on; returns where the next line starts.
    double section(const std::string& heading, const std::vector<std::string>& lines,
                   std::vector<platform::display::TextFieldPtr>& fields, double y);
    double nameHeight_ = 0;
};

} // namespace scenes
