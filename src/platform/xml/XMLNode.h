#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
} // namespace pugi

namespace platform::xml {

// One XML element. Handles are held by std::shared_ptr; every handle keeps the document it belongs
// to alive, so a child taken from a reply stays valid after the reply itself is dropped.
// Handles are light: asking twice for the same child gives two handles on the same element.
class XMLNode {
public:
    // Elements nested deeper than this (the root is at depth 1) make a text unreadable: nothing
    // this program reads nests more than a few levels, and a bound keeps every walk of a tree
    // safe from a hostile one.
    static constexpr std::size_t kMaxDepth = 256;

    // Parses one element. Comments, processing instructions and whitespace-only text between
    // elements are ignored; entity and character references are resolved. Returns null when the
    // text is not exactly one well-formed element (empty text included), when an element repeats
    // an attribute name, when it holds a NUL byte, or when elements nest deeper than `kMaxDepth`.
    static std::shared_ptr<XMLNode> parse(const std::string& text);
    // A new element with no attributes and no children.
    static std::shared_ptr<XMLNode> empty(const std::string& name = "");

    // The element's name ("" for a nameless element).
    std::string name() const;

    // The attribute's value, or nullopt when the element has no such attribute (which differs
    // from an attribute whose value is empty).
    std::optional<std::string> attribute(const std::string& name) const;
    bool hasAttribute(const std::string& name) const;
    // Every attribute, in document order.
    std::vector<std::pair<std::string, std::string>> attributes() const;

    // Element children in document order (text, comments and the like are not counted).
    std::vector<std::shared_ptr<XMLNode>> children() const;
    // At most the first `count` element children, in document order.
    std::vector<std::shared_ptr<XMLNode>> firstChildren(std::size_t count) const;
    // Element children with the given name, in document order.
    std::vector<std::shared_ptr<XMLNode>> children(const std::string& name) const;
    // Number of element children.
    std::size_t childCount() const;
    // The element child at `index` (document order, from 0), or null.
    std::shared_ptr<XMLNode> childAt(std::size_t index) const;
    // The first element child, or null.
    std::shared_ptr<XMLNode> firstChild() const;
    // The first element child with the given name, or null.
    std::shared_ptr<XMLNode> firstChild(const std::string& name) const;

    // The element's own text: its direct text and CDATA children joined, references resolved.
    std::string text() const;

    // The element printed as XML text (no declaration, no indentation).
    std::string toXMLString() const;
    // The same, with the values of the named attributes (on this element and below) printed as
    // empty: for debug output that must not show secrets.
    std::string toXMLString(const std::vector<std::string>& hideValuesOf) const;

    // Use `parse` or `empty`; public only for std::make_shared.
    XMLNode(std::shared_ptr<pugi::xml_document> doc, pugi::xml_node_struct* node);

private:
    std::shared_ptr<pugi::xml_document> doc_;
    pugi::xml_node_struct* node_;
};

using XMLNodePtr = std::shared_ptr<XMLNode>;

} // namespace platform::xml
