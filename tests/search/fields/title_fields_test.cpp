// The fields of a real title (title_fields_fixture.h) read through the field
// references: the title's flag, the field index of each language of the
// book index, exact and prefix look-ups, key texts, and damaged indexes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/fields/text_field_references.h"
#include "search/fields/title_field_indexes.h"
#include "support/index_file_writer.h"
#include "title_fields_fixture.h"

namespace {

using field_testing::kFixedLanguageList;
using field_testing::MakeFieldTitle;
using field_testing::Utf8Of;
using KardoRes::CTextFieldReferences;
using KardoRes::CTitleFieldIndexes;
using KardoRes::FieldReference;

TEST(TitleFields, HasFieldsByTheTitlesFlagBit1) {
  auto with = MakeFieldTitle();
  auto without = MakeFieldTitle(field_testing::WithoutFields());
  EXPECT_TRUE(CTitleFieldIndexes(*with->object, kFixedLanguageList).HasFields());
  EXPECT_FALSE(CTitleFieldIndexes(*without->object, kFixedLanguageList).HasFields());
  // Without the flag nothing is built, however the indexes look.
  CTitleFieldIndexes fields(*without->object, kFixedLanguageList);
  CTextFieldReferences references(&fields, kFixedLanguageList);
  EXPECT_EQ(references.FindFieldReference(u"text+el.grace", 0, nullptr), 0);
}

TEST(TitleFields, AFieldIndexForEachLanguageOfTheIndexInformation) {
  auto title = MakeFieldTitle();
  CTitleFieldIndexes fields(*title->object, kFixedLanguageList);
  EXPECT_TRUE(fields.HasFieldIndex(field_testing::kGreek));
  EXPECT_TRUE(fields.HasFieldIndex(field_testing::kHebrew));
  EXPECT_FALSE(fields.HasFieldIndex(1033));
  EXPECT_FALSE(fields.HasFieldIndex(field_testing::kSerbianLatin));

  auto plain = MakeFieldTitle(field_testing::WithoutPhrases());
  EXPECT_FALSE(CTitleFieldIndexes(*plain->object, kFixedLanguageList).HasFieldIndex(field_testing::kGreek))
      << "a book without phrase indexes has no field index";
}

TEST(TitleFields, ExactAndPrefixLookUps) {
  auto title = MakeFieldTitle();
  CTitleFieldIndexes fields(*title->object, kFixedLanguageList);
  CTextFieldReferences references(&fields, kFixedLanguageList);
  struct Case {
    const char16_t* reference;
    int lowest;
    int quality;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {u"text+el.grace", 0, 100, {"text+el.grace"}},
      {u"text+el.gra", 0, 60, {"text+el.grace", "text+el.gracious"}},
      {u"text+el.gra", 100, 0, {}},  // a prefix only when the lowest quality allows it
      {u"text+el.gracious", 60, 100, {"text+el.gracious"}},
      {u"text+el.ab", 60, 100, {"text+el.ab"}},
      {u"text+el.gr", 0, 0, {}},  // two letters: only exactly
      {u"text+el.lord\u2019s", 0, 100, {"text+el.lord\u02BCs"}},
      {u"text+el.lord's", 0, 100, {"text+el.lord\u02BCs"}},
      {u"text+el.\u03BB\u03CC\u03B3", 0, 60, {"text+el.\u03BB\u03CC\u03B3\u03BF\u03C2"}},
      {u"text+he.grace", 0, 100, {"text+he.grace"}},  // every language reads the one list
      {u"text+en.grace", 0, 0, {}},                   // no field index for English
      {u"text+x-sym.grace", 0, 0, {}},                // only an excluded language
      {u"text+el.zebra", 0, 0, {}},
      {u"topic.grace", 0, 0, {}},  // no language is collected for this form
  };
  for (const Case& c : cases) {
    std::vector<FieldReference> found;
    EXPECT_EQ(references.FindFieldReference(c.reference, c.lowest, &found), c.quality) << Utf8Of(c.reference);
    std::vector<std::string> texts;
    for (const FieldReference& entry : found) {
      texts.push_back(Utf8Of(entry.text));
      EXPECT_TRUE(entry.ranges.empty()) << "no hit lists are read: no places";
    }
    if (c.quality != 0) {
      EXPECT_EQ(texts, c.found) << Utf8Of(c.reference);
    }
  }
  // The excluded language builds no term at all.
  std::vector<KardoRes::FieldQueryTerm> terms;
  EXPECT_FALSE(references.BuildTerms(u"text+x-sym.grace", terms));
  EXPECT_TRUE(terms.empty());
}

TEST(TitleFields, KeyTextsByNumber) {
  auto title = MakeFieldTitle();
  CTitleFieldIndexes fields(*title->object, kFixedLanguageList);
  const std::vector<std::u16string> keys = field_testing::FieldKeys();
  for (std::uint32_t i = 0; i < keys.size(); ++i) EXPECT_EQ(fields.FieldKeyText(i).view(), keys[i]) << i;
  EXPECT_TRUE(fields.FieldKeyText(static_cast<std::uint32_t>(keys.size())).empty());
  EXPECT_TRUE(fields.FieldKeyText(0xFFFFFFFFu).empty());
  EXPECT_TRUE(
      CTitleFieldIndexes(*MakeFieldTitle(field_testing::WithoutPhrases())->object, kFixedLanguageList).FieldKeyText(0).empty());
}

// A "PIDX" list of the key "grace" stored at the given key offsets, with
// the stored count and the letter map.
vestamar::test::BookIndexSpec HostileBook(const std::vector<std::uint32_t>& keyOffsets, std::int32_t storedCount,
                                          const std::vector<vestamar::test::MapEntry>& letters) {
  vestamar::test::BookIndexSpec book;
  book.languages = std::vector<std::uint16_t>{field_testing::kGreek};
  book.phrases = std::vector<vestamar::test::PhraseEntry>{};
  for (std::size_t i = 0; i < keyOffsets.size(); ++i) book.phrases->push_back({vestamar::test::narrowKey("grace"), 1, 1});
  book.phraseKeyOffsets = keyOffsets;
  book.phraseCount = storedCount;
  book.phraseLetters = letters;
  return book;
}

TEST(TitleFields, DamagedIndexesAnswerNothing) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> keyOffsets;
    std::int32_t storedCount;
    std::vector<vestamar::test::MapEntry> letters;
  };
  const Case cases[] = {
      {"a count past the file", {0}, 100000, {{u'g', 0, 100000}}},
      {"a count and no records", {}, 3, {{u'g', 0, 3}}},
      {"a key offset past the keys", {5000}, 1, {{u'g', 0, 1}}},
      {"a key offset below zero", {0x80000000u}, 1, {{u'g', 0, 1}}},
      {"key offsets that wrap round", {0xFFFFFFF4u, 0xFFFFFFFFu}, 2, {{u'g', 0, 2}}},
      {"a letter block past the list", {0}, 1, {{u'g', 50, 10}}},
      {"a letter block before the list", {0}, 1, {{u'g', -5, 10}}},
      {"a negative count", {0}, -3, {{u'g', 0, -3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vestamar::test::BookIndexSpec book = HostileBook(c.keyOffsets, c.storedCount, c.letters);
    auto title = MakeFieldTitle(field_testing::FieldTitleOptions{}, book);
    CTitleFieldIndexes fields(*title->object, kFixedLanguageList);
    CTextFieldReferences references(&fields, kFixedLanguageList);
    std::vector<FieldReference> found;
    // Exact and prefix look-ups, and key texts by number, answer nothing
    // or the one key the list really holds; none crashes.
    const int exact = references.FindFieldReference(u"text+el.grace", 0, &found);
    if (exact != 0) {
      EXPECT_EQ(Utf8Of(found.at(0).text), "text+el.grace");
    }
    const int prefix = references.FindFieldReference(u"text+el.grac", 0, &found);
    for (const FieldReference& entry : found) EXPECT_EQ(Utf8Of(entry.text), "text+el.grace");
    EXPECT_TRUE(fields.FieldKeyText(99999).empty());
    const unicode::ustring first = fields.FieldKeyText(0);
    EXPECT_TRUE(first.empty() || first.view() == u"grace");
    if (c.keyOffsets.empty() || c.keyOffsets.front() != 0) {
      EXPECT_EQ(exact, 0);
      EXPECT_EQ(prefix, 0);
      EXPECT_TRUE(first.empty());
    }
  }
}

}  // namespace
