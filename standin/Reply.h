#pragma once
#include <string>
#include <utility>
#include <vector>

namespace standin {

// One reply of the service: a root element whose children are the result rows. Rows carry their
// data as attributes; a failure is a single row with an `Error` attribute.
class Reply {
public:
    using Attrs = std::vector<std::pair<std::string, std::string>>;

    struct Element {
        std::string name;
        Attrs attrs;
    };

    Reply() = default;

    // A reply made of one row carrying only `Error`.
    static Reply error(const std::string& text);

    Reply& row(Attrs attrs) { return element("row", std::move(attrs)); }
    Reply& element(std::string name, Attrs attrs);
    Reply& rootAttribute(std::string name, std::string value);

    const std::vector<Element>& elements() const { return elements_; }
    const Attrs& rootAttributes() const { return root_; }
    bool isError() const;

    // The reply as XML text. Values are escaped so that the client's own pass, which turns every
    // "&lt;" and "&gt;" back into markup before parsing, cannot break them: "<" and ">" go out as
    // numeric references.
    std::string toXML() const;

    // An attribute value as XML text; bytes that are not UTF-8 become U+FFFD and control
    // characters other than tab and line ends are left out, so any stored text gives
    // well-formed XML.
    static std::string escape(const std::string& value);

private:
    Attrs root_;
    std::vector<Element> elements_;
};

} // namespace standin
