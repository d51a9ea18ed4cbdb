// Writes the game's placeholder art and sounds into a res folder:
//   res/sheets/loading, res/sheets/rest   atlases of the packed art (PNG + TextureAtlas XML)
//   res/audio/loading, res/audio/rest     sound effects and songs (WAV)
//   res/parts                             the folder of the layout bundle (left as it is)
// Usage: zv-artgen RES_FOLDER
#include "Atlas.h"
#include "Catalog.h"
#include "Tones.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zv-artgen RES_FOLDER\n");
        return 2;
    }
    const fs::path res = argv[1];
    std::error_code ec;
    // Earlier runs' pages and sounds go, so that nothing stale is loaded.
    for (const char* dir : {"sheets/loading", "sheets/rest", "audio/loading", "audio/rest"}) {
        fs::remove_all(res / dir, ec);
        fs::create_directories(res / dir, ec);
        if (ec) {
            std::fprintf(stderr, "zv-artgen: cannot make %s: %s\n", (res / dir).c_str(), ec.message().c_str());
            return 1;
        }
    }
    fs::create_directories(res / "parts", ec);

    const auto pictures = artgen::catalog();
    std::set<std::string> names;
    for (const auto& p : pictures)
        if (!names.insert(p.name).second) {
            std::fprintf(stderr, "zv-artgen: picture named twice: %s\n", p.name.c_str());
            return 1;
        }
    for (const char* sheet : {"loading", "rest"}) {
        std::vector<const artgen::Picture*> list;
        for (const auto& p : pictures)
            if (p.sheet == sheet) list.push_back(&p);
        std::string error;
        if (!artgen::writeAtlases(list, res / "sheets" / sheet, std::string("placeholder_") + sheet, error)) {
            std::fprintf(stderr, "zv-artgen: %s\n", error.c_str());
            return 1;
        }
    }

    for (const auto& t : artgen::tones()) {
        const fs::path file = res / "audio" / t.folder / (t.name + ".wav");
        if (!artgen::writeWav(t, file)) {
            std::fprintf(stderr, "zv-artgen: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
