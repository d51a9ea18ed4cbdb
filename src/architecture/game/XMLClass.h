#pragma once
#include "platform/display/Event.h"
#include "platform/xml/XMLNode.h"
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace architecture::game {

// Base of every model class: keeps the element it was built from (a whole reply or one row) and
// reads attributes by the envelope's rule. It is also an event source (listeners by event name).
class XMLClass : public platform::display::EventDispatcher {
public:
    using XMLNodePtr = std::shared_ptr<platform::xml::XMLNode>;

    explicit XMLClass(XMLNodePtr xml);
    ~XMLClass() override = default;

    // The attribute `name`: the element's own when it is not empty; otherwise that of its child
    // at `index` (document order, from 0; the empty text when the child lacks it); nothing when
    // there is no element, or no such child.
    static std::optional<std::string> getAttribute(const XMLNodePtr& xml, const std::string& name,
                                                   std::size_t index = 0);
    // A reply carries an error when its first `row` child has a non-empty `Error`.
    static bool isError(const XMLNodePtr& xml);
    // That error's text, or the empty text.
    static std::string getError(const XMLNodePtr& xml);

    // `getAttribute` on the kept element.
    std::optional<std::string> att(const std::string& name, std::size_t index = 0) const;

    // The element this object was built from; kept for the object's lifetime.
    XMLNodePtr xml;
};

} // namespace architecture::game
