// KJV chapters copied end to end through the clipboard writer: plain text
// with CR LF, exact text with LF, verse text alone through a field filter,
// and the reference marks of every verse.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <string>
#include <vector>

#include "copy_output.h"
#include "copy_titles.h"
#include "layout/article/article.h"
#include "layout/article/para_list.h"
#include "layout/copy/copy_data.h"
#include "refs/system/bible_reference_data.h"
#include "text/lstring/lstring.h"

namespace {

using copy_testing::Units;

class CopyKjv : public testing::Test {
 protected:
  static void SetUpTestSuite() { haveReferenceData_ = refs::LoadBibleReferenceData(); }

  // The lists of article `number` written as a text range writes them.
  static std::u16string Copy(CTitle& title, std::uint32_t number, std::uint32_t flags, bool withHeader,
                             std::uint32_t fieldMask = 0) {
    CArticle article;
    EXPECT_TRUE(title.LoadArticle(number, &article, nullptr, 0));
    CCopyData sink(flags, &title, nullptr);
    if (fieldMask != 0) sink.SetFieldFilter(fieldMask);
    EXPECT_TRUE(sink.Begin());
    for (CParaList* list : {withHeader ? article.GetHeaderParaList() : nullptr, article.GetBodyParaList()}) {
      if (list != nullptr) list->CopyRange(0, list->m_nLength, sink);
    }
    // Nested writers find the list's formats.
    EXPECT_EQ(sink.GetListContext(), article.GetBodyParaList()->GetFormats());
    EXPECT_NE(sink.GetListContext(), nullptr);
    sink.End();
    return Units(sink);
  }

  // The verse texts of John 3 as the title's runs hold them.
  static std::vector<std::u16string> John3Verses() {
    std::vector<std::u16string> texts;
    for (const auto* verse : layout_testing::ChapterVerses(layout_testing::Psalm119John3(), "John", 3)) {
      CLString text(1033, verse->text.data(), static_cast<int>(verse->text.size()));
      text.ApplyTypography(7);
      std::u16string units;
      for (int i = 0; i < text.GetLength(); ++i) units.push_back(text.GetAt(i));
      texts.push_back(units);
    }
    return texts;
  }

  static std::u16string Joined(const std::vector<std::u16string>& parts, const std::u16string& between) {
    std::u16string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i == 0 ? u"" : between) + parts[i];
    return out;
  }

  static inline bool haveReferenceData_ = false;
};

TEST_F(CopyKjv, ChapterAsPlainTextWithCarriageReturns) {
  auto files = copy_testing::KjvChapters();
  const std::vector<std::u16string> verses = John3Verses();
  ASSERT_EQ(verses.size(), 36u);
  EXPECT_EQ(Copy(*files->object, 0, CD_UNICODE, false), Joined(verses, u"\r\n") + u"\r\n");
}

TEST_F(CopyKjv, ChapterAsExactTextWithLineFeeds) {
  auto files = copy_testing::KjvChapters();
  EXPECT_EQ(Copy(*files->object, 0, CD_UNICODE | CD_EXACT, false), Joined(John3Verses(), u"\n"));
}

TEST_F(CopyKjv, BibleFieldFilterKeepsVerseTextWithBreaksOnlyBetween) {
  auto files = copy_testing::KjvChapters();
  const std::uint32_t bible = files->object->GetFieldBit("bible");
  ASSERT_EQ(bible, copy_testing::kBibleField);
  // The heading is in no field: neither it nor its paragraph end is written.
  EXPECT_EQ(Copy(*files->object, 0, CD_UNICODE, true, bible), Joined(John3Verses(), u"\r\n"));
  // The words of Jesus alone: stretches of verses 3 to 21, one break
  // between them wherever text was left out.
  const std::u16string words = Copy(*files->object, 0, CD_UNICODE, true, copy_testing::kWordsOfChristField);
  EXPECT_EQ(words.substr(0, 10), u"Verily, ve");
  EXPECT_EQ(words.find(u"\r\n\r\n"), std::u16string::npos);
  EXPECT_EQ(words.back(), u'.');
}

}  // namespace
