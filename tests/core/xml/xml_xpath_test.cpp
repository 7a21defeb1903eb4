/*
 * Runs XPath selections over small parsed documents through the DOM handles and checks what comes
 * back: lists walked by a cursor or by index, single nodes, and empty lists where an expression
 * yields no nodes. Prefixes have to be registered before a path can use them, and a registration
 * made through one handle serves the other handles of that document. The tests therefore select
 * before and after registering, and against a second document that has no registration.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/xml/xml_dom.h"
#include "xml_test_support.h"

namespace {

using namespace XmlDom;
using xmltest::Parse;
using xmltest::Str;

const char kQuery[] =
    "<qel-search-query xmlns:q='urn:q'><options n='3'/><query type='vestamar'><term>a</term><term>b</term></query>"
    "<q:range><q:target id='1'/><q:target id='2'/></q:range></qel-search-query>";

TEST(XmlXPath, SelectsNodesRelativeToTheHandle) {
  XmlDocument document = Parse(kQuery);
  XmlElement root = document.GetDocumentElement();
  // The path starts below the handle it is called on, so it names "query" and not the root element
  // itself.
  XmlNodeList terms = root.SelectNodes("query/term");
  ASSERT_EQ(terms.GetLength(), 2u);
  EXPECT_EQ(Str(terms.NextNode().GetText()), "a");
  EXPECT_EQ(Str(terms.NextNode().GetText()), "b");
  EXPECT_TRUE(terms.NextNode().IsNull());
  // The cursor has run past the last node and gives null nodes until Reset puts it back before the
  // first.
  terms.Reset();
  EXPECT_EQ(Str(terms.NextNode().GetText()), "a");
  XmlNodeList copy = terms;  // starts again at 0
  EXPECT_EQ(Str(copy.NextNode().GetText()), "a");
  EXPECT_TRUE(terms.GetItem(2).IsNull());
  XmlNode query = root.SelectSingleNode("query");
  EXPECT_EQ(Str(query.SelectSingleNode("term[2]").GetText()), "b");
  EXPECT_EQ(Str(query.SelectSingleNode("@type").GetNodeValue()), "vestamar");
  // An attribute selected by "@type" comes back as a node of its own, with the DOM node type 2.
  EXPECT_EQ(query.SelectSingleNode("@type").GetNodeType(), 2);
  EXPECT_TRUE(root.SelectSingleNode("nothing").IsNull());
}

TEST(XmlXPath, ResultsThatAreNotNodesGiveAnEmptyList) {
  XmlDocument document = Parse(kQuery);
  // The first three evaluate to a number, a string and a boolean, "/nothing" is a valid path
  // without a match, and "///bad[" does not compile.
  const char* expressions[] = {"count(*)", "string(/)", "1 = 1", "/nothing", "///bad[", ""};
  for (const char* expression : expressions) {
    testing::internal::CaptureStderr();
    XmlNodeList list = document.SelectNodes(expression);
    // A bad expression has to fail quietly: libxml2 reports errors on stderr unless told
    // otherwise.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << expression;
    EXPECT_EQ(list.GetLength(), 0u) << expression;
    EXPECT_TRUE(list.NextNode().IsNull());
    // No match still gives a real list of length 0, which callers can tell from a null list.
    EXPECT_FALSE(list.IsNull());
  }
}

TEST(XmlXPath, NamespaceRegistrationIsSharedByTheDocument) {
  XmlDocument document = Parse(kQuery);
  XmlElement root = document.GetDocumentElement();
  // Without a registered prefix the namespaced elements cannot be named.
  EXPECT_EQ(root.SelectNodes("q:range/q:target").GetLength(), 0u);
  // The xmlns:q declaration in the document's own text does not count here; the prefix is unknown
  // until it is registered.
  EXPECT_TRUE(root.LookupNamespace("q").IsNull());
  XmlNode options = root.GetFirstChild();
  // Registered through a child element, yet the root and the document below see the prefix too.
  EXPECT_EQ(options.RegisterNamespace("q", "urn:q"), 0);
  EXPECT_EQ(Str(root.LookupNamespace("q")), "urn:q");
  EXPECT_EQ(root.SelectNodes("q:range/q:target").GetLength(), 2u);
  XmlNode target = document.SelectSingleNode("//q:target[@id='2']");
  EXPECT_EQ(Str(XmlElement(target).GetAttribute("id")), "2");
  // Another document keeps its own prefixes.
  XmlDocument other = Parse(kQuery);
  EXPECT_EQ(other.SelectNodes("//q:target").GetLength(), 0u);
  EXPECT_EQ(root.RegisterNamespace(static_cast<const XChar*>(nullptr), "urn:q"), -1);
}

TEST(XmlXPath, NamespaceNodesHaveNoHandles) {
  XmlDocument document = Parse(kQuery);
  XmlNodeList list = document.GetDocumentElement().SelectNodes("namespace::*");
  ASSERT_GT(list.GetLength(), 0u);
  // The list counts the namespace nodes but hands none out, so the first NextNode is already null
  // and the body must not run.
  for (XmlNode n = list.NextNode(); list.GetLength() > 0 && !n.IsNull(); n = list.NextNode())
    ADD_FAILURE() << "namespace node handed out";
  EXPECT_TRUE(list.GetItem(0).IsNull());
}

TEST(XmlXPath, SelectionsOnDetachedNodes) {
  XmlDocument document = Parse("<r/>");
  XmlElement detached = document.CreateElement("d");
  detached.AppendChild(document.CreateElement("e"));
  // A relative path works from a detached element, while a search from the document does not reach
  // it.
  EXPECT_EQ(detached.SelectNodes("e").GetLength(), 1u);
  EXPECT_EQ(document.SelectNodes("//e").GetLength(), 0u);
}

}  // namespace
