/*
 * Reads attributes from a kept element with a fallback to one child, so the same code serves a
 * whole reply and a single row.
 */
#include "architecture/game/XMLClass.h"
#include "architecture/XMLHelper.h"

namespace architecture::game {

XMLClass::XMLClass(XMLNodePtr element) : xml(std::move(element)) {}

std::optional<std::string> XMLClass::getAttribute(const XMLNodePtr& xml, const std::string& name,
                                                  std::size_t index) {
    if (!xml) return std::nullopt;
    std::string own = xml->attribute(name).value_or("");
    // An empty own value counts as missing: with `ID=""` on the element and `ID="7"` on its first
    // child, index 0 gives "7".
    if (!own.empty()) return own;
    if (auto child = xml->childAt(index)) return child->attribute(name).value_or("");
    return std::nullopt;
}

// An error in a later row goes unnoticed here.
bool XMLClass::isError(const XMLNodePtr& xml) { return XMLHelper::hasError(xml, ErrorScope::FirstRow); }

std::string XMLClass::getError(const XMLNodePtr& xml) {
    return XMLHelper::error(xml, ErrorScope::FirstRow).value_or("");
}

std::optional<std::string> XMLClass::att(const std::string& name, std::size_t index) const {
    return getAttribute(xml, name, index);
}

} // namespace architecture::game
