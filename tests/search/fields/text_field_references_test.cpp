/*
 * Checks how a text reference such as "text+en.grace" is turned into field look-ups and how the
 * finds are turned back into references, ranges and scores. A fake title and a four-entry language
 * list stand in for a real resource, so the expected values can be read from the tables here. A
 * reference is first split into a language part and a value, then becomes one or more terms for
 * each usable language, and the title is asked for those terms with match type 3 (whole text) or
 * 13 (prefix). The references of an article take another path: key numbers set beforehand are
 * resolved to texts through the title. Output lists are often filled with a stale entry first, to
 * show that the calls replace what they are given.
 */
#include "search/fields/text_field_references.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using KardoRes::CTextFieldReferences;
using KardoRes::FieldDescriptor;
using KardoRes::FieldQueryTerm;
using KardoRes::FieldReference;
using KardoRes::FoundFieldTerm;
using SearchUtil::CArticleOffsetRange;

struct FakeLanguage {
  std::uint16_t id;
  const char* tag;
};
// 1800 is one of the languages whose fields are never searched; the title
// below has no field index for en-GB.
constexpr FakeLanguage kLanguages[] = {{1033, "en-US"}, {2057, "en-GB"}, {1032, "el"}, {1800, "x-sym"}};

// Writes the matching IDs in table order and never more than `capacity`. The count is zeroed
// first, so a prefix without a match reports none. "en" gives 1033 and 2057, "x" gives 1800, "zz"
// nothing.
void FakeIdsByPrefix(const char* prefix, int capacity, std::uint16_t* ids, int* count) {
  *count = 0;
  for (const FakeLanguage& language : kLanguages) {
    if (*count < capacity && std::strncmp(language.tag, prefix, std::strlen(prefix)) == 0)
      ids[(*count)++] = language.id;
  }
}

// An ID outside the table gives null, not an empty tag.
const char* FakeTagOf(int id) {
  for (const FakeLanguage& language : kLanguages) {
    if (language.id == id) return language.tag;
  }
  return nullptr;
}

// Handing the two functions in keeps these tests independent of a loaded language list.
constexpr KardoRes::FieldLanguageList kFakeLanguages{&FakeIdsByPrefix, &FakeTagOf};

// `language` holds the tag and not the numeric ID, because LookUp compares it with the tag in the
// term. Each place is an article and an offset in it.
struct StoredField {
  std::u16string language;
  std::u16string text;
  std::vector<FoundFieldTerm::Place> places;
};

// A title with field indexes for en-US, el and x-sym, holding known terms.
class FakeTitleFields : public KardoRes::ITitleFields {
 public:
  bool hasFields = true;
  std::vector<std::uint32_t> entryCounts{3, 0, 1};
  std::vector<StoredField> fields{
      {u"en-US", u"grace", {{4, 10}, {7, 0}}},
      {u"en-US", u"gracious", {{5, 2}}},
      {u"en-US", u"Lord\u02BCs", {{9, 1}}},
      {u"en-US", u"holy spirit", {{2, 3}}},
      {u"en-US", u"ab", {{1, 1}}},
      {u"el", u"\u03BB\u03CC\u03B3\u03BF\u03C2", {{3, 3}}},
  };
  std::map<std::uint32_t, std::u16string> keys{{0, u"grace"}, {1, u"holy spirit"}, {2, u"Genesis 1"}};
  std::map<std::uint32_t, std::u16string> articleTexts{{11, u"Genesis 1:1"}};
  // Match type of each LookUp call in order, so a test can see which searches were made and also
  // that one was not made.
  std::vector<std::uint32_t> lookUpTypes;

  bool HasFields() const override { return hasFields; }
  std::vector<std::uint32_t> FieldEntryCounts() const override { return entryCounts; }
  // 2057 is missing, so "en" yields a term for en-US only. 1800 is present, so when x-sym yields
  // no term, the reason is its exclusion and not a missing index.
  bool HasFieldIndex(std::uint16_t id) const override { return id == 1033 || id == 1032 || id == 1800; }
  // Appends to `found` without clearing it, in the order of `fields`, so that order decides which
  // exact match counts as the first one.
  void LookUp(const FieldQueryTerm& term, std::uint32_t matchType, std::vector<FoundFieldTerm>& found) override {
    lookUpTypes.push_back(matchType);
    for (const StoredField& field : fields) {
      if (field.language != term.language.view()) continue;
      // Only type 13 compares the beginning; any other type needs the whole text. "grac" therefore
      // finds nothing with 3, but "grace" and "gracious" with 13.
      const bool match = matchType == 13 ? field.text.starts_with(term.text.view()) : field.text == term.text.view();
      if (match) found.push_back({unicode::ustring(field.text.c_str()), field.places});
    }
  }
  unicode::ustring FieldKeyText(std::uint32_t id) const override {
    auto it = keys.find(id);
    return it == keys.end() ? unicode::ustring() : unicode::ustring(it->second.c_str());
  }
  unicode::ustring ArticleFieldText(std::uint32_t article) const override {
    auto it = articleTexts.find(article);
    return it == articleTexts.end() ? unicode::ustring() : unicode::ustring(it->second.c_str());
  }
};

std::u16string Plain(const unicode::ustring& text) { return std::u16string(text.view()); }

struct ExpectedTerm {
  std::u16string text;
  std::u16string language;
  std::uint32_t matchType;
};

// Empty `terms` means that BuildTerms must return false; `dataType` is then not compared.
struct BuildCase {
  const char* name;
  std::u16string reference;
  std::u16string dataType;
  std::vector<ExpectedTerm> terms;
};

// The value starts after the first point, so "text+en.a.b" asks for "a.b". A leading star changes
// the match type to 13 but stays in the term's text. A typographic apostrophe gives two terms, as
// typed and with U+02BC, while a straight one gives only the U+02BC form.
TEST(TextFieldReferences, BuildTermsTable) {
  const std::vector<BuildCase> cases = {
      {"exact word in the one indexed English", u"text+en.grace", u"text+en", {{u"grace", u"en-US", 3}}},
      {"full tag",
       u"text+el.\u03BB\u03CC\u03B3\u03BF\u03C2",
       u"text+el",
       {{u"\u03BB\u03CC\u03B3\u03BF\u03C2", u"el", 3}}},
      {"star asks for a prefix", u"text+en.*gra", u"text+en", {{u"*gra", u"en-US", 13}}},
      {"blanks travel as underscores", u"text+en.holy_spirit", u"text+en", {{u"holy spirit", u"en-US", 3}}},
      {"spaces trimmed", u"text+en._grace_", u"text+en", {{u"grace", u"en-US", 3}}},
      {"straight apostrophe stored as modifier", u"text+en.Lord's", u"text+en", {{u"Lord\u02BCs", u"en-US", 3}}},
      {"typographic apostrophe adds a second term",
       u"text+en.Lord\u2019s",
       u"text+en",
       {{u"Lord\u2019s", u"en-US", 3}, {u"Lord\u02BCs", u"en-US", 3}}},
      {"language tags dropped from the value", u"text+en.gr\U000E0061ace", u"text+en", {{u"grace", u"en-US", 3}}},
      {"a later point belongs to the value", u"text+en.a.b", u"text+en", {{u"a.b", u"en-US", 3}}},
      {"only excluded languages", u"text+x.grace", u"", {}},
      {"no language matches", u"text+zz.grace", u"", {}},
      {"text dot collects no language", u"text.grace", u"", {}},
      {"topic dot collects no language", u"topic.grace", u"", {}},
      {"topic plus topics collects no language", u"topic+topics.grace", u"", {}},
      {"other data type", u"bible.1.1.1", u"", {}},
      {"nothing after the point", u"text+en.", u"", {}},
      {"blank value", u"text+en.__", u"", {}},
  };
  FakeTitleFields title;
  CTextFieldReferences references(&title, kFakeLanguages);
  for (const BuildCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The stale term must be gone afterwards in the failing cases too, where the expected size is
    // 0.
    std::vector<FieldQueryTerm> terms{{u"stale", u"en", 3}};
    unicode::ustring dataType;
    EXPECT_EQ(references.BuildTerms(unicode::ustring(c.reference.c_str()), terms, &dataType), !c.terms.empty());
    ASSERT_EQ(terms.size(), c.terms.size());
    for (std::size_t i = 0; i < terms.size(); ++i) {
      EXPECT_EQ(Plain(terms[i].text), c.terms[i].text);
      EXPECT_EQ(Plain(terms[i].language), c.terms[i].language);
      EXPECT_EQ(terms[i].matchType, c.terms[i].matchType);
    }
    if (!c.terms.empty()) {
      EXPECT_EQ(Plain(dataType), c.dataType);
    }
  }
}

TEST(TextFieldReferences, TitleWithoutFieldsBuildsAndListsNothing) {
  FakeTitleFields title;
  title.hasFields = false;
  CTextFieldReferences references(&title, kFakeLanguages);
  std::vector<FieldQueryTerm> terms;
  EXPECT_FALSE(references.BuildTerms(u"text+en.grace", terms));
  std::vector<FieldDescriptor> descriptors;
  EXPECT_EQ(references.ListFields(descriptors), 0u);
  // Article 0 is given fields, so the empty answer below comes from the title having none and not
  // from missing article data.
  references.SetArticleFields(0, {{0, 1}});
  std::vector<unicode::ustring> found{u"stale"};
  std::uint32_t count = 9;
  references.ReferencesOfArticle(0, &found, &count);
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(count, 0u);
}

// An exact find scores 100 and a prefix find 60, and `lowest` decides which searches are worth
// making. For "grac", 0 allows type 3 and then 13, while 61 stops after type 3. With 101 not even
// the exact search is made. The prefix search follows only when nothing exact was found, and not
// for the two-character "gr".
TEST(TextFieldReferences, FindFieldReferenceQualities) {
  struct Case {
    const char* name;
    std::u16string reference;
    std::int32_t lowest;
    std::int32_t quality;
    std::vector<std::u16string> texts;
    std::vector<std::uint32_t> lookUps;
  };
  const std::vector<Case> cases = {
      {"exact takes the first found only", u"text+en.grace", 0, 100, {u"text+en.grace"}, {3}},
      {"prefix when no exact", u"text+en.grac", 0, 60, {u"text+en.grace", u"text+en.gracious"}, {3, 13}},
      {"prefix refused above 60", u"text+en.grac", 61, 0, {}, {3}},
      {"above 100 asks nothing", u"text+en.grace", 101, 0, {}, {}},
      {"two characters never as a prefix", u"text+en.gr", 0, 0, {}, {3}},
      {"two characters found exactly", u"text+en.ab", 0, 100, {u"text+en.ab"}, {3}},
      {"typographic apostrophe finds the stored modifier",
       u"text+en.Lord\u2019s",
       0,
       100,
       {u"text+en.Lord\u02BCs"},
       {3, 3}},
      {"found text written as a reference", u"text+en.holy_spirit", 0, 100, {u"text+en.holy_spirit"}, {3}},
      {"unresolvable form", u"topic.grace", 0, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new title for each case, so that the recorded look-ups start empty.
    FakeTitleFields title;
    CTextFieldReferences references(&title, kFakeLanguages);
    std::vector<FieldReference> found{{u"stale", {}}};
    EXPECT_EQ(references.FindFieldReference(unicode::ustring(c.reference.c_str()), c.lowest, &found), c.quality);
    EXPECT_EQ(title.lookUpTypes, c.lookUps);
    // With quality 0 the test makes no demand on `found`, which may still hold the stale entry.
    if (c.quality == 0) continue;
    ASSERT_EQ(found.size(), c.texts.size());
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_EQ(Plain(found[i].text), c.texts[i]);
  }
}

TEST(TextFieldReferences, FoundRangesRunToTheNextArticle) {
  FakeTitleFields title;
  CTextFieldReferences references(&title, kFakeLanguages);
  std::vector<FieldReference> found;
  ASSERT_EQ(references.FindFieldReference(u"text+en.grace", 0, &found), 100);
  ASSERT_EQ(found.size(), 1u);
  // Each place becomes a range that ends at offset 0 of the following article: {4, 10} runs to {5,
  // 0}, and {7, 0} to {8, 0}.
  EXPECT_EQ(found[0].ranges, (std::vector<CArticleOffsetRange>{{4, 10, 5, 0}, {7, 0, 8, 0}}));

  std::vector<CArticleOffsetRange> positions{{1, 1, 1, 1}};
  EXPECT_EQ(references.PositionsOfReference(u"text+en.grac", positions), 3u);
  // Positions are points, with start and end equal. "grac" has no exact match, so the prefix finds
  // are used: two places of "grace" and one of "gracious". They come in look-up order and are not
  // sorted by article, so 5 stands after 7.
  EXPECT_EQ(positions, (std::vector<CArticleOffsetRange>{{4, 10, 4, 10}, {7, 0, 7, 0}, {5, 2, 5, 2}}));
  EXPECT_EQ(references.PositionsOfReference(u"text+en.nothing", positions), 0u);
  EXPECT_TRUE(positions.empty());
}

// The answer is 4 for an exact find and for a mere prefix find alike, and 0 when nothing is found
// or the reference names no language.
TEST(TextFieldReferences, SupportsReference) {
  FakeTitleFields title;
  CTextFieldReferences references(&title, kFakeLanguages);
  EXPECT_EQ(references.SupportsReference(u"text+en.grace"), 4);
  EXPECT_EQ(references.SupportsReference(u"text+en.grac"), 4);
  EXPECT_EQ(references.SupportsReference(u"text+en.xyz"), 0);
  EXPECT_EQ(references.SupportsReference(u"topic+topics.grace"), 0);
}

TEST(TextFieldReferences, ListFieldsCountsFieldsWithEntries) {
  FakeTitleFields title;
  CTextFieldReferences references(&title, kFakeLanguages);
  std::vector<FieldDescriptor> descriptors(1);
  EXPECT_EQ(references.ListFields(descriptors), 3u);
  for (const FieldDescriptor& d : descriptors) {
    EXPECT_TRUE(d.name.empty());
    EXPECT_EQ(d.flags, 0u);
  }
}

TEST(TextFieldReferences, ReferencesOfArticleLeaveOutItsOwnHeading) {
  FakeTitleFields title;
  CTextFieldReferences references(&title, kFakeLanguages);
  // The first argument is the article of the first list: article 10 has key 0, article 11 has keys
  // 0, 1 and 2.
  references.SetArticleFields(10, {{0}, {0, 1, 2}});
  std::vector<unicode::ustring> found{u"stale"};
  std::uint32_t count = 0;
  // Key 2, "Genesis 1", is how the article's own text "Genesis 1:1" begins, so it is left out of
  // the list. The count still includes it: 3 against two texts. The blank in "holy spirit" comes
  // back as an underscore.
  references.ReferencesOfArticle(11, &found, &count);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(Plain(found[0]), u"grace");
  EXPECT_EQ(Plain(found[1]), u"holy_spirit");
  EXPECT_EQ(count, 3u);

  // The list may be null when only the count is wanted.
  references.ReferencesOfArticle(10, nullptr, &count);
  EXPECT_EQ(count, 1u);
  // The neighbours on both sides of articles 10 and 11. For 9 an unsigned 9 - 10 would wrap to a
  // huge index, so the lower bound matters as much as the upper; both must empty the list and zero
  // the count.
  for (std::uint32_t outside : {9u, 12u}) {
    references.ReferencesOfArticle(outside, &found, &count);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(count, 0u);
  }
}

}  // namespace
