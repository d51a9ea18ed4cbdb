/*
 * Parses text into a pugixml document and hands out handles on its elements. A text must pass the
 * NUL checks, the parser, a scan of the top level and a walk over the whole tree before a handle
 * is made. Each handle pairs a raw node pointer with a shared pointer to the document that owns
 * the node. The reading methods wrap that pointer again through nodeOf, and those that return or
 * count children skip whatever is not an element.
 */
#include "platform/xml/XMLNode.h"
#include <algorithm>
#include <cctype>
#include <pugixml.hpp>
#include <sstream>
#include <string_view>

namespace platform::xml {

namespace {

// A null pointer counts as blank, as does an empty string.
bool isWhitespace(const char* s) {
    for (; s && *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') return false;
    return true;
}

// Whether the text holds a character reference to NUL (`&#0;`, `&#x00;`, ...) outside comments and
// CDATA sections. NUL is no XML character, so such a document is not well-formed; the parser would
// otherwise decode it into a string terminator and cut the value short.
bool refersToNul(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 4, "<!--") == 0 || text.compare(i, 9, "<![CDATA[") == 0) {
            // Both openings begin with "<!", so the third character tells them apart: "-" for a
            // comment, "[" for CDATA.
            const bool comment = text[i + 2] == '-';
            const std::size_t end = text.find(comment ? "-->" : "]]>", i);
            if (end == std::string_view::npos) return false; // unterminated: the parser refuses it
            // Lands on the closing ">", and the loop's own increment then steps past it.
            i = end + 2;
            continue;
        }
        if (text.compare(i, 2, "&#") != 0) continue;
        std::size_t j = i + 2;
        const bool hex = j < text.size() && text[j] == 'x';
        if (hex) ++j;
        const std::size_t digits = j;
        bool allZero = true;
        while (j < text.size() && (hex ? std::isxdigit(static_cast<unsigned char>(text[j]))
                                       : std::isdigit(static_cast<unsigned char>(text[j])))) {
            if (text[j] != '0') allZero = false;
            ++j;
        }
        // Needs at least one digit, zeros alone and the closing semicolon. For `&#x00;` the scan
        // passes two zeros and stops at ";", so it matches; in `&#10;` the 1 clears allZero.
        if (j > digits && allZero && j < text.size() && text[j] == ';') return true;
    }
    return false;
}

pugi::xml_node nodeOf(pugi::xml_node_struct* n) { return pugi::xml_node(n); }

// Visits every element of the tree under `root` (itself included) in document order with its
// depth (the root at 1), without recursion. Stops, returning false, as soon as `visit` does.
template <typename Visit>
bool walkElements(pugi::xml_node root, Visit&& visit) {
    pugi::xml_node n = root;
    std::size_t depth = 1;
    for (;;) {
        // Text and other nodes are stepped over without a call to visit.
        if (n.type() == pugi::node_element && !visit(n, depth)) return false;
        if (pugi::xml_node c = n.first_child()) {
            n = c;
            ++depth;
            continue;
        }
        // Climbs to the nearest node that still has a sibling. In `<a><b/><c/></a>`, b moves on to
        // c at depth 2, then c climbs to a and the walk ends. Testing for the root first keeps the
        // walk from running on into the root's own siblings.
        while (n != root && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        if (n == root) return true;
        n = n.next_sibling();
    }
}

// pugixml itself accepts a repeated attribute, so the check is made here. Sorting puts equal names
// side by side, where adjacent_find sees them. The views point into the document's own strings, so
// the document must not change while they are in use.
bool repeatsAnAttribute(pugi::xml_node n) {
    std::vector<std::string_view> names;
    for (auto a : n.attributes()) names.emplace_back(a.name());
    if (names.size() < 2) return false;
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) != names.end();
}

// Overwrites the values in the tree it is given, so callers must pass a copy and not a tree that
// handles share.
void hideValues(pugi::xml_node root, const std::vector<std::string>& names) {
    walkElements(root, [&](pugi::xml_node n, std::size_t) {
        for (auto a : n.attributes())
            if (std::find(names.begin(), names.end(), a.name()) != names.end()) a.set_value("");
        return true;
    });
}

std::string print(pugi::xml_node n) {
    // A nameless element with nothing in it prints as empty text; pugixml would write a
    // placeholder name for it.
    if (*n.name() == '\0' && !n.first_attribute() && !n.first_child()) return "";
    std::ostringstream out;
    n.print(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

} // namespace

// The node must belong to doc: node_ is a raw pointer, valid only while that document lives.
XMLNode::XMLNode(std::shared_ptr<pugi::xml_document> doc, pugi::xml_node_struct* node)
    : doc_(std::move(doc)), node_(node) {}

std::shared_ptr<XMLNode> XMLNode::parse(const std::string& text) {
    // A NUL is no XML character; the parser would take it for the end of the text.
    if (text.find('\0') != std::string::npos) return nullptr;
    auto doc = std::make_shared<pugi::xml_document>();
    // The defaults already leave out comments, processing instructions and whitespace-only text.
    // Fragment mode keeps text outside the root, so that text around the element is refused below
    // rather than silently dropped.
    auto result = doc->load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_fragment,
                                   pugi::encoding_utf8);
    // The parser's verdict comes first because refersToNul returns false on an unterminated
    // comment or CDATA section and relies on the parser having refused it.
    if (!result || refersToNul(text)) return nullptr;
    pugi::xml_node root;
    for (auto c : doc->children()) {
        switch (c.type()) {
        case pugi::node_element:
            if (root) return nullptr; // more than one top-level element
            root = c;
            break;
        case pugi::node_pcdata:
            // Refuses text beside the element, as in `<a/>x`.
            if (!isWhitespace(c.value())) return nullptr;
            break;
        case pugi::node_cdata:
            return nullptr;
        default:
            break; // declaration, doctype
        }
    }
    // Empty text gets this far, because fragment mode does not demand an element.
    if (!root) return nullptr;
    // The walk stops at the first element that breaks a rule. Depth 256 is still accepted, 257 is
    // not.
    const bool sound = walkElements(root, [](pugi::xml_node n, std::size_t depth) {
        return depth <= XMLNode::kMaxDepth && !repeatsAnAttribute(n);
    });
    if (!sound) return nullptr;
    // Moving the shared pointer leaves the document where it is on the heap, so the root's node
    // pointer stays valid.
    return std::make_shared<XMLNode>(std::move(doc), root.internal_object());
}

std::shared_ptr<XMLNode> XMLNode::empty(const std::string& name) {
    auto doc = std::make_shared<pugi::xml_document>();
    auto n = doc->append_child(pugi::node_element);
    if (!name.empty()) n.set_name(name.c_str());
    return std::make_shared<XMLNode>(std::move(doc), n.internal_object());
}

std::string XMLNode::name() const { return nodeOf(node_).name(); }

std::optional<std::string> XMLNode::attribute(const std::string& name) const {
    auto a = nodeOf(node_).attribute(name.c_str());
    // The value of a missing attribute would read as "", so this test is what keeps it apart from
    // an empty one.
    if (!a) return std::nullopt;
    return std::string(a.value());
}

bool XMLNode::hasAttribute(const std::string& name) const {
    return static_cast<bool>(nodeOf(node_).attribute(name.c_str()));
}

std::vector<std::pair<std::string, std::string>> XMLNode::attributes() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto a : nodeOf(node_).attributes()) out.emplace_back(a.name(), a.value());
    return out;
}

std::vector<std::shared_ptr<XMLNode>> XMLNode::children() const {
    std::vector<std::shared_ptr<XMLNode>> out;
    for (auto c : nodeOf(node_).children())
        if (c.type() == pugi::node_element) out.push_back(std::make_shared<XMLNode>(doc_, c.internal_object()));
    return out;
}

// Stops as soon as enough handles are made, so a long list is not wrapped in full. A count of 0
// gives an empty list.
std::vector<std::shared_ptr<XMLNode>> XMLNode::firstChildren(std::size_t count) const {
    std::vector<std::shared_ptr<XMLNode>> out;
    for (auto c = nodeOf(node_).first_child(); c && out.size() < count; c = c.next_sibling())
        if (c.type() == pugi::node_element) out.push_back(std::make_shared<XMLNode>(doc_, c.internal_object()));
    return out;
}

std::vector<std::shared_ptr<XMLNode>> XMLNode::children(const std::string& name) const {
    std::vector<std::shared_ptr<XMLNode>> out;
    for (auto c : nodeOf(node_).children(name.c_str()))
        if (c.type() == pugi::node_element) out.push_back(std::make_shared<XMLNode>(doc_, c.internal_object()));
    return out;
}

std::size_t XMLNode::childCount() const {
    std::size_t n = 0;
    for (auto c : nodeOf(node_).children())
        if (c.type() == pugi::node_element) ++n;
    return n;
}

// Counts index down over elements alone. In `<a>x<b/><c/></a>` with index 1, the text is skipped,
// b lowers the index to 0 and c is returned. Each call starts from the first child, so a loop over
// all the children is cheaper with children().
std::shared_ptr<XMLNode> XMLNode::childAt(std::size_t index) const {
    for (auto c : nodeOf(node_).children()) {
        if (c.type() != pugi::node_element) continue;
        if (index == 0) return std::make_shared<XMLNode>(doc_, c.internal_object());
        --index;
    }
    return nullptr;
}

std::shared_ptr<XMLNode> XMLNode::firstChild() const { return childAt(0); }

std::shared_ptr<XMLNode> XMLNode::firstChild(const std::string& name) const {
    for (auto c : nodeOf(node_).children(name.c_str()))
        if (c.type() == pugi::node_element) return std::make_shared<XMLNode>(doc_, c.internal_object());
    return nullptr;
}

// Text inside child elements is left out: `<a>x<b>y</b>z</a>` gives "xz".
std::string XMLNode::text() const {
    std::string out;
    for (auto c : nodeOf(node_).children())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    return out;
}

std::string XMLNode::toXMLString() const { return print(nodeOf(node_)); }

std::string XMLNode::toXMLString(const std::vector<std::string>& hideValuesOf) const {
    if (hideValuesOf.empty()) return toXMLString();
    // The values are blanked in a deep copy, since other handles may share this element's tree.
    // The copy has to outlive the print below, as n points into it.
    pugi::xml_document copy;
    auto n = copy.append_copy(nodeOf(node_));
    hideValues(n, hideValuesOf);
    return print(n);
}

} // namespace platform::xml
