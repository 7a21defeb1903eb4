#include "search/state/kardo_search_state.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/com/component.h"
#include "core/log/loglib.h"
#include "indexes/article/article_index.h"
#include "indexes/loaded_index_file.h"
#include "refs/ref/ref.h"
#include "refs/system/bible_reference_data.h"
#include "search/options/resource_search_options.h"
#include "support/article_index_writer.h"
#include "support/data_type_manager_double.h"
#include "text/mlstring/mlstring.h"

namespace {

using KardoRes::CKardoSearchState;
using KardoRes::SearchResult;
using SearchUtil::CArticleOffsetRange;
using vestamar::test::ArticleHdrSpec;
using vestamar::test::ArticleIndexSpec;

// A title of nullopt and a title of u"" are different inputs: the first is a header with no title,
// the second a titled header whose text is empty. The outlines use both, because the title search
// has to step back over either.
ArticleHdrSpec Heading(std::int32_t article, std::int32_t offset, std::optional<std::u16string> title) {
  ArticleHdrSpec hdr;
  hdr.article = article;
  hdr.charOffset = offset;
  hdr.title = std::move(title);
  return hdr;
}

// Four articles; header 1 is titled but empty, article 3 starts untitled.
//   0: (0, 0) "Genesis"   1: (0, 40) ""   2: (1, 0) untitled
//   3: (2, 0) "Exodus"    4: (3, 0) untitled
ArticleIndexSpec Outline() {
  ArticleIndexSpec outline;
  outline.articleCount = 4;
  outline.headers = {Heading(0, 0, u"Genesis"), Heading(0, 40, u""), Heading(1, 0, std::nullopt),
                     Heading(2, 0, u"Exodus"), Heading(3, 0, std::nullopt)};
  // Gives the first header of each article. Article 1 maps to header 2, not 1, because header 1 is
  // a second header inside article 0, at offset 40.
  outline.articleToHdr = std::vector<std::int32_t>{0, 2, 3, 4};
  return outline;
}

// Articles whose first header is untitled, with nothing titled before it.
ArticleIndexSpec UntitledOutline() {
  ArticleIndexSpec outline;
  outline.articleCount = 2;
  outline.headers = {Heading(0, 0, std::nullopt), Heading(1, 0, u"")};
  return outline;
}

// Opens an article index over a freshly built file. The member order matters: file is constructed
// before the constructor body passes its address to Open, and it is destroyed after index, so the
// pointer is good for the index's whole life.
struct OpenIndex {
  explicit OpenIndex(const ArticleIndexSpec& outline) : file(Build(outline)) { index.Open(nullptr, &file.file, "\\"); }
  static vestamar::test::IndexFileWriter Build(const ArticleIndexSpec& outline) {
    vestamar::test::IndexFileWriter writer;
    vestamar::test::addArticleIndex(writer, outline);
    return writer;
  }
  indexes::testing::LoadedIndexFile file;
  indexes::CArticleIndex index;
};

// A resource that knows the "bible" data type, one text reference covering
// article 1, and Bible references at articles 0 to 3.
class ResourceDouble : public KardoRes::ISearchStateResource {
 public:
  explicit ResourceDouble(indexes::CArticleIndex* index) : index_(index) {}

  // An opaque non-null pointer, good only for comparing: no CTitle object lives at this address,
  // so nothing may read through it.
  CTitle* GetSearchTitle() override { return reinterpret_cast<CTitle*>(this); }
  indexes::CArticleIndex* GetArticleIndex() override { return index_; }
  std::uint32_t GetTitleWord() override { return 19; }
  std::string GetMapName() override { return "nowhere"; }
  // Reports a match in two independent ways: the return value says whether the reference is known
  // (100 or 0), and the ranges say where it is. "text+en.empty" is known yet adds no ranges, which
  // lets the tests tell the two apart. Ranges are appended, and the pointer may be null when only
  // the answer is wanted.
  std::int32_t LookupReference(const unicode::ustring& reference, std::int32_t quality,
                               std::vector<CArticleOffsetRange>* ranges) override {
    EXPECT_EQ(quality, 100);
    // Recorded before the search of the map, so references that turn out to be unknown are listed
    // too.
    lookUps.emplace_back(reference.view());
    auto it = known.find(std::u16string(reference.view()));
    if (it == known.end()) return 0;
    if (ranges != nullptr) ranges->insert(ranges->end(), it->second.begin(), it->second.end());
    return 100;
  }
  // Looks only at the place's start article, so every offset within an article yields the same
  // reference. An article missing from the map adds nothing to the output.
  void ReferencesAt(const unicode::ustring& dataType, const CArticleOffsetRange& place,
                    std::vector<unicode::ustring>& out) override {
    EXPECT_EQ(dataType.view(), u"bible");
    auto it = bibleAt.find(place.StartArticle());
    if (it != bibleAt.end()) out.emplace_back(it->second.c_str());
  }

  // A range reads start article, start offset, end article, end offset. {1, 0, 2, 0} therefore
  // covers article 1 and stops where article 2 begins.
  std::map<std::u16string, std::vector<CArticleOffsetRange>> known{
      {u"bible", {}},
      {u"text+en.grace", {{1, 0, 2, 0}, {3, 0, 4, 0}}},
      {u"text+en.empty", {}},
  };
  // Articles 1 and 2 both lie in chapter 1.2, while 0 and 3 lie outside it on either side, so a
  // "bible.1.2" constraint has a place to refuse before and after its match.
  std::map<std::uint32_t, std::u16string> bibleAt{
      {0, u"bible.1.1.5"}, {1, u"bible.1.2.3"}, {2, u"bible.1.2.4"}, {3, u"bible.2.1.1"}};
  std::vector<std::u16string> lookUps;

 private:
  indexes::CArticleIndex* index_;
};

class ProviderDouble final : public Component<ProviderDouble, IQelDataTypeManagerProvider> {
 public:
  // The void pointer loses the static type, so the manager is converted to IUnknown explicitly
  // before it is stored. The requested interface is not looked at.
  HRESULT QueryDataTypeManager(InterfaceId, void** out) override {
    *out = static_cast<IUnknown*>(static_cast<IQelDataTypeManager*>(&manager));
    return S_OK;
  }
  vestamar::test::DataTypeManagerDouble manager;
};

using Group = std::vector<unicode::ustring>;

class SearchStateTest : public ::testing::Test {
 protected:
  SearchStateTest() {
    state.SetResource(&resource);
    state.SetProvider(&provider);
  }
  // Members are destroyed in reverse order, so the state goes first, while the resource, provider
  // and index it was given pointers to still exist.
  OpenIndex index{Outline()};
  ResourceDouble resource{&index.index};
  ProviderDouble provider;
  CKardoSearchState state;
};

TEST_F(SearchStateTest, PrepareTable) {
  struct Case {
    const char* name;
    std::vector<Group> groups;
    bool prepared;
    bool constrained;
  };
  const std::vector<Case> cases = {
      {"no groups: searched whole", {}, true, false},
      {"text ranges", {{u"text+en.grace"}}, true, true},
      {"known data type", {{u"bible.1.2"}}, true, true},
      {"unknown data types only", {{u"strongs.H1", u"greek.logos"}}, false, false},
      {"text without ranges", {{u"text+en.empty", u"topic.missing"}}, false, false},
      {"text of neither kind ignored", {{u"strongs.H1", u"bible.1.2"}}, true, true},
      {"one failing group fails all", {{u"bible.1.2"}, {u"strongs.H1"}}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Groups accumulate in a state, so each case needs its own. No provider is set here: Prepare
    // sorts out the references by asking the resource alone.
    CKardoSearchState fresh;
    fresh.SetResource(&resource);
    for (const Group& group : c.groups) fresh.AddRange(group);
    // An empty group has to be ignored. If it counted as a group without usable references, every
    // case would fail to prepare, including the one with no groups.
    fresh.AddRange({});
    EXPECT_EQ(fresh.Prepare(), c.prepared);
    // A failed Prepare leaves the state unconstrained, even when an earlier group was usable, as
    // in the last case. IsConstrained being false therefore doesn't mean that everything may be
    // searched; the result of Prepare has to be checked first.
    EXPECT_EQ(fresh.IsConstrained(), c.constrained);
  }
  CKardoSearchState noResource;
  noResource.AddRange({u"bible.1.2"});
  EXPECT_FALSE(noResource.Prepare());
}

TEST_F(SearchStateTest, DataTypeNameIsAskedWithoutItsValue) {
  state.AddRange({u"bible.1.2", u"text+en.grace"});
  ASSERT_TRUE(state.Prepare());
  // "bible.1.2" is cut to its data type "bible" before the resource is asked, while a text
  // reference is asked whole. Comparing the complete list also proves that each is asked once, in
  // the order added.
  EXPECT_EQ(resource.lookUps, (std::vector<std::u16string>{u"bible", u"text+en.grace"}));
}

TEST_F(SearchStateTest, PassesConstraintsTable) {
  // Chapter 1.2 (articles 1 and 2) AND the first range of text+en.grace
  // (article 1 only: the second range is not taken).
  state.AddRange({u"bible.1.2"});
  state.AddRange({u"text+en.grace"});
  ASSERT_TRUE(state.Prepare());
  struct Case {
    CArticleOffsetRange place;
    bool passes;
  };
  const Case cases[] = {
      {{1, 5, 1, 9}, true},   // in both
      {{0, 5, 0, 6}, false},  // chapter 1.1
      {{2, 0, 2, 3}, false},  // in the chapter, past the text range's end
      {{3, 0, 3, 1}, false},  // the second text range is not a constraint
      {{4, 0, 4, 1}, false},  // at the article count
      {{9, 0, 9, 1}, false},  // past it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place.StartArticle());
    EXPECT_EQ(state.PassesConstraints(c.place), c.passes);
  }
}

// Without groups only the article count limits a place. With four articles, 3 is the last valid
// number, and its offset 99 passes because offsets aren't checked against the article's length.
TEST_F(SearchStateTest, UnconstrainedChecksOnlyTheArticleNumber) {
  ASSERT_TRUE(state.Prepare());
  EXPECT_TRUE(state.PassesConstraints({3, 99, 3, 100}));
  EXPECT_FALSE(state.PassesConstraints({4, 0, 4, 0}));
}

TEST_F(SearchStateTest, MatchedReferencesSkipTheCompareUntilPrepare) {
  state.AddRange({u"bible.1.2"});
  ASSERT_TRUE(state.Prepare());
  // A reference, not a copy, so later reads see the count as the compare double raises it.
  int& calls = provider.manager.compare.calls;
  EXPECT_TRUE(state.PassesConstraints({1, 0, 1, 1}));
  const int afterFirst = calls;
  // Guards the equality below, which would also hold if the compare were never called at all.
  EXPECT_GT(afterFirst, 0);
  // Another offset in article 1 yields the same "bible.1.2.3", whose match is remembered, so the
  // count stays put. Prepare forgets such matches, and the same place then costs a compare again.
  EXPECT_TRUE(state.PassesConstraints({1, 5, 1, 6}));
  EXPECT_EQ(calls, afterFirst);
  ASSERT_TRUE(state.Prepare());
  EXPECT_TRUE(state.PassesConstraints({1, 5, 1, 6}));
  EXPECT_GT(calls, afterFirst);
}

TEST_F(SearchStateTest, SettersAndOptionTests) {
  state.SetIdentifier(u"KJV");
  // A null identifier is ignored and the earlier one stays.
  state.SetIdentifier(nullptr);
  EXPECT_EQ(state.GetIdentifier().view(), u"KJV");
  EXPECT_EQ(state.GetTitleWord(), 19u);
  EXPECT_EQ(state.GetMapName(), "nowhere");

  state.AddRange({u"bible.1.2"});
  ASSERT_TRUE(state.Prepare());
  ASSERT_TRUE(state.PassesConstraints({1, 0, 1, 1}));
  EXPECT_NE(state.GetDataTypeManager(), nullptr);
  ProviderDouble other;
  // Setting another provider drops the manager obtained from the previous one. The prepared
  // constraints survive, as the copy taken below is still constrained.
  state.SetProvider(&other);
  EXPECT_EQ(state.GetDataTypeManager(), nullptr);

  state.SetAppliesToResults(true);
  const CKardoSearchState copy = state;
  EXPECT_TRUE(copy.AppliesToResults());
  EXPECT_TRUE(copy.IsConstrained());

  CTitle* title = state.GetTitle();
  ASSERT_NE(title, nullptr);
  state.SetResource(nullptr);
  EXPECT_EQ(state.GetResource(), nullptr);
  // The title is kept by the state and outlives the resource, whereas the index, title word and
  // map name are asked of the resource and fall back to null, zero and empty without one.
  EXPECT_EQ(state.GetTitle(), title);
  EXPECT_EQ(state.GetArticleIndex(), nullptr);
  EXPECT_EQ(state.GetTitleWord(), 0u);
  EXPECT_TRUE(state.GetMapName().empty());
  EXPECT_FALSE(state.Prepare());

  EXPECT_TRUE(state.WantsVerseHits());
  EXPECT_TRUE(state.WantsWordHits());
  KardoRes::ResourceSearchOptions options;
  state.SetOptions(&options);
  // Set after SetOptions on purpose: the state keeps the pointer, so it sees later changes to the
  // caller's options. With no options set, both kinds of hits are wanted.
  options.bits.set(KardoRes::ResourceSearchOptions::kNoVerseHits);
  EXPECT_FALSE(state.WantsVerseHits());
  EXPECT_TRUE(state.WantsWordHits());
  options.bits.reset();
  options.bits.set(KardoRes::ResourceSearchOptions::kNoWordHits);
  EXPECT_TRUE(state.WantsVerseHits());
  EXPECT_FALSE(state.WantsWordHits());

  EXPECT_TRUE(state.AcceptReference(nullptr, {}, u""));
}

TEST_F(SearchStateTest, GetResultFindsAddsAndUnfinishes) {
  KardoRes::ResourceResults results(u"KJV");
  SearchResult& added = CKardoSearchState::GetResult(results, 2, 7);
  EXPECT_EQ(added.article, 2u);
  EXPECT_EQ(added.offset, 7u);
  added.score = 5;
  results.Finish();
  ASSERT_TRUE(results.IsFinished());
  SearchResult& found = CKardoSearchState::GetResult(results, 2, 7);
  // The same address shows that the existing entry was found rather than a second one added for
  // article 2, offset 7.
  EXPECT_EQ(&found, &added);
  EXPECT_EQ(found.score, 5);
  // Finding an entry reopens the results just as adding one does, since the caller receives a
  // reference it may change.
  EXPECT_FALSE(results.IsFinished());
  EXPECT_EQ(results.CollectedCount(), 1u);
}

// Runs one of the two title functions and returns what it printed to standard output. The logger
// is shared by the whole process, so its trace setting is put back before returning.
std::string CapturedTitleTrace(const CKardoSearchState& state, bool second, std::int32_t article, std::int32_t offset,
                               SearchResult& result, bool traceOn) {
  loglib::Logger& logger = loglib::Logger::instance();
  const bool was = logger.traceOn();
  logger.setTraceOn(traceOn);
  testing::internal::CaptureStdout();
  if (second) {
    state.RenderPositionAsTitle2(article, offset, result);
  } else {
    state.RenderPositionAsTitle(article, offset, result);
  }
  const std::string out = testing::internal::GetCapturedStdout();
  logger.setTraceOn(was);
  return out;
}

TEST_F(SearchStateTest, TitlesFromTheArticleIndex) {
  struct Case {
    const char* name;
    std::int32_t article;
    std::int32_t offset;
    std::u16string title;
  };
  // Article 1, offset 3 falls in header 2, which is untitled. Header 1 before it is empty, so the
  // walk goes on to header 0 and "Genesis", crossing an article boundary.
  const Case cases[] = {
      {"header found", 0, 10, u"Genesis"},
      {"empty heading walks back", 0, 45, u"Genesis"},
      {"untitled header reads the one before", 1, 3, u"Genesis"},
      {"next titled header", 2, 0, u"Exodus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SearchResult result;
    result.title = u"stale";
    // Tracing is on, yet nothing may be printed: only a title that can't be found is reported.
    EXPECT_EQ(CapturedTitleTrace(state, false, c.article, c.offset, result, true), "");
    EXPECT_EQ(result.title.view(), c.title);
    EXPECT_EQ(result.language.view(), u"en");
  }
}

TEST(SearchStateTitles, MissingTitleIsEmptyAndTracedOnlyWhenAsked) {
  OpenIndex untitled{UntitledOutline()};
  ResourceDouble resource{&untitled.index};
  CKardoSearchState state;
  state.SetResource(&resource);
  struct Case {
    bool second;
    std::int32_t article;
    const char* function;
  };
  // Article 7 is past the two articles of this outline, while article 1 exists but has no title at
  // or before it. For article 1 the trace names RenderPositionAsTitle2 although the first function
  // was called, so that one hands the work on.
  const Case cases[] = {
      {false, 7, "RenderPositionAsTitle"}, {false, 1, "RenderPositionAsTitle2"}, {true, 0, "RenderPositionAsTitle2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.article);
    SearchResult result;
    result.title = u"stale";
    EXPECT_EQ(CapturedTitleTrace(state, c.second, c.article, 3, result, false), "");
    EXPECT_TRUE(result.title.empty());
    // Made stale again because the untraced run has already cleared it; otherwise the second check
    // would prove nothing.
    result.title = u"stale";
    const std::string traced = CapturedTitleTrace(state, c.second, c.article, 3, result, true);
    EXPECT_TRUE(result.title.empty());
    EXPECT_NE(traced.find("Title for article: " + std::to_string(c.article) + " and offset: 3 could not be found\n"),
              std::string::npos)
        << traced;
    EXPECT_NE(traced.find(c.function), std::string::npos) << traced;
  }
}

// Maps language ids to tags for SetTitleFromText. Null stands for a language that has no tag.
const char* FakeTag(int id) {
  switch (id) {
    case 1033:
      return "en-US";
    case 1032:
      return "el";
    default:
      return nullptr;
  }
}

TEST(SearchStateTitles, SetTitleFromTextLanguages) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::u16string, int>> runs;
    std::u16string title;
    std::u16string language;
  };
  const std::u16string logos = u"\u03BB\u03CC\u03B3\u03BF\u03C2";
  // Unicode tag characters are U+E0000 plus an ASCII code, so U+E0065 is "e" and the first run is
  // marked "en-US" in full. U+E0001 opens each tag, and U+E0001 U+E007F at the end cancels
  // tagging.
  const std::u16string taggedMix = std::u16string(u"\U000E0001\U000E0065\U000E006E\U000E002D\U000E0055\U000E0053In ") +
                                   u"\U000E0001\U000E0065\U000E006C" + logos + u"\U000E0001\U000E007F";
  const Case cases[] = {
      {"English only", {{u"In the beginning", 1033}}, u"In the beginning", u"en"},
      {"one other language", {{logos, 1032}}, logos, u"el"},
      {"a language without a tag", {{u"abc", 4000}}, u"abc", u"en"},
      {"no text", {}, u"", u"en"},
      {"two languages keep tags", {{u"In ", 1033}, {logos, 1032}}, taggedMix, u"kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMLString text;
    for (const auto& [part, language] : c.runs) {
      CMLString run;
      run.SetText(part.c_str(), language);
      text.Append(run);
    }
    SearchResult result;
    // A value no case produces, so the test can see whether the language was written. Text in one
    // language sets it to the main part of the tag ("en-US" gives "en"), with "en" also used for
    // no tag or no text. Mixed text leaves it alone, as the title itself carries the tags.
    result.language = u"kept";
    CKardoSearchState::SetTitleFromText(text, result, &FakeTag);
    EXPECT_EQ(result.title.view(), c.title);
    EXPECT_EQ(result.language.view(), c.language);
  }
}

class SearchStateReferenceTitle : public ::testing::Test {
 protected:
  // Loaded once for the suite, since turning a CRef into text needs the Bible reference tables.
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }
};

TEST_F(SearchStateReferenceTitle, EncodedInTheStateMap) {
  OpenIndex index{Outline()};
  ResourceDouble resource{&index.index};
  CKardoSearchState state;
  SearchResult result;
  state.SetReferenceTitle(refs::CRef(5), result);
  // The literal is split because a hex escape takes every hex digit that follows: joined up, \x01
  // and the "b" of "bible" would become the single character \x01b.
  EXPECT_EQ(result.title.view(),
            u"\x01"
            u"bible.1.1.5");
  state.SetResource(&resource);
  // With a resource set, its map name is inserted after the data type, so the same reference now
  // reads "bible+nowhere". Without one the name is left out.
  state.SetReferenceTitle(refs::CRef(5), result);
  EXPECT_EQ(result.title.view(),
            u"\x01"
            u"bible+nowhere.1.1.5");
}

}  // namespace
