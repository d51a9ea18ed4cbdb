/*
 * Packs pictures into pages and then writes a PNG and an XML description for each page. Placement
 * is finished for the whole list before a file is opened, so a picture that is too large leaves
 * nothing written, while a failed write can leave earlier pages on disk. The pictures are borrowed
 * by pointer and drawn only in the second stage, so they must stay alive for the whole call.
 */
#include "Atlas.h"
#include <algorithm>
#include <fstream>
#include <memory>

namespace artgen {

namespace {

// Upper limits only: a page is cut down to the area its pictures take.
constexpr int kPageWidth = 2048;
constexpr int kPageHeight = 2048;
constexpr int kGap = 4;

struct Placed {
    const Picture* picture;
    int x, y;
};

// Works character by character, so the ampersand of a replacement is not escaped again.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

} // namespace

bool writeAtlases(const std::vector<const Picture*>& pictures, const std::filesystem::path& folder,
                  const std::string& prefix, std::string& error) {
    std::vector<const Picture*> order = pictures;
    // Stable, so pictures of equal height keep the caller's order and the layout is repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [](const Picture* a, const Picture* b) { return a->height > b->height; });

    // Shelf packing: rows of pictures of falling height, a new page when a page is full.
    std::vector<std::vector<Placed>> pages(1);
    std::vector<int> pageHeights(1, 0);
    // The next free corner, and the height of the tallest picture in the current row.
    int x = kGap, y = kGap, shelf = 0;
    for (const Picture* p : order) {
        // A gap is kept on both sides, so 2040 pixels is the largest side that fits.
        if (p->width + 2 * kGap > kPageWidth || p->height + 2 * kGap > kPageHeight) {
            error = "picture too large for a page: " + p->name;
            return false;
        }
        if (x + p->width + kGap > kPageWidth) {
            x = kGap;
            // A row at y 4 with a 700 pixel picture puts the next row at 708.
            y += shelf + kGap;
            shelf = 0;
        }
        // Tested after the row change, since moving down a row is what can overrun the page.
        if (y + p->height + kGap > kPageHeight) {
            pages.emplace_back();
            pageHeights.push_back(0);
            x = kGap, y = kGap, shelf = 0;
        }
        pages.back().push_back({p, x, y});
        pageHeights.back() = std::max(pageHeights.back(), y + p->height + kGap);
        x += p->width + kGap;
        shelf = std::max(shelf, p->height);
    }

    for (size_t n = 0; n < pages.size(); ++n) {
        // Only an empty picture list gets here; no file is written and the call succeeds.
        if (pages[n].empty()) continue;
        const std::string base = prefix + "_" + std::to_string(n);
        int width = 0;
        for (auto& pl : pages[n]) width = std::max(width, pl.x + pl.picture->width + kGap);
        cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, pageHeights[n]);
        cairo_t* cr = cairo_create(page);
        std::ofstream xml(folder / (base + ".xml"));
        xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas imagePath=\"" << base << ".png\">\n";
        for (auto& pl : pages[n]) {
            Canvas canvas(pl.picture->width, pl.picture->height);
            pl.picture->draw(canvas);
            cairo_surface_flush(canvas.surface());
            cairo_set_source_surface(cr, canvas.surface(), pl.x, pl.y);
            cairo_paint(cr);
            xml << "  <SubTexture name=\"" << escape(pl.picture->name) << "\" x=\"" << pl.x << "\" y=\"" << pl.y
                << "\" width=\"" << pl.picture->width << "\" height=\"" << pl.picture->height << "\"/>\n";
        }
        xml << "</TextureAtlas>\n";
        cairo_destroy(cr);
        const auto png = (folder / (base + ".png")).string();
        const bool ok = cairo_surface_write_to_png(page, png.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(page);
        // Closing flushes the text, so the test below also sees a late write error.
        xml.close();
        if (!ok || xml.fail()) {
            error = "cannot write " + png;
            return false;
        }
    }
    return true;
}

} // namespace artgen
