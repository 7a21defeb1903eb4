// The reference navigator over a small Bible-keyed book (navigator_fixture.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "refs/system/bible_reference_data.h"
#include "resource/contents/table_faces.h"
#include "resource/navigation/navigator_fixture.h"
#include "resource/navigation/reference_navigator.h"
#include "support/byte_writer.h"
#include "support/scr_writer.h"

namespace resource::testing {
namespace {

using KardoRes::CReferenceNavigator;
using KardoRes::SchemeList;

// Nothing here checks that the text parsed; a bad text shows up only in what the caller expects
// afterwards.
refs::CExtScr Scr(const std::string& text) {
  refs::CExtScr reference;
  reference.Parse(text);
  return reference;
}

// Turns a list into texts so that one comparison covers its length, order and content.
std::vector<std::string> NavigatorTexts(const SchemeList& list) {
  std::vector<std::string> texts;
  for (const KardoRes::SchemeEntry& entry : list) texts.push_back(entry.reference.ToString());
  return texts;
}

// John(3, 16) gives "bible.64.3.16", the form without a map name that references in the "Default"
// map print as.
std::string John(int chapter, int verse) {
  return "bible." + std::to_string(kJohn) + "." + std::to_string(chapter) + "." + std::to_string(verse);
}

// Each test gets a freshly built book and navigator, so a walk or a failed call in one test cannot
// affect the next.
class NavigatorTest : public ::testing::Test {
 protected:
  // GoogleTest runs this once before the first fixture object exists, so the data is loaded by the
  // time title_ asks the maps for verse numbers. VerseNumber quietly answers 0 when it does not
  // find the map.
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }

  // Declared before navigator_, which takes its address: members are built in this order and
  // destroyed in reverse.
  NavigationTitle title_{NavigationBook("Default"), "Default"};
  CReferenceNavigator navigator_{&title_};
};

TEST_F(NavigatorTest, ArticleReferencesRunFromFirstToLastEndingOnePast) {
  SchemeList list;
  ASSERT_TRUE(navigator_.GetArticleReferences(1, Scr("bible"), list, false));
  EXPECT_EQ(NavigatorTexts(list), (std::vector<std::string>{John(3, 14), John(3, 15), John(3, 16), John(3, 17)}));
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].startArticle, 1);
    EXPECT_EQ(list[i].startOffset, static_cast<std::int32_t>(10 * i));
    // The index stores the last character of a verse, the list reports one past it: 3:16 is stored
    // as 20 to 29 and comes back as 20 to 30.
    EXPECT_EQ(list[i].endOffset, static_cast<std::int32_t>(10 * i + 10));
  }
  // With true as the last argument the call appends, so the two verses of article 2 join the four
  // already listed.
  ASSERT_TRUE(navigator_.GetArticleReferences(2, Scr("bible"), list, true));
  EXPECT_EQ(list.size(), 6u);
  // Without appending, a failed call also clears the six entries left from before.
  EXPECT_FALSE(navigator_.GetArticleReferences(4, Scr("bible"), list, false));
  EXPECT_TRUE(list.empty());

  ASSERT_TRUE(navigator_.GetArticleReferences(1, Scr("tstb"), list, false));
  EXPECT_EQ(NavigatorTexts(list), (std::vector<std::string>{"tstb.1.1", "tstb.1.2"}));
  // Scripture entries follow the same end rule: "tstb.1.2" is stored as 5 to 9.
  EXPECT_EQ(list[1].endOffset, 10);
  EXPECT_FALSE(navigator_.GetArticleReferences(1, Scr("loeb"), list, false));
}

TEST_F(NavigatorTest, SchemeSpansAndTheReferenceAtAPosition) {
  std::int32_t first = 0;
  std::int32_t last = 0;
  ASSERT_TRUE(navigator_.GetSchemeArticleSpan(Scr("bible"), first, last));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 5);
  // The scripture lists have a span of their own, ending in article 2, where 2.1 is.
  ASSERT_TRUE(navigator_.GetSchemeArticleSpan(Scr("tstb"), first, last));
  EXPECT_EQ(last, 2);

  struct Case {
    std::int32_t article;
    std::int32_t offset;
    std::string expected;  // empty: not found
  };
  // A start offset belongs to its verse, and offset -1 stands for the end of the article, hence
  // 3:17. Article 4 has no references, so the answer is the last one before it, 4:2 in article 3.
  // Offset 99 lies past the end of 4:3 and still gives 4:3. Nothing comes before article 0, so
  // that row fails.
  const std::vector<Case> cases = {
      {1, 25, John(3, 16)}, {1, 20, John(3, 16)}, {1, -1, John(3, 17)}, {1, 0, John(3, 14)},
      {4, 3, John(4, 2)},   {5, 99, John(4, 3)},  {0, 0, ""},
  };
  for (const Case& c : cases) {
    SchemeList list;
    // Starts at 7 so that the -1 expected on failure must have been written by the call.
    std::int32_t index = 7;
    const bool found = navigator_.GetReferenceAtPosition(c.article, c.offset, Scr("bible"), list, index);
    SCOPED_TRACE(std::to_string(c.article) + ":" + std::to_string(c.offset));
    if (c.expected.empty()) {
      EXPECT_FALSE(found);
      EXPECT_TRUE(list.empty());
      EXPECT_EQ(index, -1);
    } else {
      ASSERT_TRUE(found);
      EXPECT_EQ(list.at(static_cast<std::size_t>(index)).reference.ToString(), c.expected);
    }
  }
}

TEST_F(NavigatorTest, StepsForwardAndBack) {
  SchemeList list;
  std::int32_t index = -1;
  int found = 0;
  // The starting point for several walks below: 3:16, at index 2 of the four verses of article 1.
  ASSERT_TRUE(navigator_.GetReferenceAtPosition(1, 25, Scr("bible"), list, index));

  // Depth 2 from 3:16 passes the rest of chapter 3 (article 2 included) and
  // lands on 4:1 in article 3.
  SchemeList walk = list;
  // A walk may replace the list as well as the index, so the walks from 3:16 work on copies of
  // both.
  std::int32_t at = index;
  ASSERT_TRUE(navigator_.GetNextReference(walk, at, 2, false, 1, found));
  EXPECT_EQ(found, 1);
  EXPECT_EQ(walk.at(static_cast<std::size_t>(at)).reference.ToString(), John(4, 1));

  // Verse by verse across articles 4 (no references) and 5.
  walk = list;
  at = index;
  // The six steps are 3:17, 3:18, 3:19, 4:1, 4:2 and 4:3.
  ASSERT_TRUE(navigator_.GetNextReference(walk, at, 0, false, 6, found));
  EXPECT_EQ(walk.at(static_cast<std::size_t>(at)).reference.ToString(), John(4, 3));
  // 4:3 is the last reference, so the step fails with nothing found, and list and index still
  // point at 4:3.
  EXPECT_FALSE(navigator_.GetNextReference(walk, at, 0, false, 1, found));
  EXPECT_EQ(found, 0);
  EXPECT_EQ(walk.at(static_cast<std::size_t>(at)).reference.ToString(), John(4, 3));

  // Back with include current at chapter depth: the first entry of chapter 3.
  walk = list;
  at = index;
  ASSERT_TRUE(navigator_.GetPreviousReference(walk, at, 2, true, 1, found));
  EXPECT_EQ(at, 0);
  EXPECT_EQ(walk[0].reference.ToString(), John(3, 14));

  // From 4:1 back by one verse: 3:19 in article 2.
  ASSERT_TRUE(navigator_.GetReferenceAtPosition(3, 0, Scr("bible"), walk, at));
  ASSERT_TRUE(navigator_.GetPreviousReference(walk, at, 0, false, 1, found));
  EXPECT_EQ(walk.at(static_cast<std::size_t>(at)).reference.ToString(), John(3, 19));

  // At the first reference of the resource one step back still answers
  // true, two do not.
  ASSERT_TRUE(navigator_.GetReferenceAtPosition(1, 0, Scr("bible"), walk, at));
  EXPECT_TRUE(navigator_.GetPreviousReference(walk, at, 0, false, 1, found));
  // Sought again because the call before may have moved the list and the index.
  ASSERT_TRUE(navigator_.GetReferenceAtPosition(1, 0, Scr("bible"), walk, at));
  EXPECT_FALSE(navigator_.GetPreviousReference(walk, at, 0, false, 2, found));
  // One of the two steps is counted although the call fails, so a positive count does not mean
  // success.
  EXPECT_EQ(found, 1);

  // A count of 0 answers at once; an index outside the list fails.
  EXPECT_TRUE(navigator_.GetNextReference(walk, at, 0, false, 0, found));
  at = 99;
  EXPECT_FALSE(navigator_.GetNextReference(walk, at, 0, false, 1, found));

  // Scripture references step through their own lists.
  ASSERT_TRUE(navigator_.GetReferenceAtPosition(1, 6, Scr("tstb"), walk, at));
  EXPECT_EQ(walk.at(static_cast<std::size_t>(at)).reference.ToString(), "tstb.1.2");
  // 1.2 is the last entry of article 1, so this step has to bring in the list of article 2.
  ASSERT_TRUE(navigator_.GetNextReference(walk, at, 0, false, 1, found));
  EXPECT_EQ(walk.at(static_cast<std::size_t>(at)).reference.ToString(), "tstb.2.1");
}

TEST_F(NavigatorTest, RelatedReferences) {
  struct Case {
    std::string reference;
    int relation;
    std::string expected;  // empty: none
  };
  const std::string john = "bible." + std::to_string(kJohn);
  // Answers keep to what the resource holds: the first child of chapter 3 is 3:14, where the book
  // begins, not 3:1. Siblings stay at the depth of the reference given, so "tstb.1" leads to
  // "tstb.2" and not to "tstb.2.1". The unknown relation 9 finds nothing.
  const std::vector<Case> cases = {
      {john + ".3", KardoRes::kRelationLastChild, John(3, 19)},  // sought as verse 3000
      {john + ".3", KardoRes::kRelationFirstChild, john + ".3.14"},
      {john + ".4", KardoRes::kRelationPreviousSibling, john + ".3"},
      {John(3, 1), KardoRes::kRelationPreviousSibling, ""},
      {John(3, 16), KardoRes::kRelationNextSibling, John(3, 17)},
      {John(3, 19), KardoRes::kRelationNextSibling, ""},  // 4:1 has another parent
      {John(3, 16), KardoRes::kRelationParent, john + ".3"},
      {John(3, 16), KardoRes::kRelationFirstChild, ""},  // full depth
      {"bible", KardoRes::kRelationFirstChild, john},    // clamped to the first reference
      {"bible", KardoRes::kRelationParent, ""},
      {John(3, 16), 9, ""},
      {"tstb.1.1", KardoRes::kRelationNextSibling, "tstb.1.2"},
      {"tstb.1", KardoRes::kRelationNextSibling, "tstb.2"},
      {"tstb.2", KardoRes::kRelationNextSibling, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference + " " + std::to_string(c.relation));
    refs::CExtScr out;
    const bool found = navigator_.GetNewReference(Scr(c.reference), c.relation, out);
    EXPECT_EQ(found, !c.expected.empty());
    // The output is compared only on success; what a failed call leaves in it is not pinned down.
    if (found) {
      EXPECT_EQ(out.ToString(), c.expected);
    }
  }
  std::string text;
  EXPECT_EQ(navigator_.GetNewReferenceText(John(3, 16).c_str(), KardoRes::kRelationNextSibling, text), S_OK);
  EXPECT_EQ(text, John(3, 17));
  // The text variant reports an HRESULT, and a null reference is an error of its own rather than a
  // reference that was not found.
  EXPECT_EQ(navigator_.GetNewReferenceText(nullptr, KardoRes::kRelationNextSibling, text), E_POINTER);
}

TEST_F(NavigatorTest, TestsSpansAndReferencesAtOffsets) {
  const std::string john = "bible." + std::to_string(kJohn);
  // In these rows 4 means the resource holds the reference. 2 is for one that falls between the
  // first and last references without a record, such as 3:99 or "tstb.1.7". 1 is for one outside
  // them, such as 2:1 or chapter 5. 0 means that the text does not parse or that the book has no
  // lists for its scheme.
  const std::vector<std::pair<std::string, int>> tests = {
      {"bible", 4},       {john, 4},           {john + ".3", 4},   {john + ".3.16", 4}, {john + ".5", 1},
      {john + ".2.1", 1}, {john + ".3.99", 2}, {"bible.1.1.1", 1}, {"tstb", 4},         {"tstb.1.1", 4},
      {"tstb.1.7", 2},    {"tstb.9", 1},       {"loeb.1", 0},      {"nonsense", 0},
  };
  for (const auto& [text, expected] : tests) EXPECT_EQ(navigator_.TestReferenceText(text), expected) << text;

  KardoRes::ReferenceSpan span;
  std::string canonical;
  ASSERT_TRUE(navigator_.FindReferenceSpan(John(3, 16), span, &canonical));
  EXPECT_EQ(canonical, John(3, 16));
  EXPECT_EQ(span.startArticle, 1);
  EXPECT_EQ(span.startOffset, 20);
  EXPECT_EQ(span.endOffset, 30);
  // A chapter ends where its last verse does; a range from start to end.
  ASSERT_TRUE(navigator_.FindReferenceSpan(john + ".3", span, nullptr));
  // Chapter 3 starts with 3:14 in article 1 and ends with 3:19 in article 2, stored as 10 to 19,
  // hence the end offset 20.
  EXPECT_EQ(span.startArticle, 1);
  EXPECT_EQ(span.endArticle, 2);
  EXPECT_EQ(span.endOffset, 20);
  // The end of the range repeats the book number but not the scheme name. The span runs from the
  // start of 3:15 to the end of 4:1, and the canonical text names the start alone.
  ASSERT_TRUE(navigator_.FindReferenceSpan(John(3, 15) + "-" + std::to_string(kJohn) + ".4.1", span, &canonical));
  EXPECT_EQ(span.startOffset, 10);
  EXPECT_EQ(span.endArticle, 3);
  EXPECT_EQ(span.endOffset, 10);
  EXPECT_EQ(canonical, John(3, 15));
  ASSERT_TRUE(navigator_.FindReferenceSpan("tstb.1", span, &canonical));
  // "tstb.1" covers 1.1 and 1.2, so it ends with 1.2 at 10, not with 1.1 at 5.
  EXPECT_EQ(span.endOffset, 10);
  ASSERT_TRUE(navigator_.FindReferenceSpan("tstb.2", span, &canonical));
  // The canonical text is the reference found in the lists, here deeper than the one asked for.
  EXPECT_EQ(canonical, "tstb.2.1");
  EXPECT_EQ(span.startArticle, 2);
  EXPECT_EQ(span.startOffset, 0);
  EXPECT_FALSE(navigator_.FindReferenceSpan("loeb.1", span, nullptr));

  std::string text;
  ASSERT_TRUE(navigator_.GetReferenceTextAtOffset(1, 25, "bible", text));
  EXPECT_EQ(text, John(3, 16));
  ASSERT_TRUE(navigator_.GetReferenceTextAtOffset(1, 6, "tstb", text));
  EXPECT_EQ(text, "tstb.1.2");
  EXPECT_FALSE(navigator_.GetReferenceTextAtOffset(1, 6, "loeb", text));
}

TEST_F(NavigatorTest, ConversionIntoAnotherScheme) {
  struct Case {
    std::string reference;
    std::string target;
    std::string expected;
  };
  // Between schemes the position in the text decides. "tstb.1.2" starts at offset 5 of article 1,
  // inside 3:14, which covers 0 to 9. John 3:16 starts at offset 20, and the last scripture
  // reference before that is "tstb.1.2". A source the resource lacks, such as "tstb.9.1", has no
  // position and gives nothing.
  const std::vector<Case> cases = {
      {John(3, 16), "bible", John(3, 16)}, {John(3, 16), "bible+Default", John(3, 16)},
      {John(3, 16), "bible+Synodal", ""},   // another map: the converter's job
      {John(3, 99), "bible", John(3, 36)},  // as the map places it
      {"bible.1.1.1", "bible", ""},         // not in the resource
      {"tstb.1.2", "bible", John(3, 14)},  {John(3, 16), "tstb", "tstb.1.2"},
      {"tstb.9.1", "bible", ""},
  };
  for (const Case& c : cases) {
    // The old text shows that a failed conversion empties its output.
    std::string out = "left over";
    EXPECT_EQ(navigator_.ConvertReferenceToSchemeText(c.reference, c.target, out), !c.expected.empty())
        << c.reference << " to " << c.target;
    EXPECT_EQ(out, c.expected);
  }
}

TEST_F(NavigatorTest, SchemeListsOfTheDefaultAndANamedMap) {
  SchemeList list;
  ASSERT_EQ(navigator_.ListReferenceSchemes(list), 2);
  EXPECT_EQ(list[0].name, "bible");
  EXPECT_EQ(list[1].reference.ToString(), "tstb");
  EXPECT_EQ(list[0].startArticle, 1);
  EXPECT_EQ(list[0].endArticle, 5);
  // The last Bible reference, 4:3, is stored as 0 to 9 in article 5.
  EXPECT_EQ(list[0].endOffset, 10);

  NavigationTitle synodal(NavigationBook("Synodal"), "Synodal");
  CReferenceNavigator named(&synodal);
  // A title with a named map lists its Bible index twice, as "bible+Synodal" and as plain "bible",
  // with the scripture scheme as the third entry.
  ASSERT_EQ(named.ListReferenceSchemes(list), 3);
  EXPECT_EQ(list[0].name, "bible+Synodal");
  EXPECT_EQ(list[1].name, "bible");
  EXPECT_EQ(list[0].endArticle, list[1].endArticle);
  std::string text;
  ASSERT_TRUE(named.GetReferenceTextAtOffset(1, 25, "bible", text));
  // A request for plain "bible" still answers in the title's own map, with the map name in lower
  // case; the conversion below keeps the target's spelling, "bible+Synodal".
  EXPECT_EQ(text, "bible+synodal." + std::to_string(kJohn) + ".3.16");
  // Into the title's map, and into no map, from a reference in the other.
  EXPECT_TRUE(named.ConvertReferenceToSchemeText(John(3, 16), "bible+Synodal", text));
  EXPECT_EQ(text, "bible+Synodal." + std::to_string(kJohn) + ".3.16");
  EXPECT_TRUE(named.ConvertReferenceToSchemeText(John(3, 16), "bible", text));
  EXPECT_EQ(text, John(3, 16));
  // The first title accepted "bible+Default" because that is its own map; for this title it is
  // another map and is refused.
  EXPECT_FALSE(named.ConvertReferenceToSchemeText(John(3, 16), "bible+Default", text));
}

// A scheme of the test's fields registered under `keyName`, as start-up
// registers a ".VSR" file.
void RegisterSchemeNamed(const char* keyName) {
  // Added schemes stay registered after the test, so a repeated run must not add the same name
  // twice.
  if (refs::FindScheme(keyName) != nullptr) return;
  vestamar::test::ScrSchemeSpec spec;
  spec.displayName = keyName;
  spec.keyName = keyName;
  spec.fields = {{"Book", {}, false, {}}, {"Chapter", {}, false, {}}, {"Verse", {}, false, {}}};
  const std::vector<std::uint8_t> bytes = vestamar::test::scrSchemeFile(spec);
  input::MemFile<util::op::Noop> file(bytes.data(), static_cast<io::offset_t>(bytes.size()));
  auto loaded = std::make_unique<refs::CScrScheme>();
  // A failed ASSERT leaves this helper but not the test that called it, which would carry on
  // without the scheme.
  ASSERT_TRUE(loaded->Load(file)) << keyName;
  refs::TheScrSchemes().Add(std::move(loaded));
}

TEST_F(NavigatorTest, ListsOnlySchemesTheNameMapsAccept) {
  vestamar::test::BookIndexSpec spec = NavigationBook("Default");
  // Copied before clear() below destroys the element it comes from.
  const vestamar::test::ScriptureIndexSpec regular = spec.scriptures[0];
  spec.scriptures.clear();
  // These names carry the same valid records as "TSTB", so the name alone can be what keeps them
  // out of the lists. The last one repeats a name in capitals to cover case.
  for (const char* name : {"hgk", "rbenjump", "lbdb", "RBENJUMP"}) {
    RegisterSchemeNamed(name);
    vestamar::test::ScriptureIndexSpec set = regular;
    set.schemeName = name;
    spec.scriptures.push_back(set);
  }
  // The accepted scheme goes between refused ones, so the listing has to skip a refused name and
  // carry on rather than stop there.
  spec.scriptures.insert(spec.scriptures.begin() + 2, regular);
  NavigationTitle title(spec, "Default");
  CReferenceNavigator navigator(&title);
  SchemeList list;
  ASSERT_EQ(navigator.ListReferenceSchemes(list), 2);
  EXPECT_EQ(NavigatorTexts(list), (std::vector<std::string>{"bible", "tstb"}));

  std::vector<KardoRes::DataTypeEntry> types;
  // The data types and the scheme list below must leave out the same names as
  // ListReferenceSchemes.
  ASSERT_EQ(navigator.ListDataTypes(types), 2);
  EXPECT_EQ(types[1].name, unicode::ustring(u"tstb"));
  EXPECT_EQ(navigator.GetSchemeList().size(), 2u);
}

TEST_F(NavigatorTest, WithoutTitleOrBibleIndex) {
  CReferenceNavigator bare(nullptr);
  SchemeList list;
  EXPECT_EQ(bare.ListReferenceSchemes(list), 0);
  EXPECT_FALSE(bare.GetArticleReferences(1, Scr("bible"), list, false));
  EXPECT_EQ(bare.TestReferenceText(John(3, 16)), 0);
  std::string text;
  // Without a title even a well-formed reference gives E_POINTER, the same code as a null text.
  EXPECT_EQ(bare.GetNewReferenceText(John(3, 16).c_str(), KardoRes::kRelationParent, text), E_POINTER);
  refs::CExtScr out;
  EXPECT_FALSE(bare.GetReferenceAtOffset(1, 0, Scr("bible"), out));

  // Option bit 1 off: the Bible lists are not the title's, yet the parent
  // needs no index.
  NavigationTitle plain(NavigationBook("Default"), "Default", 0);
  CReferenceNavigator scriptureOnly(&plain);
  // The one scheme left is the scripture scheme, which does not depend on the option.
  EXPECT_EQ(scriptureOnly.ListReferenceSchemes(list), 1);
  EXPECT_FALSE(scriptureOnly.GetArticleReferences(1, Scr("bible"), list, false));
  ASSERT_TRUE(scriptureOnly.GetNewReference(Scr(John(3, 16)), KardoRes::kRelationParent, out));
  EXPECT_EQ(out.ToString(), "bible." + std::to_string(kJohn) + ".3");
}

TEST_F(NavigatorTest, FirstReferenceMissingFromTheReferenceListEndsTheArticle) {
  vestamar::test::BookIndexSpec spec = NavigationBook("Default");
  // Article 2 claims 3:18 to 3:19, but the list lost 3:18.
  spec.refToArticles->erase(spec.refToArticles->begin() + 4);
  // Built after the erase, so the default book map counts the eight records that remain and the
  // missing 3:18 is the only damage.
  NavigationTitle broken(spec, "Default");
  CReferenceNavigator navigator(&broken);
  RecordedAssertions assertions;
  SchemeList list;
  EXPECT_FALSE(navigator.GetArticleReferences(2, Scr("bible"), list, false));
  EXPECT_TRUE(list.empty());
  // Checked before the walk below, which meets the same article and may record the assertion
  // again.
  ASSERT_EQ(assertions.expressions().size(), 1u);
  EXPECT_EQ(assertions.expressions()[0],
            "pRTAX->GetOffsets (refFirst, &nRTAXIndexHdr, &nTemp, &nTemp, &nTemp, &nTemp)");
  // A walk passes the broken article.
  std::int32_t at = 0;
  int found = 0;
  ASSERT_TRUE(navigator.GetReferenceAtPosition(1, 35, Scr("bible"), list, at));
  ASSERT_TRUE(navigator.GetNextReference(list, at, 0, false, 1, found));
  // From 3:17 the walk reaches 4:1 directly. 3:19 still has a record but is passed over, because
  // article 2 as a whole gives no list.
  EXPECT_EQ(list.at(static_cast<std::size_t>(at)).reference.ToString(), John(4, 1));
}

TEST_F(NavigatorTest, WholeBibleCandidateBetweenTheEndsWithoutARecordFails) {
  // The book map lost Genesis, so nothing of the book is found by the
  // closest search; a candidate inside the resource's references (Genesis
  // 1:1, its first) has no answer.
  vestamar::test::BookIndexSpec spec = NavigationBook("Default", {{1, 1, 1, 0}, {1, 2, 1, 10}}, 1);
  // Exodus 1:1 becomes the lowest number the map knows, so both Genesis verses fall below it
  // although their two records are intact. The title adds John's entries only when no map is set,
  // so this one stays.
  spec.refBookMap = std::vector<vestamar::test::MapEntry>{{VerseNumber("Default", 2, 1, 1), 0, 2}};
  NavigationTitle title(spec, "Default");
  CReferenceNavigator navigator(&title);
  refs::CExtScr out;
  EXPECT_FALSE(navigator.GetNewReference(Scr("bible"), KardoRes::kRelationFirstChild, out));
  // Below the first reference it still clamps.
  EXPECT_TRUE(navigator_.GetNewReference(Scr("bible"), KardoRes::kRelationFirstChild, out));
}

// Lists whose "info" claims more records than "hlst" holds: the reads past
// the records fail, and the operations answer false and nothing.
TEST_F(NavigatorTest, ListsShorterThanTheirCountAnswerFalse) {
  vestamar::test::BookIndexSpec spec = NavigationBook("Default");
  vestamar::test::BookIndexSpec rest = spec;
  rest.refToArticles.reset();
  rest.articleToRefs.reset();
  // The Bible lists are left out of this file so that they can be added by hand below with false
  // counts.
  vestamar::test::IndexFileWriter writer = vestamar::test::bookIndexFile(rest);
  vestamar::test::ByteWriter records;
  for (const auto& r : *spec.refToArticles)
    records.u16(r.ref).i32(r.startArticle).i32(r.startOffset).i32(r.endArticle).i32(r.endOffset);
  // Nine records are written, but both the list header and the book map claim 40.
  writer.list("RTAX", vestamar::test::listInfoData(1, 40), records.take())
      .add(vestamar::test::ChunkSpec("bmap", {}, vestamar::test::entryMapData(JohnBookMap("Default", 40))));
  vestamar::test::ByteWriter articles;
  for (const auto& a : *spec.articleToRefs) articles.i32(a.article).u16(a.firstRef).u16(a.lastRef);
  // The article list claims 30 records and holds four, for articles 1, 2, 3 and 5.
  writer.list("ATRX", vestamar::test::listInfoData(1, 30), articles.take());
  // This constructor takes the writer as it is and supplies no book map, which is why "bmap" is
  // added by hand above.
  NavigationTitle title(writer, "Default");
  CReferenceNavigator navigator(&title);

  std::int32_t first = 0;
  std::int32_t last = 0;
  // By either claimed count the last record lies beyond the data, so the span has no end, and both
  // outputs are set to -1 rather than left half filled.
  EXPECT_FALSE(navigator.GetSchemeArticleSpan(Scr("bible"), first, last));
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -1);
  KardoRes::ReferenceSpan span;
  // 4:3 does have a record, the ninth, yet the lookup still answers false.
  EXPECT_FALSE(navigator.FindReferenceSpan(John(4, 3), span, nullptr));
  std::string text = "left over";
  EXPECT_FALSE(navigator.ConvertReferenceToSchemeText("tstb.2.1", "bible", text));
  EXPECT_EQ(text, "");
  SchemeList list;
  EXPECT_EQ(navigator.ListReferenceSchemes(list), 1);  // the scripture scheme alone
}

// Damaged lists: every operation answers, none crashes (run under the
// sanitizers), and walks end.
TEST_F(NavigatorTest, HostileIndexesGiveCleanAnswers) {
  std::vector<std::pair<std::string, vestamar::test::BookIndexSpec>> books;
  {
    auto spec = NavigationBook("Default");
    // Exchanges 3:15 with 4:1, and on the next line article 1 with article 3, so a search that
    // relies on ascending order is misled in both lists.
    std::swap((*spec.refToArticles)[1], (*spec.refToArticles)[6]);
    std::swap((*spec.articleToRefs)[0], (*spec.articleToRefs)[2]);
    books.emplace_back("records out of order", spec);
  }
  {
    auto spec = NavigationBook("Default");
    // These are the largest 32-bit signed values, so working out an end one past them would
    // overflow.
    for (auto& record : *spec.refToArticles) record.endArticle = 0x7FFFFFFF, record.endOffset = 0x7FFFFFFF;
    spec.articleToRefs->push_back({0x7FFFFFFF, 1, 0xFFFF});
    books.emplace_back("spans past the articles", spec);
  }
  {
    auto spec = NavigationBook("Default");
    // Sends John to records 5 to 404 of a list that holds nine.
    spec.refBookMap = std::vector<vestamar::test::MapEntry>{{VerseNumber("Default", kJohn, 1, 1), 5, 400}};
    books.emplace_back("bmap past hlst", spec);
  }
  {
    auto spec = NavigationBook("Default");
    // Article 1 has its first reference after its last. Article 2 claims everything up to 0xFFFF,
    // where a 16-bit counter would wrap to 0 instead of passing the end.
    spec.articleToRefs = std::vector<vestamar::test::ArticleToRefsRecord>{{1, 0xFFFF, 1}, {2, 1, 0xFFFF}};
    // Claims 1000 hits for an article that lists two.
    spec.scriptures[0].articles[0].hitsCount = 1000;
    books.emplace_back("references the lists lack", spec);
  }
  const std::string john = "bible." + std::to_string(kJohn);
  for (const auto& [what, spec] : books) {
    SCOPED_TRACE(what);
    NavigationTitle title(spec, "Default");
    CReferenceNavigator navigator(&title);
    SchemeList list;
    // Most results from here on are ignored: what a damaged list should answer is not fixed, only
    // that the calls return and keep the few bounds checked below.
    navigator.ListReferenceSchemes(list);
    for (const char* scheme : {"bible", "tstb"}) {
      // Goes one article beyond either end of the title's range, 0 to 5.
      for (std::int32_t article = -1; article <= 6; ++article) {
        std::int32_t at = -1;
        int found = 0;
        if (!navigator.GetReferenceAtPosition(article, 5, Scr(scheme), list, at)) {
          EXPECT_EQ(at, -1);
          continue;
        }
        // The cast turns a negative index into a huge number, so this one check covers both ends
        // of the list.
        ASSERT_LT(static_cast<std::size_t>(at), list.size());
        // Copied before the forward walk changes the list and index, so the backward walk starts
        // from the same position.
        SchemeList back = list;
        std::int32_t backAt = at;
        navigator.GetNextReference(list, at, 0, false, 20, found);
        EXPECT_LE(found, 20);
        navigator.GetPreviousReference(back, backAt, 0, true, 20, found);
        // Goes on from wherever the backward walk stopped, even if that walk failed.
        navigator.GetNextReference(back, backAt, 2, true, 3, found);
      }
    }
    for (int relation = 1; relation <= 5; ++relation) {
      refs::CExtScr out;
      navigator.GetNewReference(Scr(john + ".3"), relation, out);
      navigator.GetNewReference(Scr("bible"), relation, out);
      navigator.GetNewReference(Scr("tstb.1"), relation, out);
    }
    KardoRes::ReferenceSpan span;
    std::string text;
    navigator.FindReferenceSpan(john + ".3-4.3", span, &text);
    navigator.TestReferenceText(john + ".4.2");
    navigator.ConvertReferenceToSchemeText("tstb.1.1", "bible", text);
    navigator.ConvertReferenceToSchemeText(John(3, 16), "tstb", text);
  }
}

}  // namespace
}  // namespace resource::testing
