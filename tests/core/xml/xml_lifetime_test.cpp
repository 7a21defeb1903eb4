// Handles share their document; these run under AddressSanitizer, which
// reports any node freed twice, used after its document went, or leaked.
#include <gtest/gtest.h>

#include <string>

#include <cstddef>

#include "core/xml/xml_dom.h"
#include "xml_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of the bytes its allocator hands out (GCC
// ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

using namespace XmlDom;
using xmltest::Parse;
using xmltest::Str;

XmlElement FirstItemOfFreshDocument() {
  XmlDocument document = Parse("<list><item n='1'>one</item><item n='2'/></list>");
  XmlElement root = document.GetDocumentElement();
  return root.FindChildElement("item");
}

TEST(XmlLifetime, HandleCopiedOutOfScopeKeepsDocumentAlive) {
  XmlElement item = FirstItemOfFreshDocument();
  ASSERT_FALSE(item.IsNull());
  EXPECT_EQ(Str(item.GetAttribute("n")), "1");
  EXPECT_EQ(Str(item.GetText()), "one");
  EXPECT_EQ(Str(item.GetOwnerDocument().GetDocumentElement().GetTagName()), "list");
  XmlNodeList siblings = item.GetParentNode().GetChildNodes();
  item = XmlElement();  // the list alone still holds the document
  EXPECT_EQ(siblings.GetLength(), 2u);
  EXPECT_EQ(Str(XmlElement(siblings.GetItem(1)).GetAttribute("n")), "2");
}

TEST(XmlLifetime, ListsAndMapsHoldTheDocument) {
  XmlNodeList selected;
  XmlNamedNodeMap attributes;
  {
    XmlDocument document = Parse("<a x='1' y='2'><b/><b/></a>");
    selected = document.SelectNodes("/a/b");
    attributes = document.GetDocumentElement().GetAttributes();
  }
  EXPECT_EQ(selected.GetLength(), 2u);
  XmlNodeList copy = selected;
  selected = XmlNodeList();
  EXPECT_EQ(Str(copy.NextNode().GetNodeName()), "b");
  EXPECT_EQ(attributes.GetLength(), 2u);
  EXPECT_EQ(Str(attributes.GetNamedItem("y").GetNodeValue()), "2");
}

TEST(XmlLifetime, CopiesOfAChildListOrMapGoOnWhileCopiesOfASelectionStartAgain) {
  XmlDocument document = Parse("<a x='1' y='2'><b/><c/></a>");
  XmlNodeList children = document.GetDocumentElement().GetChildNodes();
  XmlNodeList selection = document.SelectNodes("/a/*");
  XmlNamedNodeMap attributes = document.GetDocumentElement().GetAttributes();
  EXPECT_EQ(Str(children.NextNode().GetNodeName()), "b");
  EXPECT_EQ(Str(selection.NextNode().GetNodeName()), "b");
  EXPECT_EQ(Str(attributes.NextNode().GetNodeName()), "x");

  XmlNodeList childCopy = children;
  XmlNodeList selectionCopy = selection;
  XmlNamedNodeMap attributesCopy = attributes;
  EXPECT_EQ(Str(childCopy.NextNode().GetNodeName()), "c");
  EXPECT_EQ(Str(selectionCopy.NextNode().GetNodeName()), "b");
  EXPECT_EQ(Str(attributesCopy.NextNode().GetNodeName()), "y");

  // Assignment follows the same rule.
  selectionCopy = selection;
  EXPECT_EQ(Str(selectionCopy.NextNode().GetNodeName()), "b");
  // The originals kept their own places.
  EXPECT_EQ(Str(children.NextNode().GetNodeName()), "c");
  EXPECT_EQ(Str(selection.NextNode().GetNodeName()), "c");
  EXPECT_EQ(Str(attributes.NextNode().GetNodeName()), "y");
}

TEST(XmlLifetime, ListReplacedWhileItHoldsTheLastCountOfItsDocument) {
  // Namespace nodes in a selection are copies that point into the tree, so
  // the result must be freed before its document.
  const char* text = "<a xmlns:p='urn:p'><b xmlns:q='urn:q'/></a>";
  XmlNodeList list = Parse(text).SelectNodes("//namespace::*");
  ASSERT_GT(list.GetLength(), 0u);
  list = list;
  EXPECT_GT(list.GetLength(), 0u);
  list = Parse(text).SelectNodes("//b");
  EXPECT_EQ(list.GetLength(), 1u);
  list = Parse(text).GetDocumentElement().GetChildNodes();
  EXPECT_EQ(list.GetLength(), 1u);
  list = XmlNodeList();
  EXPECT_EQ(list.GetLength(), 0u);

  XmlNamedNodeMap map = Parse("<a k='v'/>").GetDocumentElement().GetAttributes();
  map = Parse("<a j='w' k='v'/>").GetDocumentElement().GetAttributes();
  EXPECT_EQ(Str(map.GetItem(0).GetNodeName()), "j");
}

TEST(XmlLifetime, DetachedNodesAreFreedOnceWithTheDocument) {
  XmlNode kept;
  {
    XmlDocument document = XmlDocument::CreateNew();
    XmlElement root = document.CreateElement("root");
    document.AppendChild(root);
    XmlElement a = document.CreateElement("a");
    XmlElement b = document.CreateElement("b");
    // Created, appended, removed again and appended elsewhere.
    root.AppendChild(a);
    root.RemoveChild(a);
    b.AppendChild(a);
    root.AppendChild(b);
    // A removed subtree and a clone nobody attaches.
    XmlNode gone = root.RemoveChild(b);
    XmlNode clone = gone.CloneNode(true);
    root.AppendChild(document.CreateTextNode("t"));
    root.AppendChild(a);  // moved out of the removed subtree
    kept = a.CloneNode(false);
    // Attributes cut out and replaced.
    root.SetAttribute("k", "1");
    root.SetAttribute("k", "2");
    XmlAttr attribute = document.CreateAttribute("k");
    attribute.SetNodeValue("3");
    root.SetAttributeNode(attribute);
    root.RemoveAttribute("k");
    EXPECT_EQ(Str(root.GetXml()), "<root>t<a/></root>");
  }
  EXPECT_EQ(Str(kept.GetNodeName()), "a");
  EXPECT_TRUE(kept.GetParentNode().IsNull());
}

std::size_t AllocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// glibc counts the freed chunks it keeps in its per-thread cache as in use,
// so its count may end a little above where it began (1.6 KB here after a
// million frees); a node left behind would be tens of megabytes.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kHeldByTheAllocator = 0;
#else
constexpr std::size_t kHeldByTheAllocator = 64 * 1024;
#endif

// A million nodes made for one document in every way they can end outside
// its tree (never linked, linked under a node that is never linked, linked
// and cut out again), beside nodes that stay in it: the document frees each
// once, and nothing of it is left afterwards.
TEST(XmlLifetime, AMillionDetachedNodesGoWithTheirDocument) {
  constexpr int kNodes = 1000000;
  const auto build = [](int nodes) {
    XmlDocument document = XmlDocument::CreateNew();
    XmlElement root = document.CreateElement("root");
    document.AppendChild(root);
    XmlElement outside = document.CreateElement("outside");
    for (int i = 0; i < nodes; ++i) {
      XmlElement node = document.CreateElement("n");
      switch (i % 4) {
        case 0:
          break;
        case 1:
          outside.AppendChild(node);
          break;
        case 2:
          root.AppendChild(node);
          root.RemoveChild(node);
          break;
        default:
          root.AppendChild(node);
      }
    }
    return Str(root.GetLastChild().GetNodeName());
  };
  build(8);  // the library's own first-use allocations
  const std::size_t before = AllocatedBytes();
  EXPECT_EQ(build(kNodes), "n");
  // The count is the process's: what an earlier test's thread frees at its
  // end may fall into this span, so the count may shrink; it never grows.
  EXPECT_LE(AllocatedBytes(), before + kHeldByTheAllocator);
}

// A node cut out and linked again and again is noted each time it leaves the
// tree; the notes are cut back as they grow, so a document edited so keeps no
// trail while it lives.
TEST(XmlLifetime, ANodeMovedInAndOutAgainAndAgainLeavesNoTrail) {
  constexpr int kMoves = 100000;
  XmlDocument document = Parse("<a/>");
  XmlElement root = document.GetDocumentElement();
  XmlElement moved = document.CreateElement("m");
  const auto move = [&](int times) {
    for (int i = 0; i < times; ++i) {
      root.AppendChild(moved);
      root.RemoveChild(moved);
    }
  };
  move(4096);  // the notes' own first growth
  const std::size_t before = AllocatedBytes();
  move(kMoves);
  const std::size_t after = AllocatedBytes();
  EXPECT_LT(after > before ? after - before : 0, std::size_t{64} * 1024) << "bytes kept by the document";
  root.AppendChild(moved);
  EXPECT_EQ(Str(root.GetXml()), "<a><m/></a>");
}

// A value written over an attribute's value takes its place: a document
// whose attributes are written again and again (a results page filled from
// templates) keeps no trail of the old values while it lives.
TEST(XmlLifetime, ValuesWrittenOverAnAttributeLeaveNoTrail) {
  constexpr int kWrites = 100000;
  XmlDocument document = Parse("<a k='first'/>");
  XmlElement root = document.GetDocumentElement();
  XmlAttr attribute = root.GetAttributeNode("k");
  root.SetAttribute("k", "warm");  // the library's own first-use allocations
  const std::size_t before = AllocatedBytes();
  for (int i = 0; i < kWrites; ++i) root.SetAttribute("k", ("value " + std::to_string(i)).c_str());
  const std::size_t after = AllocatedBytes();
  EXPECT_LT(after > before ? after - before : 0, std::size_t{64} * 1024) << "bytes kept by the document";
  EXPECT_EQ(Str(attribute.GetValue()), "value 99999");
  EXPECT_EQ(Str(root.GetXml()), "<a k=\"value 99999\"/>");
  root.SetAttribute("k", "");
  EXPECT_EQ(Str(root.GetXml()), "<a k=\"\"/>");
  root.SetAttribute("k", "a & b");
  EXPECT_EQ(Str(root.GetXml()), "<a k=\"a &amp; b\"/>");
}

TEST(XmlLifetime, AppendedTextStaysItsOwnNode) {
  // The tree library would merge the new text into the last one and free it,
  // leaving this handle dangling.
  XmlDocument document = Parse("<a>x</a>");
  XmlElement root = document.GetDocumentElement();
  XmlNode text = document.CreateTextNode("y");
  root.AppendChild(text);
  EXPECT_EQ(Str(text.GetNodeValue()), "y");
  EXPECT_EQ(Str(root.GetText()), "xy");
  XmlNode before = document.CreateTextNode("w");
  root.InsertBefore(before, root.GetFirstChild());
  EXPECT_EQ(Str(before.GetNodeValue()), "w");
  EXPECT_EQ(Str(root.GetXml()), "<a>wxy</a>");
}

TEST(XmlLifetime, ReplacedAttributeStaysUsable) {
  XmlDocument document = Parse("<a k='old'/>");
  XmlElement root = document.GetDocumentElement();
  XmlAttr old = root.GetAttributeNode("k");
  XmlAttr fresh = document.CreateAttribute("k");
  fresh.SetNodeValue("new");
  root.SetAttributeNode(fresh);
  EXPECT_EQ(Str(old.GetValue()), "old");
  EXPECT_TRUE(old.GetParentNode().IsNull());
  EXPECT_EQ(Str(root.GetAttribute("k")), "new");
  XmlAttr replaced = root.GetAttributes().SetNamedItem(old);
  EXPECT_EQ(Str(replaced.GetValue()), "new");
  EXPECT_EQ(Str(root.GetXml()), "<a k=\"old\"/>");
}

TEST(XmlLifetime, CloneOfADocumentIsADocumentOfItsOwn) {
  XmlNode copy;
  {
    XmlDocument document = Parse("<a><b/></a>");
    copy = document.CloneNode(true);
  }
  XmlDocument copied = copy.GetOwnerDocument();
  EXPECT_EQ(copy.GetNodeType(), 9);
  EXPECT_EQ(Str(copied.GetDocumentElement().GetXml()), "<a><b/></a>");
}

}  // namespace
