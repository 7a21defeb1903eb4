// Reading the range of a query document into resources and the reference
// lists that narrow them.
#include "search/range/search_range_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../searchindex/query/xml_snippet.h"
#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "support/captured_log.h"

namespace KardoRes::testing {
namespace {

using vestamar::test::ParseSnippet;

// An entry as "id" or "id[a b|c]" (lists joined by "|").
std::string Describe(const RangeEntry& entry) {
  std::string text = UnicodeRangeToUTF8(entry.identifier.view());
  // An entry without reference lists covers the whole resource and prints as the bare identifier,
  // so "a" and "a[...]" tell whole from narrowed in the expectations.
  if (entry.referenceLists.empty()) return text;
  text += "[";
  // Spaces separate the references of one list and bars separate the lists: {{Gen.1}, {Exod.2,
  // Lev.3}} on "a" prints as a[Gen.1|Exod.2 Lev.3].
  for (std::size_t i = 0; i < entry.referenceLists.size(); ++i) {
    if (i > 0) text += "|";
    for (std::size_t k = 0; k < entry.referenceLists[i].size(); ++k) {
      if (k > 0) text += " ";
      text += UnicodeRangeToUTF8(entry.referenceLists[i][k].view());
    }
  }
  return text + "]";
}

// Keeps the order of Resources(), so comparing the vectors also checks the order in which entries
// were added.
std::vector<std::string> Describe(const CSearchRangeParserImpl& parser) {
  std::vector<std::string> entries;
  for (const RangeEntry& entry : parser.Resources()) entries.push_back(Describe(entry));
  return entries;
}

// The range follows a sibling term, so the parser has to find it among the query's children. The
// argument may be empty or hold several range elements.
XmlDom::XmlElement Query(const std::string& range) {
  return ParseSnippet("<qel-search-query><term>x</term>" + range + "</qel-search-query>");
}

TEST(SearchRangeParserTest, ReadsRanges) {
  const struct {
    const char* name;
    const char* range;
    std::vector<std::string> entries;
    // Counts resource elements with an identifier that were read, not entries: naming "a" twice
    // gives one entry but 2 mentions.
    std::uint32_t mentions;
    bool applyToResults;
  } cases[] = {
      {"no range", "", {}, 0, false},
      {"apply-to result", "<range apply-to='result'><resource resource-id='a'/></range>", {"a"}, 1, true},
      {"apply-to in other case", "<range apply-to='Result'><resource resource-id='a'/></range>", {"a"}, 1, false},
      {"apply-to longer", "<range apply-to='results'><resource resource-id='a'/></range>", {"a"}, 1, false},
      {"same resource twice", "<range><resource resource-id='a'/><resource resource-id='a'/></range>", {"a"}, 2, false},
      {"narrowed, then whole",
       "<range><reference ref='Gen.1 Exod.2'><resource resource-id='a'/></reference></range>"
       "<range><resource resource-id='a'/></range>",
       {"a[Gen.1 Exod.2]"},
       1,
       false},
      {"double space",
       "<range><reference ref='Gen.1  Exod.2'><resource resource-id='a'/></reference></range>",
       {"a[Gen.1 Exod.2]"},
       1,
       false},
      {"nested references",
       "<range><reference ref='Gen'><reference ref='Gen.1'><resource resource-id='a'/></reference></reference>"
       "</range>",
       {"a[Gen|Gen.1]"},
       1,
       false},
      {"spaces only keep the outer lists",
       "<range><reference ref='Gen'><reference ref='   '><resource resource-id='a'/></reference></reference>"
       "</range>",
       {"a[Gen]"},
       1,
       false},
      {"reference beside resources",
       "<range><resource resource-id='b'/><reference ref='Gen'><resource resource-id='a'/></reference></range>",
       {"a[Gen]"},
       1,
       false},
      {"empty resource-id",
       "<range><resource resource-id=''/><resource/><resource resource-id='a'/></range>",
       {"a"},
       1,
       false},
      {"UTF-8 in ref and resource-id",
       "<range><reference ref='topic.Ἀβραάμ'><resource resource-id='lex.Ἑβραϊκή'/></reference></range>",
       {"lex.Ἑβραϊκή[topic.Ἀβραάμ]"},
       1,
       false},
  };
  // Two rows show what is passed over. In "narrowed, then whole" the second range element is not
  // read, otherwise "a" would become whole. In "reference beside resources" the plain resource "b"
  // is dropped because the range also has a reference child. Repeated or lone spaces in ref
  // produce no empty reference, and a ref of blanks adds no list.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSearchRangeParserImpl parser;
    parser.ParseRange(Query(c.range));
    EXPECT_EQ(Describe(parser), c.entries);
    EXPECT_EQ(parser.MentionCount(), c.mentions);
    EXPECT_EQ(parser.AppliesToResults(), c.applyToResults);
  }
}

// Two separate queries go to the same parser, because a second range within one query would not be
// read. A whole mention wins in either order: it clears lists collected earlier and keeps later
// ones from being added. Two narrowed mentions append their lists in order.
TEST(SearchRangeParserTest, MentionsCombineAcrossReferences) {
  const struct {
    const char* name;
    const char* first;
    const char* second;
    std::vector<std::string> entries;
  } cases[] = {
      {"two references give both lists",
       "<reference ref='Gen.1'><resource resource-id='a'/></reference>",
       "<reference ref='Exod.2 Lev.3'><resource resource-id='a'/></reference>",
       {"a[Gen.1|Exod.2 Lev.3]"}},
      {"whole then narrowed stays whole",
       "<resource resource-id='a'/>",
       "<reference ref='Gen.1'><resource resource-id='a'/></reference>",
       {"a"}},
      {"narrowed then whole becomes whole",
       "<reference ref='Gen.1'><resource resource-id='a'/></reference>",
       "<resource resource-id='a'/>",
       {"a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSearchRangeParserImpl parser;
    parser.ParseRange(Query(std::string("<range>") + c.first + "</range>"));
    parser.ParseRange(Query(std::string("<range>") + c.second + "</range>"));
    EXPECT_EQ(Describe(parser), c.entries);
  }
}

TEST(SearchRangeParserTest, ASecondQueryAddsAndKeepsEachEntrysFlag) {
  CSearchRangeParserImpl parser;
  parser.ParseRange(Query("<range apply-to='result'><resource resource-id='a'/><resource resource-id='b'/></range>"));
  // "a" comes again here without apply-to, yet its entry keeps the flag from the first query; "c"
  // is new and takes the flag of this one. The mention count starts over with each query, so it is
  // 2 and not 4.
  parser.ParseRange(Query("<range><resource resource-id='c'/><resource resource-id='a'/></range>"));
  EXPECT_EQ(Describe(parser), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(parser.MentionCount(), 2u);
  EXPECT_EQ(parser.Resources()[0].applyToResults, 1u);
  EXPECT_EQ(parser.Resources()[2].applyToResults, 0u);
  // Without a range the flag keeps its value.
  parser.ParseRange(Query(""));
  EXPECT_EQ(parser.MentionCount(), 0u);
  EXPECT_FALSE(parser.AppliesToResults());
  // After clearing, "a" counts as new again, so the set of known identifiers has to be emptied
  // together with the list.
  parser.ClearResources();
  EXPECT_TRUE(parser.Resources().empty());
  EXPECT_TRUE(parser.AddResource(u"a", nullptr));
}

// A false answer has two meanings: the identifier was null or empty and nothing was stored, or it
// was already known. In the second case the stack's lists are still appended, without a check for
// equal ones, which gives a[Gen.1|Gen.1]. A null stack adds the resource as a whole.
TEST(SearchRangeParserTest, AddResourceAnswersWhetherTheIdentifierWasNew) {
  CSearchRangeParserImpl parser;
  const ReferenceStack stack{{u"Gen.1"}};
  EXPECT_FALSE(parser.AddResource(nullptr, &stack));
  EXPECT_FALSE(parser.AddResource(u"", &stack));
  EXPECT_TRUE(parser.AddResource(u"a", &stack));
  EXPECT_FALSE(parser.AddResource(u"a", &stack));
  EXPECT_TRUE(parser.AddResource(u"b", nullptr));
  EXPECT_EQ(Describe(parser), (std::vector<std::string>{"a[Gen.1|Gen.1]", "b"}));
}

TEST(SearchRangeParserTest, ParseRangeElementWithNullArgumentsDoesNothing) {
  CSearchRangeParserImpl parser;
  const XmlDom::XmlElement range = ParseSnippet("<range><resource resource-id='a'/></range>");
  ReferenceStack stack;
  // Either argument being null makes the call return before a resource is added.
  parser.ParseRangeElement(nullptr, &stack);
  parser.ParseRangeElement(&range, nullptr);
  EXPECT_TRUE(parser.Resources().empty());
  // Lists already on the stack narrow what the element holds, so the range without a reference of
  // its own still yields a[Ps.23]. The parser must also leave the stack at the depth it was
  // handed, which the size check below confirms.
  stack.push_back({u"Ps.23"});
  parser.ParseRangeElement(&range, &stack);
  EXPECT_EQ(Describe(parser), (std::vector<std::string>{"a[Ps.23]"}));
  EXPECT_EQ(stack.size(), 1u);
}

// Records what reaches the hook instead of keeping a list.
class RecordingParser : public CSearchRangeParserImpl {
 public:
  // The stack is dereferenced without a check, so this override relies on ParseRange passing one.
  // Its size is the number of open reference lists, not of single references.
  bool AddResource(const char16_t* identifier, const ReferenceStack* stack) override {
    calls.push_back(UnicodeRangeToUTF8(std::u16string_view(identifier)) + "/" + std::to_string(stack->size()));
    return true;
  }
  std::vector<std::string> calls;
};

// Both mentions of "x" must reach the hook, so duplicates may not be filtered before the call. 'A
// B' is one list of two references, hence "x/1". The base list stays empty since the override does
// not call the base method.
TEST(SearchRangeParserTest, OverriddenHookGetsEveryMention) {
  RecordingParser parser;
  parser.ParseRange(
      Query("<range><reference ref='A B'><resource resource-id='x'/><resource resource-id='x'/>"
            "</reference></range>"));
  EXPECT_EQ(parser.calls, (std::vector<std::string>{"x/1", "x/1"}));
  EXPECT_TRUE(parser.Resources().empty());
}

TEST(SearchRangeParserTest, DeepNestingIsCutWithALogLine) {
  // Puts one resource inside the given number of nested references, r0 being the outermost, so the
  // depth decides whether the resource is reached at all.
  const auto nested = [](int depth) {
    std::string xml = "<range>";
    for (int i = 0; i < depth; ++i) xml += "<reference ref='r" + std::to_string(i) + "'>";
    xml += "<resource resource-id='deep'/>";
    for (int i = 0; i < depth; ++i) xml += "</reference>";
    return xml + "</range>";
  };
  {
    CSearchRangeParserImpl parser;
    // Exactly kMaxDepth levels are still read, with one list per level; the limit itself is inside
    // the allowed range.
    parser.ParseRange(Query(nested(CSearchRangeParserImpl::kMaxDepth)));
    ASSERT_EQ(parser.Resources().size(), 1u);
    EXPECT_EQ(parser.Resources()[0].referenceLists.size(), CSearchRangeParserImpl::kMaxDepth);
  }
  // Has to exist before the parse that warns, since the log text is read from it afterwards.
  vestamar::test::CapturedLog log(kLogWarning, vestamar::test::CapturedLog::StandardError::kSwallow);
  CSearchRangeParserImpl parser;
  // One level more loses the resource altogether. It is not added with the outer lists alone,
  // which would search more of it than the query asked for.
  parser.ParseRange(Query(nested(CSearchRangeParserImpl::kMaxDepth + 1)));
  EXPECT_TRUE(parser.Resources().empty());
  EXPECT_EQ(parser.MentionCount(), 0u);
  EXPECT_NE(log.text().find("nest deeper"), std::string::npos) << log.text();
}

}  // namespace
}  // namespace KardoRes::testing
