/*
 * Finds the first non-empty `Error` attribute in the part of a reply that the scope selects.
 */
#include "architecture/XMLHelper.h"

namespace architecture {

namespace {
std::optional<std::string> ownError(const platform::xml::XMLNode& element) {
    auto error = element.attribute("Error");
    if (error && !error->empty()) return error;
    return std::nullopt;
}
} // namespace

std::optional<std::string> XMLHelper::error(const std::shared_ptr<platform::xml::XMLNode>& xml, ErrorScope scope) {
    if (!xml) return std::nullopt;
    if (scope == ErrorScope::Own || scope == ErrorScope::OwnOrAnyRow) {
        if (auto own = ownError(*xml)) return own;
        if (scope == ErrorScope::Own) return std::nullopt;
    }
    if (scope == ErrorScope::FirstRow) {
        auto row = xml->firstChild("row");
        return row ? ownError(*row) : std::nullopt;
    }
    // `AnyRow` comes straight here, `OwnOrAnyRow` only after the element's own error came up
    // empty. Only direct children are looked at, so an error nested deeper is not found.
    for (const auto& child : xml->children()) {
        if (auto found = ownError(*child)) return found;
    }
    return std::nullopt;
}

} // namespace architecture
