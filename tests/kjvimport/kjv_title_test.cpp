// The KJV title maker: the committed excerpt always, the whole KJV (the
// "kjv" entry) when Debian's SWORD packages are installed.
#include "kjvimport/kjv_title.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "files/input/mem_file.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "kjvimport_test_data.h"
#include "real_kjv.h"
#include "titledump/title_dump.h"

namespace vestamar::kjvimport {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string_view asText(const Bytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Overlapping ones too. Through the library's find (memchr and memcmp): a
// whole-KJV check calls it some thirty thousand times over chapter records.
std::size_t occurrences(const Bytes& haystack, std::string_view needle) {
  const std::string_view text = asText(haystack);
  std::size_t count = 0;
  for (auto at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1)) ++count;
  return count;
}

// A length-prefixed mark text as the record stores it.
std::string markText(const Verse& verse) {
  const std::string text = verse.osisId.substr(0, verse.osisId.find('.')) + " " + std::to_string(verse.chapter) + ":" +
                           std::to_string(verse.verse);
  return std::string(1, static_cast<char>(text.size())) + '\0' + text;
}

struct MadeTitle {
  explicit MadeTitle(const BibleText& text, KjvTitleOptions options = {})
      : made(MakeKjvTitle(text, options)),
        title(made.title.data(), made.title.size()),
        index(made.index.data(), made.index.size()) {}
  std::string dump() { return vestamar::test::dumpTitle(title, &index); }
  // Every article's expanded record, in article order.
  std::vector<Bytes> records() {
    std::vector<Bytes> out;
    const std::string listing = dump();
    for (std::size_t at = listing.find("  article "); at != std::string::npos;
         at = listing.find("  article ", at + 1)) {
      const std::size_t offsetAt = listing.find(" at ", at) + 4;
      const auto offset = static_cast<std::uint32_t>(std::stoul(listing.substr(offsetAt)));
      out.push_back(vestamar::test::readTitleArticleRecord(title, offset).data);
    }
    return out;
  }
  KjvTitle made;
  input::MemFile<util::op::Noop> title, index;
};

// Field codes of each form in the records: inline Hebrew, inline Greek,
// numbered Hebrew (leading zero), numbered Greek.
struct CodeForms {
  std::size_t inlineHebrew = 0, inlineGreek = 0, numberedHebrew = 0, numberedGreek = 0;
};

void countForms(const Bytes& record, CodeForms& forms) {
  forms.inlineHebrew += occurrences(record, ">[");
  forms.inlineGreek += occurrences(record, ">]");
  const std::string_view text = asText(record);
  for (auto at = text.find("@STRONGS"); at != std::string_view::npos; at = text.find("@STRONGS", at + 1)) {
    auto first = at;
    while (first > 0 && std::isdigit(static_cast<unsigned char>(text[first - 1]))) --first;
    (first != at && text[first] == '0' ? forms.numberedHebrew : forms.numberedGreek) += 1;
  }
}

// Checks the verse marks (one per verse, in its chapter's article) and
// counts the field codes of each form.
CodeForms checkVersesAndCountCodes(MadeTitle& made, const BibleText& text) {
  const std::vector<Bytes> records = made.records();
  CodeForms forms;
  EXPECT_EQ(records.size(), made.made.articleCount);
  std::size_t article = 0;
  std::size_t misplaced = 0;
  for (std::size_t i = 0; i < text.verses.size(); ++i) {
    const Verse& verse = text.verses[i];
    if (i > 0 && (verse.book != text.verses[i - 1].book || verse.chapter != text.verses[i - 1].chapter)) ++article;
    if (article >= records.size()) {
      ADD_FAILURE() << "no article for " << verse.osisId;
      return forms;
    }
    if (occurrences(records[article], markText(verse)) != 1 && ++misplaced <= 5)
      ADD_FAILURE() << "no single verse mark for " << verse.osisId;
  }
  EXPECT_EQ(article + 1, records.size());
  for (const Bytes& record : records) countForms(record, forms);
  return forms;
}

TEST(KjvTitle, FieldCodesInBothForms) {
  EXPECT_EQ(StrongsFieldCode('H', 7225, true), ">[7225");
  EXPECT_EQ(StrongsFieldCode('G', 746, true), ">]746");
  EXPECT_EQ(StrongsFieldCode('H', 430, false), "0430@STRONGS");
  EXPECT_EQ(StrongsFieldCode('G', 3056, false), "3056@STRONGS");
}

TEST(KjvTitle, ExcerptMakesAChapterPerArticle) {
  OsisBookNumbers books(test::DefaultNames());
  const BibleText text = ReadOsisExport(test::Excerpt(), books);
  for (const bool imploded : {false, true}) {
    SCOPED_TRACE(imploded ? "imploded" : "stored");
    MadeTitle made(text, KjvTitleOptions{imploded});
    const std::string dump = made.dump();
    EXPECT_NE(dump.find("articles: " + std::to_string(made.made.articleCount)), std::string::npos) << dump;
    EXPECT_NE(dump.find("title: King James Version"), std::string::npos);
    EXPECT_NE(dump.find(imploded ? "imploded from" : ": stored"), std::string::npos);
    const CodeForms forms = checkVersesAndCountCodes(made, text);
    EXPECT_GT(forms.inlineHebrew + forms.inlineGreek, 0u);
    EXPECT_GT(forms.numberedHebrew + forms.numberedGreek, 0u);
  }
}

class RealKjvTitle : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::RealKjvExport().skipReason.empty()) GTEST_SKIP() << test::RealKjvExport().skipReason;
  }
};

TEST_F(RealKjvTitle, HasEveryChapterVerseMarksAndFieldCodes) {
  const BibleText& text = test::RealKjvVerses();
  MadeTitle made(text);
  EXPECT_EQ(made.made.articleCount, 1189u);
  const std::string dump = made.dump();
  EXPECT_NE(dump.find("articles: 1189\n"), std::string::npos);
  // An article is listed by its first header: a book's first chapter by the
  // book's, the others by their own.
  EXPECT_NE(dump.find("\"Genesis\""), std::string::npos);
  EXPECT_NE(dump.find("\"Gen 2\""), std::string::npos);
  EXPECT_NE(dump.find("article 1188 at "), std::string::npos);
  EXPECT_NE(dump.find("\"Rev 22\""), std::string::npos);
  const CodeForms forms = checkVersesAndCountCodes(made, text);
  EXPECT_GT(forms.inlineHebrew, 1000u);
  EXPECT_GT(forms.inlineGreek, 1000u);
  EXPECT_GT(forms.numberedHebrew, 1000u);
  EXPECT_GT(forms.numberedGreek, 1000u);
}

}  // namespace
}  // namespace vestamar::kjvimport
