#pragma once
#include "Catalog.h"
#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

// Packs pictures into atlas pages (PNG) with their descriptions (TextureAtlas XML) in `folder`,
// the pages named `<prefix>_<n>`. Pictures are drawn at their own size, 4 transparent pixels
// apart so that a filtered edge never picks up a neighbour. Returns false when a file cannot be
// written.
bool writeAtlases(const std::vector<const Picture*>& pictures, const std::filesystem::path& folder,
                  const std::string& prefix, std::string& error);

} // namespace artgen
