/*
 * Draws contact sheets of the game's art and text styles and saves them as pictures. The first
 * test loads the assets, joins the generated skin names with those found in the packed atlases,
 * and lays them out 35 to a page; the second stacks a sample of each text style in two columns.
 * Both hand their finished stage to shoot, which renders it in the shared window, writes the file
 * and samples the pixels for variety.
 */
#include "ArtTestSupport.h"
#include "architecture/Skins.h"
#include "dravik/base/Assets.h"
#include "dravik/tools/Make.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/render/Window.h"
#include "tools/QuiboText.h"
#include <algorithm>
#include <cstdlib>
#include <set>

using architecture::Skins;
using dravik::base::Assets;
using dravik::tools::Make;
using platform::display::Stage;
using tools::QuiboText;

// Headless pictures of every generated skin and placeholder texture with its name, and of every
// text style, written as PNG files (into $ZV_ART_SHOTS when it is set, so that people can look at
// them). The checks here only make sure something readable was drawn.
namespace {

class Gallery : public arttest::ArtFixture {
protected:
    // The variable is read at each call, and its folder is made on demand. Without it the pictures
    // go to the fixture's temporary folder.
    std::string shotPath(const std::string& file) {
        if (const char* dir = std::getenv("ZV_ART_SHOTS")) {
            std::filesystem::create_directories(dir);
            return (std::filesystem::path(dir) / file).string();
        }
        return (shots.path() / file).string();
    }

    // Renders `stage` into a picture of the stage's own size and writes it.
    void shoot(Stage& stage, const std::string& file, double scale = 1) {
        auto& win = platform::render::Window::get();
        // The scale shrinks the window, not the stage: a 1080 by 1920 page at 0.75 becomes an 810
        // by 1440 picture.
        ASSERT_TRUE(win.open(int(stage.stageWidth() * scale), int(stage.stageHeight() * scale), true));
        win.render(stage);
        const std::string path = shotPath(file);
        ASSERT_TRUE(win.screenshot(path)) << path;
        EXPECT_GT(std::filesystem::file_size(path), 10000u) << path;
        // Not one flat colour: the page shows something.
        std::set<uint32_t> colours;
        // The shift drops the low byte, so pixels that differ in that byte alone count as one
        // colour. The uneven steps of 13 and 17 still give 63 by 85 samples on an 810 by 1440
        // page.
        for (int y = 0; y < win.height(); y += 17)
            for (int x = 0; x < win.width(); x += 13) colours.insert(win.pixel(x, y) >> 8);
        EXPECT_GT(colours.size(), 20u) << path;
        win.close();
    }

    // Belongs to the fixture so that the folder outlasts each call of shoot, which reads the
    // file's size after writing it.
    testsupport::TempDir shots;
};

// The packed placeholder art, from the atlases the game loaded.
std::vector<std::string> packedNames() {
    std::vector<std::string> names;
    auto store = Assets::store();
    // Atlases are numbered from 0 and the first number without one ends the search, so a gap in
    // the numbering would hide the sheets after it.
    for (const char* sheet : {"placeholder_loading_", "placeholder_rest_"})
        for (int n = 0;; ++n) {
            auto atlas = store->getTextureAtlas(sheet + std::to_string(n));
            if (!atlas) break;
            for (const auto& name : atlas->names()) names.push_back(name);
        }
    // Sorted over both sets, so a picture's place in the gallery does not depend on which atlas it
    // was packed into.
    std::sort(names.begin(), names.end());
    return names;
}

// Pictures drawn in white, shown on the game's blue.
bool onBlue(const std::string& n) {
    static const std::set<std::string> white = {
        "accept", "decline", "add", "back_button", "tutorial_arrow", "single_player_bttn_txt", "versus_bttn_txt",
        "multiplayer_bttn_txt", "all_time", "weekly", "nav_menu_dwnstate", "facebook_icon", "lightGrayCircle",
        "burgerButtonDown", "checkBoxBackground", "shadow_lrg"};
    // The numbered tutorial bars are matched by their common beginning instead of being listed.
    return white.count(n) || n.rfind("tutorial_bar_", 0) == 0;
}

// One page of cells, five across: each picture scaled to fit its cell, its name under it.
std::shared_ptr<Stage> page(const std::vector<std::string>& names, const std::string& title) {
    auto stage = Stage::create(1080, 1920, 0xEEF2F6);
    QuiboText::create(stage, {{"style", "turq_medium"}, {"x", 0}, {"y", 10}, {"w", 1080}, {"h", 80}, {"text", title},
                              {"bold", true}});
    // Five cells of 208 with gaps of 4 take 1056, so with the left margin of 20 a row ends at 1076
    // of 1080. Seven rows end at 1692 of 1920.
    const double cellW = 208, cellH = 224, left = 20, top = 100;
    for (size_t i = 0; i < names.size(); ++i) {
        // Index 7 falls in column 2 of row 1, which puts its corner at x 444 and y 328.
        const double x = left + (i % 5) * (cellW + 4), y = top + (i / 5) * (cellH + 4);
        // The background goes in before the picture and the texts because later children are drawn
        // on top.
        Make::quad(stage, x, y, cellW, cellH, onBlue(names[i]) ? 0x049FD9 : 0xFFFFFF);
        auto image = Make::image(stage, names[i]);
        if (image && image->texture()) {
            const double w = image->texture()->width(), h = image->texture()->height();
            // The picture may take 192 by 168, and the cap of 1 keeps small art at its own size. A
            // 402 by 402 picture gets 168 / 402, about 0.42, and is then centred 20 from the
            // cell's left edge and 8 from its top.
            const double s = std::min({1.0, (cellW - 16) / w, (cellH - 56) / h});
            image->setScale(s);
            image->setPosition(x + (cellW - w * s) / 2, y + 8 + (cellH - 56 - h * s) / 2);
        }
        auto t = image && image->texture() ? image->texture() : nullptr;
        // A name without a texture keeps its cell and is labelled "missing", so the gap can be
        // seen on the sheet.
        const std::string size = t ? std::to_string(int(t->width())) + " x " + std::to_string(int(t->height())) : "missing";
        const uint32_t ink = onBlue(names[i]) ? 0xFFFFFF : 0x2B5592;
        // Long names get smaller type to stay on one line: categoryOutlineIncorrect has 24 letters
        // and is set at 15, categoryOutlineCorrect has 22 and stays at 19.
        QuiboText::create(stage, {{"x", x + 2}, {"y", y + cellH - 48}, {"w", cellW - 4}, {"h", 26},
                                  {"size", names[i].size() > 22 ? 15 : 19},
                                  {"color", int(ink)}, {"text", names[i]}, {"bold", true}});
        QuiboText::create(stage, {{"x", x + 2}, {"y", y + cellH - 24}, {"w", cellW - 4}, {"h", 22}, {"size", 16},
                                  {"color", int(ink)}, {"text", size}});
    }
    return stage;
}

} // namespace

TEST_F(Gallery, EveryGeneratedSkinAndPlaceholderTextureWithItsName) {
    loadGameAssets();
    std::vector<std::string> all = Skins::generatedNames();
    for (const auto& n : packedNames()) all.push_back(n);
    const size_t perPage = 35;
    // The last page takes what is left, and the title rounds the page count up: 36 names make two
    // pages, the second with one cell.
    for (size_t p = 0; p * perPage < all.size(); ++p) {
        std::vector<std::string> names(all.begin() + long(p * perPage),
                                       all.begin() + long(std::min(all.size(), (p + 1) * perPage)));
        auto stage = page(names, "Art " + std::to_string(p + 1) + " of " +
                                     std::to_string((all.size() + perPage - 1) / perPage));
        shoot(*stage, "gallery_" + std::to_string(p + 1) + ".png", 0.75);
    }
}

TEST_F(Gallery, EveryTextStyle) {
    const auto& styles = QuiboText::styles();
    // Two columns of bands, each as high as its text needs; white text on the game's blue.
    auto bandHeight = [](const std::string& s) {
        // The probe has no parent and serves only to read the size its style sets; size 50 gives a
        // band of 78.
        auto probe = QuiboText::create(nullptr, {{"style", s}});
        return probe->format().size * 1.4 + 8;
    };
    // Rounded up, so with an odd count the first column holds the extra style: seven split into
    // four and three.
    const size_t half = (styles.size() + 1) / 2;
    double height = 0;
    // The stage needs its height when it is created, so the bands are measured first. This walk
    // must use the same start, heights and gaps as the drawing loop below, or the last bands would
    // run off the stage.
    for (int col = 0; col < 2; ++col) {
        double y = 20;
        for (size_t i = col * half; i < std::min(styles.size(), (col + 1) * half); ++i) y += bandHeight(styles[i]) + 6;
        // The last gap of 6 plus 14 leaves a bottom margin of 20, equal to the top one.
        height = std::max(height, y + 14);
    }
    auto stage = Stage::create(2160, height, 0xEEF2F6);
    for (int col = 0; col < 2; ++col) {
        double y = 20;
        for (size_t i = col * half; i < std::min(styles.size(), (col + 1) * half); ++i) {
            const std::string& s = styles[i];
            const double h = bandHeight(s);
            const bool white = s.find("white") != std::string::npos;
            // Columns lie 1070 apart: the bands span 20 to 1070 and 1090 to 2140 on a stage 2160
            // wide.
            Make::quad(stage, 20 + col * 1070, y, 1050, h, white ? 0x049FD9 : 0xFFFFFF);
            QuiboText::create(stage, {{"style", s}, {"x", 40 + col * 1070}, {"y", y}, {"w", 1010}, {"h", h}, {"text", s}});
            y += h + 6;
        }
    }
    shoot(*stage, "text_styles.png", 0.5);
}
