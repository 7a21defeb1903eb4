/*
 * Checks that ChildElementIndex, which looks up a child element by tag and attribute value, keeps
 * giving the right child while the tree changes. The first test edits the tree without telling the
 * index and compares it with a plain scan by FindChildElement. The second reports each edit
 * through Added, Removed or Accept. Each case parses its own document and makes its own index, so
 * no state passes from one case to the next.
 */
#include "core/xml/child_element_index.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/xml/xml_dom.h"
#include "xml_test_support.h"

namespace {

using xmltest::Parse;
using xmltest::Str;
using xmltest::X;

// The index answers what a scan of the tree answers, also after the tree was
// edited behind its back: each case looks a name up once (so the parent is
// indexed), edits, and looks up again.
TEST(ChildElementIndex, AnswersAsTheTreeDoesAfterEdits) {
  // The children cover the awkward cases: "a" twice (n 1 and 3), "b" on another tag ahead of the
  // key with that name, an entity in a name, and a last key with no name at all (n 5).
  const std::string text =
      "<k><key name=\"a\" n=\"1\"/><value name=\"b\"/><key name=\"b\" n=\"2\"/><key name=\"a\" n=\"3\"/>"
      "<key name=\"x&amp;y\" n=\"4\"/><key n=\"5\"/></k>";
  struct Case {
    const char* what;
    const char* name;
    // Receives only the root, so an edit has no means of telling the index about the change.
    std::function<void(XmlDom::XmlElement&)> edit;
    const char* expected;  // the n attribute of the answer, "" for none
  } cases[] = {
      {"the first of two with one name", "a", [](XmlDom::XmlElement&) {}, "1"},
      {"another tag with the name is not counted", "b", [](XmlDom::XmlElement&) {}, "2"},
      {"an attribute text with an entity", "x&y", [](XmlDom::XmlElement&) {}, "4"},
      {"a name no child has", "zz", [](XmlDom::XmlElement&) {}, ""},
      {"the found child removed: the next one", "a",
       [](XmlDom::XmlElement& root) { root.RemoveChild(root.FindChildElement(X("key"), X("name"), X("a"))); }, "3"},
      {"the found child renamed", "a",
       [](XmlDom::XmlElement& root) { root.FindChildElement(X("key"), X("name"), X("a")).SetAttribute("name", "c"); },
       "3"},
      {"a child added afterwards", "new",
       [](XmlDom::XmlElement& root) {
         // Made by the document that owns the root, then given its attributes, and only then
         // linked.
         XmlDom::XmlElement added = root.GetOwnerDocument().CreateElement("key");
         added.SetAttribute("name", "new");
         added.SetAttribute("n", "6");
         root.AppendChild(added);
       },
       "6"},
      {"every child removed", "b", [](XmlDom::XmlElement& root) { root.RemoveChildren(); }, ""},
      {"a child inserted before the first", "mid",
       [](XmlDom::XmlElement& root) {
         XmlDom::XmlElement added = root.GetOwnerDocument().CreateElement("key");
         added.SetAttribute("name", "mid");
         added.SetAttribute("n", "7");
         root.InsertBefore(added, root.GetFirstChild());
       },
       "7"},
      {"a child without a name given one", "late",
       [](XmlDom::XmlElement& root) { XmlDom::XmlElement(root.GetLastChild()).SetAttribute("name", "late"); }, "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XmlDom::XmlDocument document = Parse(text);
    XmlDom::XmlElement root = document.GetDocumentElement();
    XmlDom::ChildElementIndex index("key", "name");
    // The answer is dropped on purpose: this call makes the index take in the parent before the
    // edit, so the second lookup meets an index that could be stale.
    index.Find(root, X(c.name));
    c.edit(root);
    const XmlDom::XmlElement found = index.Find(root, X(c.name));
    // The scan reads the tree as it is now. Checking against it as well as the written answer also
    // catches a wrong expectation in the table.
    const XmlDom::XmlElement scanned = root.FindChildElement(X("key"), X("name"), X(c.name));
    EXPECT_EQ(found.IsNull() ? "" : Str(found.GetAttribute("n")), c.expected);
    EXPECT_EQ(found.IsNull() ? "" : Str(found.GetAttribute("n")),
              scanned.IsNull() ? "" : Str(scanned.GetAttribute("n")));
  }
}

// A caller that reports its own edits keeps the index, and the index still
// answers as the tree does: each case looks every name up once, edits and
// reports, then looks every name up again.
TEST(ChildElementIndex, ReportedEditsKeepTheAnswersRight) {
  const std::string text = "<k><key name=\"a\" n=\"1\"/><key name=\"b\" n=\"2\"/><key name=\"a\" n=\"3\"/></k>";
  using Edit = std::function<void(XmlDom::XmlElement&, XmlDom::ChildElementIndex&)>;
  // Captures by value, since the returned edit runs after this call has ended. The captured
  // pointers refer to string literals, which live as long as the program.
  const auto append = [](const char* name, const char* n) -> Edit {
    return [=](XmlDom::XmlElement& root, XmlDom::ChildElementIndex& index) {
      XmlDom::XmlElement added = root.GetOwnerDocument().CreateElement("key");
      added.SetAttribute("name", name);
      added.SetAttribute("n", n);
      root.AppendChild(added);
      // Reported after the child is linked, so the index hears of the tree as it already stands.
      index.Added(root, added);
    };
  };
  const auto remove = [](const char* name) -> Edit {
    return [=](XmlDom::XmlElement& root, XmlDom::ChildElementIndex& index) {
      // Found by scanning the tree, not through the index, and kept in a handle because the index
      // is told of the child after it has left the tree.
      const XmlDom::XmlElement gone = root.FindChildElement(X("key"), X("name"), X(name));
      root.RemoveChild(gone);
      index.Removed(root, gone);
    };
  };
  struct Case {
    const char* what;
    Edit edit;
    const char* expected;  // the n attributes of the answers for a, b, c
  } cases[] = {
      {"a new name appended", append("c", "4"), "1 2 4"},
      {"a name appended again: the first still wins", append("b", "4"), "1 2 -"},
      {"the first of a repeated name removed: the next one", remove("a"), "3 2 -"},
      {"a single name removed", remove("b"), "1 - -"},
      {"a text edit accepted", [](XmlDom::XmlElement& root, XmlDom::ChildElementIndex& index) {
         // Changes a child's content but no tag or name, so the children the index knows remain
         // the right answers and the edit can be accepted as it is.
         XmlDom::XmlElement(root.GetFirstChild()).SetText("t");
         index.Accept(root);
       }, "1 2 -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XmlDom::XmlDocument document = Parse(text);
    XmlDom::XmlElement root = document.GetDocumentElement();
    XmlDom::ChildElementIndex index("key", "name");
    // Gives one word for each of a, b and c, with "-" for a name not found. The unedited text
    // reads "1 2 -": the first "a", the only "b" and no "c".
    const auto answers = [&] {
      std::string found;
      for (const char* name : {"a", "b", "c"}) {
        const XmlDom::XmlElement element = index.Find(root, X(name));
        found += (found.empty() ? "" : " ") + (element.IsNull() ? std::string("-") : Str(element.GetAttribute("n")));
      }
      return found;
    };
    // Looks up all three names before the edit, the missing "c" included, so the report has to
    // correct an index already in use.
    answers();
    c.edit(root, index);
    EXPECT_EQ(answers(), c.expected);
  }
}

}  // namespace
