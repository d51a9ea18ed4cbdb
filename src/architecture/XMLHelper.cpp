#include "architecture/XMLHelper.h"

namespace architecture {

std::optional<std::string> XMLHelper::getError(const std::shared_ptr<platform::xml::XMLNode>& xml) {
    if (!xml) return std::nullopt;
    for (const auto& child : xml->children()) {
        auto error = child->attribute("Error");
        if (error && !error->empty()) return error;
    }
    return std::nullopt;
}

} // namespace architecture
