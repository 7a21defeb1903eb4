/*
 * Checks CloneWith, which copies an element and gives the copy new attribute texts in one step.
 * Each case builds the same result the long way, by cloning the template and editing its
 * attributes one at a time, and expects equal XML from both. It also compares the copy with a
 * written text and the template with its XML from before.
 */
#include "core/xml/xml_clone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml_test_support.h"

namespace {

using namespace XmlDom;
using xmltest::Parse;
using xmltest::Str;
using xmltest::X;

struct CloneCase {
  const char* name;
  std::string document;  // the template is the root's first child
  // A null value drops the attribute, and a name the template lacks is ignored. In the namespaced
  // case the text for "a" goes to p:a, which comes first, and the plain a keeps its 2.
  std::vector<AttributeText> texts;
  std::string copied;
};

// A copy made with its texts reads as the template copied whole and then
// rewritten attribute by attribute, and leaves the template as it was.
TEST(XmlClone, CopiesWithTextsReadAsCopiesRewritten) {
  const char* kTemplate = "<t a=\"1\" b=\"\" c=\"x&amp;y\"><k>text</k><!--c--></t>";
  const std::vector<CloneCase> cases = {
      {"no texts", std::string("<r>") + kTemplate + "</r>", {}, kTemplate},
      {"texts in place, escaped, one left out, an absent name not added",
       std::string("<r>") + kTemplate + "</r>",
       {{"b", "<2>"}, {"a", nullptr}, {"z", "9"}, {"c", "&"}},
       "<t b=\"&lt;2&gt;\" c=\"&amp;\"><k>text</k><!--c--></t>"},
      {"the last text of a name wins",
       std::string("<r>") + kTemplate + "</r>",
       {{"a", "first"}, {"a", "last"}},
       "<t a=\"last\" b=\"\" c=\"x&amp;y\"><k>text</k><!--c--></t>"},
      {"namespaced attributes",
       "<r xmlns:p=\"urn:p\"><t p:a=\"1\" a=\"2\" xml:lang=\"en\"/></r>",
       {{"a", "3"}, {"lang", nullptr}},
       "<t xmlns:p=\"urn:p\" p:a=\"3\" a=\"2\"/>"},
      {"children whose namespace is declared above the template",
       "<r xmlns:p=\"urn:p\"><t a=\"1\"><p:c p:d=\"4\"/></t></r>",
       {{"a", "5"}},
       "<t xmlns:p=\"urn:p\" a=\"5\"><p:c p:d=\"4\"/></t>"},
      {"an entity reference in a kept attribute",
       "<!DOCTYPE r [<!ENTITY e \"ee\">]><r><t a=\"x&e;y\" b=\"1\"/></r>",
       {{"b", "2"}},
       "<t a=\"x&e;y\" b=\"2\"/>"},
  };
  for (const CloneCase& c : cases) {
    XmlDocument document = Parse(c.document);
    ASSERT_FALSE(document.IsNull()) << c.name;
    const XmlElement original(document.GetDocumentElement().GetFirstChild());
    const std::string before = Str(original.GetXml());
    XmlElement rewritten(original.CloneNode(true));
    // Applied in list order, so a later text overwrites an earlier one: "first" and then "last"
    // leaves "last".
    for (const AttributeText& text : c.texts) {
      if (text.value == nullptr) {
        rewritten.RemoveAttribute(X(text.name));
      } else if (rewritten.HasAttribute(X(text.name))) {
        rewritten.SetAttribute(X(text.name), X(text.value));
      }
    }
    const XmlElement copy = CloneWith(original, c.texts);
    EXPECT_EQ(Str(copy.GetXml()), Str(rewritten.GetXml())) << c.name;
    EXPECT_EQ(Str(copy.GetXml()), c.copied) << c.name;
    // The copy comes back unattached; the caller decides where to link it.
    EXPECT_TRUE(copy.GetParentNode().IsNull()) << c.name;
    EXPECT_EQ(Str(original.GetXml()), before) << c.name;
    // Placed in the tree, the copy serialises the same there.
    document.GetDocumentElement().AppendChild(copy);
    EXPECT_EQ(Str(copy.GetXml()), c.copied) << c.name;
  }
  // A null template gives a null copy instead of an exception.
  EXPECT_TRUE(CloneWith(XmlElement(), {}).IsNull());
}

}  // namespace
