#pragma once
#include "Canvas.h"
#include <functional>
#include <string>
#include <vector>

namespace artgen {

// One picture of the game's packed art: its texture name, the sheet folder it ships in
// ("loading" pictures are needed by the first screen, before the rest is loaded), its size in
// pixels (the design units it is shown at) and how to draw it.
struct Picture {
    std::string name;
    std::string sheet;
    int width;
    int height;
    std::function<void(Canvas&)> draw;
};

// Every picture, in a stable order.
std::vector<Picture> catalog();

} // namespace artgen
