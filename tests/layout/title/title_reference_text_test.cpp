/*
 * Checks how a resource path splits into folder and name, and how the heading for an article and
 * character offset is looked up in a title. The reference data is loaded once for the suite, then
 * each lookup test opens its own small title with a known index. Expected tagged text is produced
 * by LanguageCodesToTags, so the lookup is compared with that conversion and not with spelled-out
 * tag sequences.
 */
#include "layout/title/title_reference_text.h"

#include <gtest/gtest.h>

#include <string>

#include "title_fixture.h"
#include "core/unicode/utf8.h"
#include "refs/system/bible_reference_data.h"
#include "text/tags/language_runs.h"

namespace {

std::string HeadingText(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.view()); }

TEST(ResourcePathTest, SplitsAtTheLastSeparator) {
  struct Case {
    const char16_t* path;
    const char16_t* folder;
    const char16_t* name;
  };
  // Slash and backslash both count, and the last of either kind wins. A separator in first place
  // does not split: "/book.qelhvr" stays whole as the name, while "/Library/" gives an empty name.
  const Case cases[] = {
      {u"/Library/Res/book.qelhvr", u"/Library/Res", u"book.qelhvr"},
      {u"book.qelhvr", u"", u"book.qelhvr"},
      {u"/book.qelhvr", u"", u"/book.qelhvr"},
      {u"C:\\Res\\book.qelhvr", u"C:\\Res", u"book.qelhvr"},
      {u"/Bibliothèque/Ré/book.qelhvr", u"/Bibliothèque/Ré", u"book.qelhvr"},
      {u"a\\b/c\\d.qelhvr", u"a\\b/c", u"d.qelhvr"},
      {u"/Library/", u"/Library", u""},
      {u"", u"", u""},
      {u"\\", u"", u"\\"},
  };
  for (const Case& c : cases) {
    // Both outputs start non-empty, so a case that expects "" passes only if the call overwrites
    // them.
    unicode::ustring folder(u"stale");
    unicode::ustring name(u"stale");
    HvrUtil::SplitResourcePath(c.path, folder, name);
    EXPECT_EQ(HeadingText(folder), HeadingText(c.folder)) << HeadingText(c.path);
    EXPECT_EQ(HeadingText(name), HeadingText(c.name)) << HeadingText(c.path);
  }
}

// Greek text as a language run: unit 1, the language, the text, unit 2.
const std::u16string kGreekHeading = u"Ἐν \x0001\x0408ἀρχῇ\x0002 1:1";

class TitleReferenceTextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }

  void SetUp() override {
    vestamar::test::ArticleIndexSpec articles;
    articles.articleCount = 3;
    // A missing title (nullopt) and an empty one are different inputs: the first falls back to an
    // earlier heading, the second does not.
    auto header = [&](std::int32_t article, std::int32_t offset, std::optional<std::u16string> title) {
      vestamar::test::ArticleHdrSpec hdr;
      hdr.article = article;
      hdr.charOffset = offset;
      hdr.mainArticle = offset == 0;
      hdr.title = std::move(title);
      articles.headers.push_back(hdr);
    };
    header(0, 0, u"Genesis 1:1");
    header(0, 40, std::nullopt);   // no text of its own: the heading before it covers it
    header(1, 0, kGreekHeading);
    header(2, 0, u"");             // a heading that is empty
    // Index of the first header of each article: article 0 owns headers 0 and 1, so article 1
    // starts at 2 and article 2 at 3. Adding a header above means shifting these.
    articles.articleToHdr = std::vector<std::int32_t>{0, 2, 3};
    vestamar::test::BookIndexSpec book;
    book.articles = articles;
    using title_testing::TextArticle;
    files_ = title_testing::TitleFiles::Make(
        title_testing::TitleWith({TextArticle(u"one"), TextArticle(u"two"), TextArticle(u"three")}), &book);
    files_->object->Open();
  }

  CTitle* title() { return files_->object.get(); }

  std::unique_ptr<title_testing::TitleFiles> files_;
};

TEST_F(TitleReferenceTextTest, HeadingCoveringThePositionIsTheText) {
  struct Case {
    std::int32_t article, offset;
    bool want;
    const char16_t* text;
  };
  const Case cases[] = {
      {0, 0, true, u"Genesis 1:1"},
      {0, 39, true, u"Genesis 1:1"},
      {0, 60, true, u"Genesis 1:1"},  // a header without text: the one before it
      {2, 5, false, u""},             // an empty heading
      {7, 0, false, u""},             // no such article
      {-1, 0, false, u""},
  };
  for (const Case& c : cases) {
    // Failing cases expect empty text in both modes, so only a found heading goes through the tag
    // conversion.
    for (const bool tagged : {false, true}) {
      unicode::ustring text(u"stale");
      EXPECT_EQ(HvrUtil::GetTitleReferenceText(title(), c.article, c.offset, text, tagged), c.want)
          << c.article << ":" << c.offset;
      unicode::ustring want;
      if (tagged && c.want) {
        LanguageCodesToTags(c.text, want);
      } else {
        want = c.text;
      }
      EXPECT_EQ(HeadingText(text), HeadingText(want)) << c.article << ":" << c.offset << (tagged ? " tagged" : "");
    }
  }
}

TEST_F(TitleReferenceTextTest, LanguageRunsAreTaggedOrStripped) {
  unicode::ustring plain;
  // Offset 3 lies past the article's only header, at 0, which therefore covers it.
  ASSERT_TRUE(HvrUtil::GetTitleReferenceText(title(), 1, 3, plain, false));
  EXPECT_EQ(HeadingText(plain), "Ἐν ἀρχῇ 1:1");
  unicode::ustring tagged;
  ASSERT_TRUE(HvrUtil::GetTitleReferenceText(title(), 1, 3, tagged, true));
  unicode::ustring want;
  LanguageCodesToTags(kGreekHeading.c_str(), want);
  EXPECT_EQ(tagged, want);
  // LANGUAGE TAG (U+E0001) opens the tagged runs; no run code is left.
  EXPECT_NE(tagged.view().find(u"\U000E0001"), std::u16string_view::npos);
  EXPECT_EQ(tagged.view().find(u'\x0001'), std::u16string_view::npos);
  // Stripping the tags from a copy must give the plain form back, which ties the two modes
  // together.
  unicode::ustring untagged(tagged);
  untagged.strip_language_tags();
  EXPECT_EQ(untagged, plain);
}

TEST_F(TitleReferenceTextTest, WithoutATitleOrBookNothingIsFound) {
  unicode::ustring text(u"kept");
  EXPECT_FALSE(HvrUtil::GetTitleReferenceText(nullptr, 0, 0, text, true));
  EXPECT_EQ(HeadingText(text), "kept");
  CTitle unopened;
  // The text still holds "kept" here, so this shows that an unopened title clears it, whereas a
  // null title leaves it alone.
  EXPECT_FALSE(HvrUtil::GetTitleReferenceText(&unopened, 0, 0, text, false));
  EXPECT_TRUE(text.empty());
}

}  // namespace
