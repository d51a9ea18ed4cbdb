#pragma once
#include "Catalog.h"

namespace artgen {

// The waiting room's mode circles.
std::vector<Picture> splashArt();

} // namespace artgen
