// The XML objects from the host's side: what the front end's own code does
// with them, and how long their documents live. Under the sanitizers a
// document freed too early is a use after free, one never freed a leak.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/script/script_xml.h"
#include "platform/script_context.h"

namespace {

// A failed load is only recorded, since ASSERT cannot be used in a function that returns a value;
// the caller still gets a document, though not the tree it asked for.
std::shared_ptr<VXmlDocument> Loaded(const std::string& text) {
  auto document = std::make_shared<VXmlDocument>();
  EXPECT_TRUE(document->loadXml(text)) << text;
  return document;
}

TEST(ScriptXmlLifetime, NodeWrapperKeepsItsDocument) {
  std::shared_ptr<VXmlElement> node;
  std::shared_ptr<VXmlNodeList> list;
  {
    // The block drops the test's only pointer to the document, so from its end node and list alone
    // must keep the tree alive.
    auto document = Loaded("<r><a>one</a><b/></r>");
    node = std::make_shared<VXmlElement>(document->selectNodes("a")->item(0));
    list = document->selectNodes("*");
  }
  EXPECT_EQ(node->elementText(), "one");
  // Climbing to the parent reaches a part of the tree that was not wrapped, so the whole document
  // must live, not just the node.
  EXPECT_EQ(node->xmlNode().GetParentNode().GetXml().chars(), std::string("<r><a>one</a><b/></r>"));
  // Leaves the list as the last holder, so its own hold on the document is tested too.
  node.reset();
  ASSERT_EQ(list->length(), 2u);
  EXPECT_EQ(std::string(list->item(1).GetNodeName().chars()), "b");
}

TEST(ScriptXmlLifetime, ScriptsKeepNodesAfterDroppingTheirDocument) {
  platform::ScriptContext context;
  context.setGlobal("Document", platform::ScriptValue::hostObject(Loaded("<r><kept/></r>")));
  ASSERT_FALSE(context.evaluate("var kept = Document.documentElement.firstChild; Document = null;", "keep.js").failed());
  // The global kept lasts from one evaluation to the next in the same context, and its parent must
  // still be reachable after Document was set to null.
  const auto result = context.evaluate("kept.xml + kept.parentNode.tagName", "read.js");
  ASSERT_FALSE(result.failed()) << result.failure().message;
  EXPECT_EQ(result.value().asString(), "<kept/>r");
}

TEST(ScriptXmlDocument, CopySharesTheDocumentButNotParameters) {
  auto first = Loaded("<r/>");
  first->updateXslParameter("a", "1");
  first->updateXslParameter("b", "2");
  // A name already set keeps its place: a stays at index 0 with the new value, and the size stays
  // 2.
  first->updateXslParameter("a", "3");
  ASSERT_EQ(first->xsltParameters().size(), 2u);
  EXPECT_EQ(first->xsltParameters()[0].second, "3") << "replaced in place";
  const auto clone = first->copy();
  EXPECT_TRUE(clone->xsltParameters().empty());
  XmlDom::XmlDocument shared = clone->xmlDocument();
  clone->appendChild(shared.CreateElement(reinterpret_cast<const XmlDom::XChar*>("added")));
  EXPECT_EQ(first->selectNodes("added")->length(), 1u) << "an element appended through the clone";
}

TEST(ScriptXmlElement, FrontEndOperations) {
  auto document = Loaded("<r><a/><b>x</b></r>");
  VXmlElement root(document->documentElement());
  EXPECT_TRUE(root.hasChildNodes());
  EXPECT_EQ(std::string(root.lastChild().GetNodeName().chars()), "b");
  VXmlElement a(document->selectNodes("a")->item(0));
  const VXmlElement copy(a.cloneNode());
  EXPECT_TRUE(copy.xmlNode().GetParentNode().IsNull()) << "a clone is not attached";
  EXPECT_EQ(copy.description(), "<a/>");
  root.removeChild(a);
  EXPECT_EQ(root.description(), "<r><b>x</b></r>");
  EXPECT_THROW(root.removeChild(a), XmlDom::XmlDomException) << "no longer a child";
  // A text node can be wrapped as well, but xmlElement() is then null and removeChild refuses it
  // with ScriptException, leaving the tree as it was.
  VXmlElement text(document->selectNodes("b/text()")->item(0));
  EXPECT_THROW(root.removeChild(text), platform::ScriptException) << "elements only";
  EXPECT_TRUE(text.xmlElement().IsNull());
  EXPECT_EQ(root.description(), "<r><b>x</b></r>");
}

}  // namespace
