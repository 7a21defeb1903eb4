// The resource object's own answers over small real resource files: its
// positions, relative steps, search and visual-filter articles, and the
// title-based reference answers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "layout/title/title.h"
#include "resource/kardo/reference_for_position.h"
#include "resource/resource_operations_fixture.h"

namespace resource_operations_test {

using KardoRes::CKardoResource;
using vestamar::test::MinimalResourceSpec;

// The title shows the articles first to last only.
void ShowArticles(CTitle& title, std::int32_t first, std::int32_t last) {
  // Only bit 0x0040 is cleared and the title's other flags stay as they were. The limits belong to
  // the title the resource already holds, so every later call on that resource in the same test
  // works under them. With 2 and 10, article 2 counts as shown, while 1 and 11 do not.
  title.SetTitleFlags(title.GetTitleFlags() & ~0x0040u);
  title.SetFirstArticle(first);
  title.SetLastArticle(last);
}

// ---- positions ----

TEST_F(ResourceOperationsTest, PositionsParseCheckAndDescribe) {
  // Articles count from 0, so thirteen of them make 12 the last number a position may name and 13
  // the first that is refused.
  MinimalResourceSpec spec;
  spec.articles = 13;
  auto resource = Open(spec);
  ASSERT_NE(resource->title(), nullptr);

  // Both checks share one expected column because the title still shows all its articles here;
  // they part only at the end of the test. Unreadable, empty and null strings are ordinary input
  // that gets S_FALSE, not an error code.
  const struct {
    const char16_t* position;
    HRESULT valid;
  } cases[] = {
      {u"HVR-AO:3.10", S_OK},
      {u"HVR-AOL:3.10.4", S_OK},
      {u"HVR-AO:12.0", S_OK},
      {u"HVR-AO:13.0", S_FALSE},  // past the article count
      {u"no position at all", S_FALSE},
      {u"", S_FALSE},
      {nullptr, S_FALSE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resource->IsValidPosition(c.position), c.valid) << Narrow(c.position);
    EXPECT_EQ(resource->IsPositionInResource(c.position), c.valid) << Narrow(c.position);
  }

  // The span of a position string runs from its offset over its length.
  SearchUtil::CArticleOffsetRange range;
  // The last number is a length, not an end: article 3, offset 10, length 4 becomes a span from
  // 3.10 to 3.14, since 10 + 4 = 14.
  ASSERT_TRUE(resource->ParsePosition(u"HVR-AOL:3.10.4", range));
  EXPECT_EQ(range, SearchUtil::CArticleOffsetRange(3, 10, 3, 14));
  // FormatPosition keeps only the start of the span and writes length 0. FormatRange further down
  // keeps the length as well, 14 - 10 = 4, and so gives back the very string that was parsed.
  EXPECT_EQ(Narrow(resource->FormatPosition(range)), "HVR-AOL:3.10.0");
  unicode::ustring text;
  ASSERT_TRUE(resource->FormatRange(range, text));
  EXPECT_EQ(Narrow(text), "HVR-AOL:3.10.4");

  // Without a table of contents and a reference text the article number
  // describes the place.
  const TextAnswer described = AskText([&](char16_t** out) { return resource->DescribePosition(u"HVR-AO:12.0", 0, out); });
  // The label is the article's number as the position writes it, counted from 0, with the offset
  // left out.
  EXPECT_EQ(described.result, S_OK);
  EXPECT_EQ(described.text, "12");
  // An unreadable position leaves the string pointer null, which a caller can tell from an empty
  // label. Only a missing out pointer, as in the last call of this group, is an error.
  const TextAnswer bad = AskText([&](char16_t** out) { return resource->DescribePosition(u"junk", 0, out); });
  EXPECT_EQ(bad.result, S_FALSE);
  EXPECT_TRUE(bad.null);
  EXPECT_EQ(resource->DescribePosition(u"HVR-AO:1.0", 0, nullptr), E_POINTER);

  // Articles the title does not show are outside the resource, though their
  // positions parse.
  ShowArticles(*resource->title(), 2, 10);
  // The limits were changed after the resource was opened, so the answer follows the title as it
  // stands at the time of the call. IsValidPosition does not look at these limits and still
  // accepts article 1.
  EXPECT_EQ(resource->IsPositionInResource(u"HVR-AO:1.0"), S_FALSE);
  EXPECT_EQ(resource->IsPositionInResource(u"HVR-AO:2.0"), S_OK);
  EXPECT_EQ(resource->IsPositionInResource(u"HVR-AO:11.0"), S_FALSE);
  EXPECT_EQ(resource->IsValidPosition(u"HVR-AO:1.0"), S_OK);
}

// Labels against numbers: a titled header names the place; without one a
// resource with a table of contents answers the label of the contents'
// entry there (empty), one without names the article by its number.
TEST_F(ResourceOperationsTest, LabelsAgainstNumbers) {
  // The two shapes differ in nothing but the titled headers, so a different label can come only
  // from those or from the contents flag.
  MinimalResourceSpec titled;
  titled.articles = 4;
  titled.titledHeaders = true;
  MinimalResourceSpec untitled;
  untitled.articles = 4;
  const struct {
    const char* what;
    // The rows refer to the shapes instead of copying them, so both shapes have to be declared
    // before the table and outlive it.
    const MinimalResourceSpec& spec;
    bool contents;
    HRESULT result;
    const char* text;
  } cases[] = {
      {"titled, with contents", titled, true, S_OK, "Chapter 3"},
      {"titled", titled, false, S_OK, "Chapter 3"},
      {"untitled, with contents", untitled, true, S_OK, ""},
      {"untitled", untitled, false, S_OK, "2"},
  };
  // Each row opens a resource of its own, because attaching sets the contents flag on the object
  // and would carry over into the next row.
  for (const auto& c : cases) {
    auto resource = Open(c.spec);
    // Attaching works without a driver and is what sets the contents flag; the check that follows
    // makes sure the row really runs in the state it names.
    if (c.contents) resource->AttachToDriver(nullptr);
    EXPECT_EQ((resource->flags() & CKardoResource::kHasContentsFlag) != 0, c.contents) << c.what;
    // Position 2.5 lies inside article 2. Its header reads "Chapter 3" because the titles count
    // from 1 and the articles from 0, while the untitled resource without contents answers the
    // bare "2".
    const TextAnswer described =
        AskText([&](char16_t** out) { return resource->DescribePosition(u"HVR-AO:2.5", 0, out); });
    EXPECT_EQ(described.result, c.result) << c.what;
    EXPECT_EQ(described.text, c.text) << c.what;
  }
}

TEST_F(ResourceOperationsTest, RelativePositions) {
  // Two resources over the same shape, of which only the second is attached. The rows can thus set
  // plain stepping by articles beside stepping by the headers of the contents.
  MinimalResourceSpec spec;
  spec.articles = 5;
  spec.titledHeaders = true;
  auto plain = Open(spec);
  auto withContents = Open(spec);
  withContents->AttachToDriver(nullptr);

  // In the rows, relation 1 asks for the first place, 2 for the last, 3 for the previous and 4 for
  // the next; 5 gets S_FALSE. First and last need no starting place. An answer points at the start
  // of an article: from 2.5, previous gives 1.0.0 and not the start of article 2.
  const struct {
    const char* what;
    bool contents;
    const char16_t* position;
    std::uint32_t relation;
    const char16_t* type;
    HRESULT result;
    const char* answer;
  } cases[] = {
      {"first from nothing", false, u"", 1, u"article", S_OK, "HVR-AOL:0.0.0"},
      {"first from null", false, nullptr, 1, u"article", S_OK, "HVR-AOL:0.0.0"},
      {"last from nothing", false, u"", 2, u"article", S_OK, "HVR-AOL:4.0.0"},
      {"previous from nothing", false, u"", 3, u"article", S_FALSE, ""},
      {"previous from the first", false, u"HVR-AO:0.3", 3, u"article", S_FALSE, ""},
      {"previous", false, u"HVR-AO:2.5", 3, u"article", S_OK, "HVR-AOL:1.0.0"},
      {"next", false, u"HVR-AO:2.5", 4, u"article", S_OK, "HVR-AOL:3.0.0"},
      {"next from the last", false, u"HVR-AO:4.0", 4, u"article", S_FALSE, ""},
      {"other relation", false, u"HVR-AO:2.0", 5, u"article", S_FALSE, ""},
      {"no position", false, u"junk", 4, u"article", S_FALSE, ""},
      {"null type steps articles", false, u"HVR-AO:2.5", 4, nullptr, S_OK, "HVR-AOL:3.0.0"},
      // Without Bible navigation the Bible units fail.
      {"bible book", false, u"HVR-AO:2.0", 4, u"bible-book", S_FALSE, ""},
      {"bible chapter", false, u"", 1, u"bible-chapter", S_FALSE, ""},
      // Contents headers: the nearest titled header before the one that
      // holds the place.
      {"header before", true, u"HVR-AO:2.5", 3, u"article", S_OK, "HVR-AOL:1.0.0"},
      {"header before, at the header", true, u"HVR-AO:2.0", 3, u"article", S_OK, "HVR-AOL:1.0.0"},
      {"header after", true, u"HVR-AO:2.5", 4, u"article", S_OK, "HVR-AOL:3.0.0"},
      {"no header before the first", true, u"HVR-AO:0.0", 3, u"article", S_FALSE, ""},
      {"no header after the last", true, u"HVR-AO:4.2", 4, u"article", S_FALSE, ""},
  };
  // The rows only read from the two resources, so they can share them in any order.
  for (const auto& c : cases) {
    CKardoResource& resource = c.contents ? *withContents : *plain;
    const TextAnswer answer = AskText(
        [&](char16_t** out) { return resource.GetRelativePosition(c.position, c.relation, c.type, 0, out); });
    EXPECT_EQ(answer.result, c.result) << c.what;
    // A step that leads nowhere still hands out a string, an empty one, along with S_FALSE.
    // DescribePosition differs here: it leaves the pointer null for an unreadable position.
    EXPECT_FALSE(answer.null) << c.what;
    EXPECT_EQ(answer.text, c.answer) << c.what;
  }
  EXPECT_EQ(plain->GetRelativePosition(u"HVR-AO:1.0", 4, u"article", 0, nullptr), E_POINTER);

  // A place before the title's first article is no starting place.
  ShowArticles(*plain->title(), 2, 4);
  // Article 2 follows article 1 and is shown, yet the step is refused, because the starting place
  // itself must lie within the title's limits. This comes last since the limits stay on the shared
  // resource.
  const TextAnswer before =
      AskText([&](char16_t** out) { return plain->GetRelativePosition(u"HVR-AO:1.0", 4, u"article", 0, out); });
  EXPECT_EQ(before.result, S_FALSE);
  EXPECT_EQ(before.text, "");
}

// A span over two articles is written as a saved range, which reads back
// as a position of this resource only.
TEST_F(ResourceOperationsTest, SavedRangesArePositions) {
  MinimalResourceSpec spec;
  spec.articles = 4;
  auto resource = Open(spec);
  unicode::ustring saved;
  // The HVR-AOL form names one article with an offset and a length. A span from article 1, offset
  // 3 to article 2, offset 4 crosses into a second article and is written in the other form.
  ASSERT_TRUE(resource->FormatRange(SearchUtil::CArticleOffsetRange(1, 3, 2, 4), saved));
  // With a start position of 0, rfind looks at the beginning of the text only, so npos means that
  // the text does not begin with "HVR-".
  EXPECT_EQ(Narrow(saved).rfind("HVR-", 0), std::string::npos) << Narrow(saved);
  EXPECT_EQ(resource->IsValidPosition(saved.c_str()), S_OK) << Narrow(saved);
  SearchUtil::CArticleOffsetRange range;
  ASSERT_TRUE(resource->ParsePosition(saved.c_str(), range));
  EXPECT_EQ(range.StartArticle(), 1u);
  EXPECT_EQ(range.StartOffset(), 3u);

  // The second file differs from the first in its guid alone, so the guid is what makes it refuse
  // the saved text.
  MinimalResourceSpec other = spec;
  other.guid = "VM:OTHER";
  auto second = Open(other);
  EXPECT_EQ(second->IsValidPosition(saved.c_str()), S_FALSE);
  EXPECT_EQ(second->IsPositionInResource(saved.c_str()), S_FALSE);
}

// ---- search articles and visual-filter articles ----

TEST_F(ResourceOperationsTest, SearchArticles) {
  MinimalResourceSpec spec;
  spec.articles = 5;
  auto resource = Open(spec);
  // The conversion joins the article and the hit text as they are given and checks neither. A null
  // hit counts as an empty one, and two nulls give an empty string.
  const struct {
    const char16_t* article;
    const char16_t* hit;
    const char* position;
    HRESULT valid;
  } cases[] = {
      {u"HVR-AO:4.0", u"", "HVR-AO:4.0", S_OK},
      {u"HVR-AO:4.0", nullptr, "HVR-AO:4.0", S_OK},
      {u"HVR-AOL:1.0.0", u"::OL:3.2", "HVR-AOL:1.0.0::OL:3.2", S_OK},
      {u"junk", u"", "junk", S_FALSE},
      {nullptr, nullptr, "", S_FALSE},
  };
  for (const auto& c : cases) {
    const TextAnswer position = AskText(
        [&](char16_t** out) { return resource->ConvertSearchArticleToPosition(c.article, c.hit, 0, out); });
    // Even "junk" converts with S_OK, so the result code says nothing about the position. Whoever
    // needs to know must ask IsValidSearchArticle.
    EXPECT_EQ(position.result, S_OK) << c.position;
    EXPECT_EQ(position.text, c.position);
    EXPECT_EQ(resource->IsValidSearchArticle(c.article, c.hit), c.valid) << c.position;
  }
  EXPECT_EQ(resource->ConvertSearchArticleToPosition(u"HVR-AO:4.0", u"", 0, nullptr), E_POINTER);
}

TEST_F(ResourceOperationsTest, VisualFilterArticles) {
  MinimalResourceSpec spec;
  spec.articles = 3;
  // An entry far longer than the first read, and one in UTF-8.
  const std::string longName(2000, 'x');
  // Each name is paired with the number of its article. The long one has 2001 characters, and its
  // closing "y" shows that the end of the name arrives too, not just a run of the right letter.
  spec.contexts = {{"Genesis", 0}, {longName + "y", 1}, {"Sch\xC3\xB6pfung", 2}};
  auto resource = Open(spec);

  // The offset plays no part: any place in article 0, here 0.4, gives the name of that article.
  const TextAnswer first =
      AskText([&](char16_t** out) { return resource->ConvertPositionToVisualFilterArticle(u"HVR-AO:0.4", 0, out); });
  EXPECT_EQ(first.result, S_OK);
  EXPECT_EQ(first.text, "Genesis");
  const TextAnswer whole =
      AskText([&](char16_t** out) { return resource->ConvertPositionToVisualFilterArticle(u"HVR-AO:1.0", 0, out); });
  EXPECT_EQ(whole.result, S_OK);
  EXPECT_EQ(whole.text, longName + "y");
  const TextAnswer decoded =
      AskText([&](char16_t** out) { return resource->ConvertPositionToVisualFilterArticle(u"HVR-AO:2.0", 0, out); });
  EXPECT_EQ(decoded.text, "Sch\xC3\xB6pfung");
  const TextAnswer none =
      AskText([&](char16_t** out) { return resource->ConvertPositionToVisualFilterArticle(u"junk", 0, out); });
  EXPECT_EQ(none.result, S_FALSE);
  EXPECT_TRUE(none.null);

  // The canonical position of a text carries the article's context name.
  const TextAnswer canonical =
      AskText([&](char16_t** out) { return resource->ConvertVisualFilterArticleToPosition(u"HVR-AOL:0.4.9", 0, out); });
  // The name goes in angle brackets behind the article number and the offset stays, but the length
  // is dropped: 0.4.9 becomes 0<Genesis>.4.0.
  EXPECT_EQ(canonical.result, S_OK);
  EXPECT_EQ(canonical.text, "HVR-AOL:0<Genesis>.4.0");
  // A position that already carries the name is read as well and comes back unchanged, so
  // converting twice does no harm.
  const TextAnswer back = AskText(
      [&](char16_t** out) { return resource->ConvertVisualFilterArticleToPosition(u"HVR-AOL:0<Genesis>.2.0", 0, out); });
  EXPECT_EQ(back.text, "HVR-AOL:0<Genesis>.2.0");
  const TextAnswer bad =
      AskText([&](char16_t** out) { return resource->ConvertVisualFilterArticleToPosition(u"junk", 0, out); });
  EXPECT_EQ(bad.result, S_FALSE);
  EXPECT_TRUE(bad.null);
}

TEST_F(ResourceOperationsTest, TitleBasedScoresAgainstTheMinimum) {
  auto resource = Open(BibleResource(false));
  // The score comes back as it is when it reaches the minimum, otherwise the negated minimum does:
  // 80 against 90 gives -90, 80 against 50 gives 80. Reaching it exactly is enough, as 100 against
  // 100 shows. An empty reference scores 0 whatever the minimum.
  const struct {
    const char16_t* reference;
    std::int32_t minimum;
    std::int32_t score;
  } cases[] = {
      {u"bible.1.1.40", 90, -90},  // past Genesis 1: partly present, 80
      {u"bible.1.1.40", 50, 80},
      {u"bible.1.1.3", 100, 100},
      {u"bible.5.1.1", 40, -40},
      {u"", 40, 0},
  };
  for (const auto& c : cases) {
    // No row expects 7, so a call that left the score untouched would show up. The result code is
    // S_OK in every row; only the score tells the cases apart.
    std::int32_t score = 7;
    EXPECT_EQ(resource->ScoreReference(c.reference, c.minimum, 0, &score), S_OK);
    EXPECT_EQ(score, c.score) << Narrow(c.reference) << " " << c.minimum;
  }
  EXPECT_EQ(resource->ScoreReference(u"bible.1.1.40", 50, 0, nullptr), E_POINTER);
}

TEST_F(ResourceOperationsTest, TitleBasedDataTypesAndSchemes) {
  auto resource = Open(BibleResource(false));
  const ListAnswer types =
      AskList([&](std::uint32_t* count, char16_t*** list) { return resource->GetReferenceDataTypes(count, list); });
  EXPECT_EQ(types.result, S_OK);
  EXPECT_EQ(types.texts, std::vector<std::string>{"bible"});
  EXPECT_EQ(resource->CanExploreReference(u"bible.1.1.2"), S_OK);
  // The same reference scores -40 in the test above. A negative score is not zero, so S_OK here
  // does not mean that the resource covers the reference.
  EXPECT_EQ(resource->CanExploreReference(u"bible.5.1.1"), S_OK);  // outside: a non-zero test
  EXPECT_EQ(resource->CanExploreReference(u"topic+en.Creation"), S_FALSE);

  // Converting a reference to the scheme it is already in gives it back unchanged.
  const TextAnswer scheme =
      AskText([&](char16_t** out) { return resource->ConvertReferenceToScheme(u"bible.1.1.2", u"bible", 0, out); });
  EXPECT_EQ(scheme.result, S_OK);
  EXPECT_EQ(scheme.text, "bible.1.1.2");
  const ListAnswer schemes = AskList([&](std::uint32_t* count, char16_t*** list) {
    return resource->ConvertReferenceToSchemes(u"bible.1.1.2", u"bible", 0, 0, count, list);
  });
  EXPECT_EQ(schemes.result, S_OK);  // a count argument of 0 asks for nothing
  EXPECT_TRUE(schemes.null);

  // Relation 6 is answered with E_FAIL, not with the S_FALSE that other questions use for "nothing
  // there", and no string is handed out.
  const TextAnswer tooFar =
      AskText([&](char16_t** out) { return resource->GetRelatedReference(u"bible.1.1.2", 6, 0, out); });
  EXPECT_EQ(tooFar.result, E_FAIL);
  EXPECT_TRUE(tooFar.null);

  // An unreadable position counts as success here, with a null list. Callers have to look at the
  // list and not only at the result.
  const ListAnswer outside = AskList([&](std::uint32_t* count, char16_t*** list) {
    return resource->ConvertPositionToTextReferences(u"junk", 0, count, list);
  });
  EXPECT_EQ(outside.result, S_OK);
  EXPECT_TRUE(outside.null);
}

TEST_F(ResourceOperationsTest, ReferenceForSearchResults) {
  auto resource = Open(BibleResource(false));
  const SearchUtil::CArticleOffsetRange verse(2, 1, 0);
  // This overload takes the out pointer before the flags, and answers a missing one with S_FALSE
  // where the calls above answer E_POINTER.
  const TextAnswer found =
      AskText([&](char16_t** out) { return resource->GetReferenceForPosition(verse, out, 0); });
  EXPECT_EQ(found.result, S_OK);
  EXPECT_EQ(found.text, "bible.1.2.2");
  EXPECT_EQ(resource->GetReferenceForPosition(verse, nullptr, 0), S_FALSE);

  std::vector<unicode::ustring> texts;
  // The return value is the number of references found. Both ways of asking must agree on the
  // verse, and the size is asserted before front() is used.
  EXPECT_EQ(resource->DoFindReferences(verse, unicode::ustring(u"bible"), false, texts), 1u);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(Narrow(texts.front()), "bible.1.2.2");
}

// Which data type a search result's reference comes from.
TEST(ReferenceForPositionChoice, PagesFirstWhenAsked) {
  using KardoRes::DataTypeEntry;
  // The order of the entries matters. Without the flag "bible" is chosen although "p" has an
  // answer too; with flag 2 a page type wins although "bible" stands before it.
  const std::vector<DataTypeEntry> names = {
      {unicode::ustring(u"topic+en"), 0, 0}, {unicode::ustring(u"bible"), 1, 0}, {unicode::ustring(u"vp"), 1, 0},
      {unicode::ustring(u"p"), 1, 0},        {unicode::ustring(u"text+en"), 0, 1},
  };
  // The inner function captures its own copy of the answers, so it stays usable after the argument
  // is gone. A name that is not in the map yields an empty list, which is how a data type without
  // a reference is played.
  const auto lookup = [](std::map<std::string, std::string> answers) {
    return [answers](const unicode::ustring& name) {
      std::vector<unicode::ustring> found;
      const auto at = answers.find(Narrow(name));
      if (at != answers.end()) found.push_back(Wide(at->second));
      return found;
    };
  };
  const struct {
    const char* what;
    std::uint32_t flags;
    std::map<std::string, std::string> answers;
    const char* reference;  // null: none
  } cases[] = {
      {"bible without the flag", 0, {{"bible", "bible.1.1.1"}, {"p", "page.12"}}, "bible.1.1.1"},
      {"page with the flag", 2, {{"bible", "bible.1.1.1"}, {"p", "page.12"}}, "page.12"},
      {"an empty page type lets the walk go on", 2, {{"bible", "bible.1.1.1"}, {"vp", "vp.3"}}, "vp.3"},
      {"no page: the first that has one", 2, {{"bible", "bible.1.1.1"}}, "bible.1.1.1"},
      {"topics and texts passed over", 0, {{"topic+en", "topic+en.Creation"}, {"text+en", "text+en.x"}}, nullptr},
      {"nothing", 2, {}, nullptr},
  };
  for (const auto& c : cases) {
    unicode::ustring reference;
    const bool found = KardoRes::ChooseReferenceForPosition(names, c.flags, lookup(c.answers), reference);
    EXPECT_EQ(found, c.reference != nullptr) << c.what;
    // A null expectation means that nothing may be found. The text is compared only in the other
    // rows, as a null pointer cannot be compared with a string.
    if (c.reference != nullptr) {
      EXPECT_EQ(Narrow(reference), c.reference) << c.what;
    }
  }
}

}  // namespace resource_operations_test
