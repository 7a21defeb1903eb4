/*
 * Exercises the node classes on small trees: refused edits, casts, reading, editing, walking and
 * serialising. Node objects act as handles onto a shared tree, so an edit made through one shows
 * through the others, and most tests check an edit by comparing the serialised text, which covers
 * order and escaping at once. Edits that break the tree's rules throw XmlDomException and wrong
 * casts throw InvalidCastException, while a lookup that finds no node returns a null node that can
 * be asked further questions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/xml/xml_dom.h"
#include "xml_test_support.h"

namespace {

using namespace XmlDom;
using xmltest::Parse;
using xmltest::Str;

// One forbidden edit: the action must throw an XmlDomException with exactly this code and message,
// and must leave the document it is given as it was.
struct DomErrorCase {
  const char* name;
  std::function<void(XmlDocument&)> action;
  int code;
  std::string message;
};

TEST(XmlTree, DomErrorsCarryCodeAndMessage) {
  // These tails start with the colon because the name of the refusing method goes in front, so one
  // text serves several methods.
  const std::string ancestor = ": You cannot add an ancestor node to one of its descendants (or to itself).";
  const std::string otherDocument = ": That node is from a different document and cannot be added to this one.";
  const std::string notFound = ": That node cannot be found in this context.";
  const std::string inUse =
      ": That node is already an attribute of another element and must be removed or cloned first.";
  // Every action gets a fresh <r k='v'><c/></r>, so the root's first child is c and k is an
  // attribute in use. The codes are the DOM's own numbers: 3 for a node in a forbidden place, 4
  // for a node of another document, 8 for not found, 9 for not supported, 10 for an attribute in
  // use and 11 for an invalid state.
  const DomErrorCase cases[] = {
      {"second root", [](XmlDocument& d) { d.AppendChild(d.CreateElement("b")); }, 3,
       "XmlNode::AppendChild" + ancestor},
      {"child of text",
       [](XmlDocument& d) { d.CreateTextNode("t").AppendChild(d.CreateElement("b")); }, 9,
       "XmlNode::AppendChild: This operation is not supported on node type 3"},
      {"attribute as child", [](XmlDocument& d) { d.GetDocumentElement().AppendChild(d.CreateAttribute("x")); }, 3,
       "XmlNode::AppendChild" + ancestor},
      {"element into itself",
       [](XmlDocument& d) {
         XmlElement root = d.GetDocumentElement();
         // Here c is a child of the root, so taking the root as its own child would close a loop
         // in the tree.
         root.GetFirstChild().AppendChild(root);
       },
       3, "XmlNode::AppendChild" + ancestor},
      {"insert before a stranger",
       [](XmlDocument& d) {
         XmlElement root = d.GetDocumentElement();
         // The reference node y was created but never attached, so it is no child of the root.
         // That has to be noticed before x is linked in, or the tree would already have changed.
         root.InsertBefore(d.CreateElement("x"), d.CreateElement("y"));
       },
       8, "XmlNode::InsertBefore" + notFound},
      {"insert from another document",
       [](XmlDocument& d) {
         XmlDocument other = Parse("<o/>");
         XmlElement root = d.GetDocumentElement();
         root.InsertBefore(other.GetDocumentElement(), root.GetFirstChild());
       },
       4, "XmlNode::InsertBefore" + otherDocument},
      {"append from another document",
       [](XmlDocument& d) {
         XmlDocument other = Parse("<o/>");
         d.GetDocumentElement().AppendChild(other.CreateElement("x"));
       },
       4, "XmlNode::AppendChild" + otherDocument},
      {"remove a stranger", [](XmlDocument& d) { d.GetDocumentElement().RemoveChild(d.CreateElement("x")); }, 8,
       "XmlNode::RemoveChild" + notFound},
      {"value of an element", [](XmlDocument& d) { d.GetDocumentElement().SetNodeValue("v"); }, 9,
       "XmlNode::SetNodeValue: This operation is not supported on node type 1"},
      {"attribute of another document",
       [](XmlDocument& d) {
         XmlDocument other = Parse("<o/>");
         d.GetDocumentElement().SetAttributeNode(other.CreateAttribute("x"));
       },
       4, "XmlElement::SetAttributeNode" + otherDocument},
      {"attribute in use",
       [](XmlDocument& d) {
         XmlElement root = d.GetDocumentElement();
         XmlElement child = root.GetFirstChild();
         // The attribute k still belongs to the root; handing it to the child would leave two
         // elements holding one node.
         child.SetAttributeNode(root.GetAttributeNode("k"));
       },
       10, "XmlElement::SetAttributeNode" + inUse},
      {"remove a foreign attribute node",
       [](XmlDocument& d) { d.GetDocumentElement().RemoveAttributeNode(d.CreateAttribute("k")); }, 8,
       "XmlElement::RemoveAttributeNode" + notFound},
      {"named item in use",
       [](XmlDocument& d) {
         XmlElement root = d.GetDocumentElement();
         XmlNode child = root.GetFirstChild();
         child.GetAttributes().SetNamedItem(root.GetAttributeNode("k"));
       },
       10, "XmlNamedNodeMap::SetNamedItem" + inUse},
      {"named item from another document",
       [](XmlDocument& d) {
         XmlDocument other = Parse("<o/>");
         d.GetDocumentElement().GetAttributes().SetNamedItem(other.CreateAttribute("x"));
       },
       4, "XmlNamedNodeMap::SetNamedItem" + otherDocument},
      // Shapes the tree library cannot hold safely are refused too.
      {"attribute inserted as child",
       [](XmlDocument& d) {
         XmlElement root = d.GetDocumentElement();
         root.InsertBefore(d.CreateAttribute("x"), root.GetFirstChild());
       },
       3, "XmlNode::InsertBefore" + ancestor},
      {"node inserted into itself",
       [](XmlDocument& d) {
         XmlElement root = d.GetDocumentElement();
         root.InsertBefore(root, root.GetFirstChild());
       },
       3, "XmlNode::InsertBefore" + ancestor},
      {"child of an entity reference",
       [](XmlDocument& d) {
         // The parser keeps &e; as a reference node of type 5 instead of putting "x" in its place,
         // and the type is asserted first so that the append surely meets such a node. A failed
         // ASSERT leaves only the lambda, after which the loop reports that nothing was thrown.
         XmlDocument withEntity = Parse("<!DOCTYPE r [<!ENTITY e 'x'>]><r>&e;</r>");
         XmlNode reference = withEntity.GetDocumentElement().GetFirstChild();
         ASSERT_EQ(reference.GetNodeType(), 5);
         reference.AppendChild(withEntity.CreateTextNode("t"));
         (void)d;
       },
       9, "XmlNode::AppendChild: This operation is not supported on node type 5"},
      {"element as named item",
       [](XmlDocument& d) { d.GetDocumentElement().GetAttributes().SetNamedItem(d.CreateElement("x")); }, 9,
       "XmlNamedNodeMap::SetNamedItem: This operation is not supported on node type 1"},
      {"create on a null document", [](XmlDocument&) { XmlDocument().CreateElement("x"); }, 11,
       "XmlDocument is Null."},
      {"fragment on a null document", [](XmlDocument&) { XmlDocument().CreateDocumentFragment(); }, 11,
       "XmlDocument is Null."},
      {"transform a null document", [](XmlDocument& d) { XmlDocument().TransformNode(d); }, 11,
       "XmlDocument is Null."},
  };
  for (const DomErrorCase& c : cases) {
    // Parsing anew for each case keeps one case from spoiling the next.
    XmlDocument document = Parse("<r k='v'><c/></r>");
    const std::string before = Str(document.GetXml());
    try {
      c.action(document);
      // Reached only when the action returns normally, that is, when the edit was wrongly
      // accepted.
      ADD_FAILURE() << c.name << ": nothing thrown";
    } catch (const XmlDomException& e) {
      EXPECT_EQ(e.code(), c.code) << c.name;
      EXPECT_EQ(std::string(e.what()), c.message) << c.name;
    }
    // Shows that the refusal came before any edit. The foreign attribute k, for instance, has the
    // same name as the root's own, and a removal that went by name would have taken the wrong one.
    EXPECT_EQ(Str(document.GetXml()), before) << c.name << ": the tree changed";
  }
}

TEST(XmlTree, CastsCheckTheNodeType) {
  XmlDocument document = Parse("<a k='v'>text</a>");
  XmlNode text = document.GetDocumentElement().GetFirstChild();
  try {
    // The converting constructor checks the type of the node behind the handle: 3 is text, 1 is an
    // element.
    XmlElement element(text);
    ADD_FAILURE() << "no exception";
  } catch (const InvalidCastException& e) {
    EXPECT_STREQ(e.what(), "Cannot cast node type 3 to 1");
  }
  EXPECT_THROW(XmlAttr{document.GetDocumentElement()}, InvalidCastException);
  // Null has no type to check, so it converts to a null element without a throw. This lets the
  // result of a failed lookup be assigned straight to an XmlElement.
  EXPECT_TRUE(XmlElement(XmlNode()).IsNull());
  XmlAttr attribute = document.GetDocumentElement().GetAttributes().GetItem(0);
  EXPECT_EQ(Str(attribute.GetName()), "k");
}

TEST(XmlTree, NamesValuesAndText) {
  XmlDocument document = Parse(
      "<r xmlns:p='urn:p' p:k='a&amp;b'><![CDATA[c]]><!--note--><p:e>  in  </p:e>"
      "<blank>  \n </blank><keep xml:space='preserve'><x>  \n </x></keep><empty/></r>");
  XmlElement root = document.GetDocumentElement();
  EXPECT_EQ(Str(document.GetNodeName()), "#document");
  EXPECT_EQ(Str(root.GetFirstChild().GetNodeName()), "#cdata-section");
  EXPECT_EQ(Str(root.GetFirstChild().GetNextSibling().GetNodeName()), "#comment");
  EXPECT_EQ(Str(root.GetFirstChild().GetNextSibling().GetNodeValue()), "note");
  // An element has no value of its own, so this is null and not empty; its text comes from GetText
  // or GetRawText.
  EXPECT_EQ(Str(root.GetNodeValue()), "<null>");
  XmlElement prefixed = root.FindChildElement("e");
  EXPECT_EQ(Str(prefixed.GetTagName()), "e");  // local name, no prefix
  // GetText trims the blanks at both ends, while GetRawText returns the text as it stands.
  EXPECT_EQ(Str(prefixed.GetText()), "in");
  EXPECT_EQ(Str(prefixed.GetRawText()), "  in  ");
  EXPECT_TRUE(root.FindChildElement("blank").GetText().IsNull());
  // The xml:space attribute stands on the parent and holds for x below it as well, so the blanks
  // come back whole. The same blanks inside the blank element, without that attribute, give null.
  EXPECT_EQ(Str(root.FindChildElement("keep").FindChildElement("x").GetText()), "  \n ");
  EXPECT_TRUE(root.FindChildElement("empty").GetText().IsNull());
  EXPECT_EQ(Str(root.GetAttribute("k")), "a&b");  // whatever the namespace
  EXPECT_EQ(Str(root.GetAttributeNS("urn:p", "k")), "a&b");
  // An empty namespace asks for an attribute in no namespace, and k is in urn:p. Str would print a
  // marker for null, so this also shows that the answer is empty text.
  EXPECT_EQ(Str(root.GetAttributeNS("", "k")), "");
  // A missing attribute reads as empty, not null, so the value cannot tell it from an attribute
  // that is present but empty. HasAttribute and GetAttributeNode can.
  XmlString missing = root.GetAttribute("nothing");
  EXPECT_FALSE(missing.IsNull());
  EXPECT_TRUE(missing.IsEmpty());
  EXPECT_TRUE(root.GetAttributeNode("nothing").IsNull());
  EXPECT_FALSE(root.HasAttribute("nothing"));
  EXPECT_TRUE(root.HasAttribute("k"));
  EXPECT_TRUE(root.FindChildElement("absent").IsNull());
}

TEST(XmlTree, SetTextAndValuesStoreTextAsIs) {
  XmlDocument document = Parse("<r><a>old<b/></a></r>");
  XmlElement a = document.GetDocumentElement().FindChildElement("a");
  // Setting the text replaces all children, the element b included. The argument is plain text and
  // not markup; escaping happens on serialising.
  XmlString returned = a.SetText("x < y & z");
  EXPECT_EQ(Str(returned), "x < y & z");
  EXPECT_EQ(Str(a.GetXml()), "<a>x &lt; y &amp; z</a>");
  a.SetAttribute("q", "\"&amp;\"");
  // The entity is not decoded on the way in: the five characters of &amp; are stored and read back
  // as they are.
  EXPECT_EQ(Str(a.GetAttribute("q")), "\"&amp;\"");
  a.SetAttribute("q", "2");
  EXPECT_EQ(Str(a.GetXml()), "<a q=\"2\">x &lt; y &amp; z</a>");
  // The first child is the text node that SetText made, so changing its value changes the
  // element's text.
  a.GetFirstChild().SetNodeValue("plain");
  EXPECT_EQ(Str(a.GetText()), "plain");
}

TEST(XmlTree, SetTextOnADocumentLeavesItWithoutChildren) {
  XmlDocument document = Parse("<r/>");
  try {
    // The old children are removed first, and only then is the text node refused as a child of the
    // document. The throw does not bring the root back, so a caller that catches it holds an empty
    // document.
    document.SetText("t");
    ADD_FAILURE() << "no exception";
  } catch (const XmlDomException& e) {
    EXPECT_EQ(e.code(), 3);
  }
  EXPECT_FALSE(document.HasChildNodes());
  EXPECT_TRUE(document.GetDocumentElement().IsNull());
}

TEST(XmlTree, FragmentsAppendCopiesOfTheirChildren) {
  XmlDocument document = Parse("<r><end/></r>");
  XmlElement root = document.GetDocumentElement();
  XmlNode fragment = document.CreateDocumentFragment();
  fragment.AppendChild(document.CreateElement("a"));
  fragment.AppendChild(document.CreateTextNode("t"));
  root.AppendChild(fragment);
  // The same fragment can be used twice because its children are copied and not moved; it still
  // holds both afterwards.
  root.InsertBefore(fragment, root.GetFirstChild());
  EXPECT_EQ(Str(root.GetXml()), "<r><a/>t<end/><a/>t</r>");
  EXPECT_EQ(fragment.GetChildNodes().GetLength(), 2u);
  // A fragment of another document is copied across too.
  XmlDocument other = Parse("<o/>");
  XmlNode foreign = other.CreateDocumentFragment();
  foreign.AppendChild(other.CreateElement("f"));
  // An ordinary node from another document is refused with code 4. A fragment gets through because
  // only copies of its children are put into this tree.
  root.AppendChild(foreign);
  EXPECT_EQ(Str(root.GetLastChild().GetNodeName()), "f");
}

TEST(XmlTree, InsertReplaceAndRemove) {
  XmlDocument document = Parse("<r><a/><b/><c/></r>");
  XmlElement root = document.GetDocumentElement();
  XmlNode b = root.FindChildElement("b");
  XmlNode moved = root.FindChildElement("c");
  root.InsertBefore(moved, root.GetFirstChild());  // an attached node moves
  EXPECT_EQ(Str(root.GetXml()), "<r><c/><a/><b/></r>");
  // The new node takes the place of b, and b itself comes back detached but still readable.
  XmlNode old = root.ReplaceChild(document.CreateElement("n"), b);
  EXPECT_EQ(Str(old.GetNodeName()), "b");
  EXPECT_EQ(Str(root.GetXml()), "<r><c/><a/><n/></r>");
  root.InsertBefore(document.CreateElement("z"), XmlNode());  // null reference appends
  EXPECT_EQ(Str(root.GetLastChild().GetNodeName()), "z");
  EXPECT_THROW(root.InsertBefore(root, root.GetFirstChild()), XmlDomException);
  root.RemoveChildren();
  EXPECT_FALSE(root.HasChildNodes());
  // Appending null does nothing and returns null, unlike the forbidden edits, which throw.
  EXPECT_TRUE(root.AppendChild(XmlNode()).IsNull());
}

TEST(XmlTree, ChildListsAndAttributeMapsWalk) {
  XmlDocument document = Parse("<r a='1' b='2' c='3'><x/><y/><z/></r>");
  XmlElement root = document.GetDocumentElement();
  XmlNodeList children = root.GetChildNodes();
  EXPECT_EQ(children.GetLength(), 3u);
  // An index past the end gives a null node instead of a throw.
  EXPECT_TRUE(children.GetItem(3).IsNull());
  EXPECT_FALSE(children.IsNull());
  std::string names;
  // The list keeps its own position: each NextNode call moves it one child on, and null marks the
  // end. Without Reset the next call would not start over at x.
  for (XmlNode n = children.NextNode(); !n.IsNull(); n = children.NextNode()) names += Str(n.GetNodeName());
  EXPECT_EQ(names, "xyz");
  children.Reset();
  EXPECT_EQ(Str(children.NextNode().GetNodeName()), "x");

  XmlNamedNodeMap map = root.GetAttributes();
  EXPECT_EQ(Str(map.NextNode().GetNodeName()), "a");
  root.RemoveAttribute("a");  // the map reads the current list
  EXPECT_EQ(map.GetLength(), 2u);
  // The map counts the current attributes, but it finds its place by the attribute it returned
  // last. With a removed there is nothing to step on from, so walking again takes a fresh map.
  EXPECT_TRUE(map.NextNode().IsNull());  // its current attribute left the element
  XmlNamedNodeMap fresh = root.GetAttributes();
  EXPECT_EQ(Str(fresh.NextNode().GetNodeName()), "b");
  EXPECT_EQ(Str(fresh.NextNode().GetNodeName()), "c");
  EXPECT_TRUE(fresh.NextNode().IsNull());
  // GetItem goes by index and ignores the walk that has just run out: with b and c left, index 1
  // is c.
  EXPECT_EQ(Str(fresh.GetItem(1).GetNodeValue()), "3");
  XmlAttr added = document.CreateAttribute("d");
  // The return value is the attribute that was replaced; nothing was named d before, so it is
  // null.
  EXPECT_TRUE(fresh.SetNamedItem(added).IsNull());
  EXPECT_EQ(fresh.GetLength(), 3u);
  // Elements without attributes give an empty map, as does the document itself, so callers can ask
  // for the length without a check.
  EXPECT_EQ(root.GetFirstChild().GetAttributes().GetLength(), 0u);
  EXPECT_EQ(children.GetItem(0).GetAttributes().GetLength(), 0u);
  EXPECT_EQ(XmlNode(root.GetFirstChild()).GetAttributes().GetLength(), 0u);
  EXPECT_EQ(document.GetAttributes().GetLength(), 0u);
}

TEST(XmlTree, NewDocumentBuildsAndSerialises) {
  XmlDocument document = XmlDocument::CreateNew();
  ASSERT_FALSE(document.IsNull());
  EXPECT_TRUE(document.GetDocumentElement().IsNull());
  // AppendChild returns the node it attached, so creating, attaching and keeping a handle fit in
  // one line.
  XmlElement root = document.AppendChild(document.CreateElement("prefs"));
  root.SetAttribute("version", "1.0");
  XmlElement key = root.AppendChild(document.CreateElement("key"));
  key.SetText("v");
  EXPECT_EQ(Str(document.GetDocumentElement().GetXml()), "<prefs version=\"1.0\"><key>v</key></prefs>");
  // Serialising the document adds the XML declaration and a final newline, which the text of the
  // root element alone does not have.
  EXPECT_EQ(Str(document.GetXml()), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<prefs version=\"1.0\"><key>v</key></prefs>\n");
  XmlNode null;
  EXPECT_EQ(null.IsNullBool(), -1);
  EXPECT_TRUE(null.GetXml().IsNull());
  EXPECT_EQ(null.GetNodeType(), 0);
  // A null node answers reads with null, zero or an empty list, whereas creating nodes on a null
  // document throws code 11.
  EXPECT_EQ(null.SelectNodes("*").GetLength(), 0u);
}

}  // namespace

namespace {

TEST(XmlTree, FindChildElementByAttributeComparesWholeTexts) {
  XmlDom::XmlDocument document = xmltest::Parse(
      "<r><key name=\"a\"/><value name=\"ab\"/><value/><value name=\"a&amp;b\"/>"
      "<value name=\"\"/><value name=\"a\" id=\"x\"/><g><value name=\"deep\"/></g></r>");
  const XmlDom::XmlElement root = document.GetDocumentElement();
  // Looks up a direct child by element name and by the exact value of one attribute.
  auto find = [&](const char* name) {
    return root.FindChildElement(reinterpret_cast<const XmlDom::XChar*>("value"),
                                 reinterpret_cast<const XmlDom::XChar*>("name"),
                                 reinterpret_cast<const XmlDom::XChar*>(name));
  };
  // The value named "ab" comes earlier and has no id, so a comparison by prefix would return that
  // one and fail here.
  EXPECT_EQ(find("a").GetAttribute("id"), "x") << "the key of the same name is skipped";
  EXPECT_FALSE(find("ab").IsNull());
  EXPECT_FALSE(find("a&b").IsNull()) << "compared after unescaping";
  EXPECT_FALSE(find("").IsNull());
  EXPECT_TRUE(find("deep").IsNull()) << "only direct children";
  // The text "b" is the end of both "ab" and "a&b", so a search for part of a name would wrongly
  // succeed.
  EXPECT_TRUE(find("b").IsNull());
}

}  // namespace
