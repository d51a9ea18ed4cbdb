/*
 * Parses short XML texts and checks the resulting element tree, its lookups and its printed form.
 * Parsing yields either a shared pointer to the root element or null, so tests assert the pointer
 * before they follow it. Children are reached by position, by name or as lists, and lookups that
 * find nothing give null or an empty optional rather than an error. Printing is checked by parsing
 * its result again, and by hiding the values of named attributes.
 */
#include "platform/xml/XMLNode.h"
#include <gtest/gtest.h>

using platform::xml::XMLNode;

// The sample mixes a declaration, comments and an instruction with the elements, and gives its
// attributes in non-alphabetical order, so that skipping and ordering both show.
TEST(XMLNode, ReadsNamesAttributesAndChildrenInOrder) {
    auto root = XMLNode::parse(R"(<?xml version="1.0"?>
        <!-- a comment -->
        <reply b="2" a="1" empty="">
          <?pi ignored?>
          <row ID="7" Username="ann"/>
          <!-- between rows -->
          <other/>
          <row ID="8"/>
        </reply>)");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "reply");

    // Absent and empty attributes are told apart.
    EXPECT_EQ(root->attribute("empty"), std::optional<std::string>(""));
    // An attribute that is present but empty gives an optional holding "", one that is not there
    // gives nullopt. Callers that treat both as empty lose this difference.
    EXPECT_EQ(root->attribute("missing"), std::nullopt);
    EXPECT_TRUE(root->hasAttribute("empty"));
    EXPECT_FALSE(root->hasAttribute("missing"));

    using Attrs = std::vector<std::pair<std::string, std::string>>;
    // Document order is kept: b stays before a, so the attributes are not sorted by name.
    EXPECT_EQ(root->attributes(), (Attrs{{"b", "2"}, {"a", "1"}, {"empty", ""}}));

    // Only elements count as children; comments, instructions and whitespace do not.
    ASSERT_EQ(root->childCount(), 3u);
    auto kids = root->children();
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0]->name(), "row");
    EXPECT_EQ(kids[1]->name(), "other");
    EXPECT_EQ(kids[2]->attribute("ID"), std::optional<std::string>("8"));

    // The filtered list closes the gap left by "other": the row with ID 8 is at index 1 here but
    // at index 2 among all children.
    auto rows = root->children("row");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->attribute("Username"), std::optional<std::string>("ann"));
    EXPECT_EQ(rows[1]->attribute("Username"), std::nullopt);

    EXPECT_EQ(root->firstChild()->attribute("ID"), std::optional<std::string>("7"));
    EXPECT_EQ(root->firstChild("other")->name(), "other");
    EXPECT_EQ(root->firstChild("nothing"), nullptr);
    EXPECT_EQ(root->childAt(2)->attribute("ID"), std::optional<std::string>("8"));
    // Three children have the indices 0 to 2, so 3 is the first one past the end and gives null.
    EXPECT_EQ(root->childAt(3), nullptr);
    EXPECT_EQ(rows[0]->firstChild(), nullptr);
}

TEST(XMLNode, ResolvesReferencesInTextAndAttributes) {
    auto root = XMLNode::parse(R"(<a t="x &amp; y &quot;q&quot; &#65;">one &lt;b&gt; <![CDATA[<raw>]]> two</a>)");
    ASSERT_TRUE(root);
    // The five entities and the numeric reference are replaced in the value; &#65; is the decimal
    // code of "A".
    EXPECT_EQ(root->attribute("t"), std::optional<std::string>("x & y \"q\" A"));
    // The text joins the character data on both sides with the CDATA content. "<raw>" stays text
    // and does not become a child.
    EXPECT_EQ(root->text(), "one <b> <raw> two");
}

// The root pointer goes out of scope before the row is read, so a child must itself keep alive
// whatever its attributes and children rest on.
TEST(XMLNode, ChildOutlivesItsRoot) {
    std::shared_ptr<XMLNode> row;
    {
        auto root = XMLNode::parse(R"(<r><row Name="kept"><inner/></row></r>)");
        ASSERT_TRUE(root);
        row = root->firstChild();
    }
    ASSERT_TRUE(row);
    EXPECT_EQ(row->attribute("Name"), std::optional<std::string>("kept"));
    EXPECT_EQ(row->firstChild()->name(), "inner");
}

// Each input must give null as a whole; no partial tree is returned for the part that was
// readable.
TEST(XMLNode, RefusesWhatIsNotOneWellFormedElement) {
    const char* bad[] = {
        "",                      // nothing
        "   \n ",                // whitespace only
        "plain text",            // no element
        "<a>",                   // not closed
        "<a></b>",               // mismatched
        "<a x=1/>",              // unquoted attribute
        "<a/><b/>",              // two roots
        "<a/>trailing",          // text after the root
        "<!-- only a comment -->",
        "<?xml version=\"1.0\"?>", // a declaration only
        "text<a/>",              // text before the root
        // A character reference to NUL names no XML character; read, it would cut the value short.
        "<r><row Password=\"&#0;secret\"/></r>",
        "<r><row Password=\"s&#x0;\"/></r>",
        "<r><row Password=\"s&#x000;\"/></r>",
        "<r><row>&#0000;secret</row></r>",
    };
    for (const char* text : bad) EXPECT_EQ(XMLNode::parse(text), nullptr) << "input: " << text;
}

TEST(XMLNode, NulLookalikesOutsideReferencesStillParse) {
    // Only a reference to NUL is refused: other references, and the same letters in a comment or
    // CDATA section, where they are no reference at all, stay as they were.
    auto root = XMLNode::parse(R"(<r a="&#10;&#x30;&amp;#0;"><!-- &#0; --><![CDATA[&#0;]]></r>)");
    ASSERT_TRUE(root);
    // References are resolved once: &#10; becomes a line feed, &#x30; becomes "0", and &amp;#0;
    // becomes the literal characters "&#0;", which are not read as a reference again.
    EXPECT_EQ(root->attribute("a"), std::optional<std::string>("\n0&#0;"));
    // The comment adds nothing to the text, and the CDATA content is taken letter for letter.
    EXPECT_EQ(root->text(), "&#0;");
}

// Unlike a failed parse, empty() gives a usable element, with an empty name unless one is passed.
TEST(XMLNode, EmptyElementHasNothing) {
    auto e = XMLNode::empty();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->name(), "");
    EXPECT_TRUE(e->attributes().empty());
    EXPECT_EQ(e->childCount(), 0u);
    EXPECT_EQ(e->firstChild(), nullptr);
    EXPECT_EQ(e->text(), "");
    EXPECT_EQ(XMLNode::empty("named")->name(), "named");
}

TEST(XMLNode, PrintsWhatParsesBackTheSame) {
    auto root = XMLNode::parse(R"(<r a="1 &amp; 2"><row ID="3" Text="&lt;hi&gt;"/><row>t</row></r>)");
    ASSERT_TRUE(root);
    const std::string printed = root->toXMLString();
    auto again = XMLNode::parse(printed);
    ASSERT_TRUE(again) << printed;
    // Compares print with print, so the layout may differ from the source text as long as it is
    // stable from then on.
    EXPECT_EQ(again->toXMLString(), printed);
    EXPECT_EQ(again->attribute("a"), std::optional<std::string>("1 & 2"));
    // The value comes back unescaped, so printing must have escaped the angle brackets again.
    EXPECT_EQ(again->firstChild()->attribute("Text"), std::optional<std::string>("<hi>"));
    EXPECT_EQ(again->childAt(1)->text(), "t");
}

TEST(XMLNode, PrintingCanHideValuesWithoutChangingTheElement) {
    auto root = XMLNode::parse(R"(<r Password="top"><row Password="s3cret" NewPassword="n3w" Name="ann"/></r>)");
    ASSERT_TRUE(root);
    // The names apply at every level shown here: to the root's own attribute as well as to those
    // of its child.
    const std::string printed = root->toXMLString({"Password", "NewPassword"});
    EXPECT_EQ(printed.find("top"), std::string::npos);
    EXPECT_EQ(printed.find("s3cret"), std::string::npos);
    EXPECT_EQ(printed.find("n3w"), std::string::npos);
    // The attribute name and the values not listed stay readable; just the listed values are gone.
    EXPECT_NE(printed.find("Password"), std::string::npos);
    EXPECT_NE(printed.find("ann"), std::string::npos);
    // The element itself keeps its values.
    EXPECT_EQ(root->firstChild()->attribute("Password"), std::optional<std::string>("s3cret"));
    EXPECT_EQ(root->attribute("Password"), std::optional<std::string>("top"));
}
