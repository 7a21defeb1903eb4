// The plain text of stretches of a title's articles: the same text as the
// clipboard writer's copy of the same paragraphs, read through the title's
// article cache, and the failures that leave the caller's text alone.
#include "layout/copy/title_range_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "copy_output.h"
#include "copy_titles.h"
#include "core/log/log.h"
#include "layout/article/article.h"
#include "layout/article/article_cache.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/copy/copy_data.h"
#include "layout/runs/char_run.h"
#include "layout/runs/run.h"
#include "support/captured_log.h"
#include "text/mlstring/mlstring.h"
#include "text/tags/language_runs.h"

namespace title_range_text_test {
namespace {

using ParaList = ArticleTextSource::ParaList;

std::u16string RangeUnits(const CMLString& text) {
  return std::u16string(text.GetText().c_str(), text.GetText().size());
}

// The text without its language run markers.
std::u16string Bare(const std::u16string& units) {
  std::u16string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (units[i] == languageruns::kRunStart) {
      ++i;
    } else if (units[i] != languageruns::kRunEnd) {
      out.push_back(units[i]);
    }
  }
  return out;
}

// The writer's copy of raw positions [from, to) of a list.
std::u16string CopyOf(const CParaList& list, std::int32_t from, std::int32_t to) {
  CCopyData sink(kArticleRangeTextFlags, nullptr, nullptr);
  EXPECT_TRUE(sink.Begin());
  if (from < to) list.CopyRange(from, to, sink);
  sink.End();
  return copy_testing::Units(sink);
}

CArticle* Cached(CTitle& title, std::uint32_t article) {
  HvrUtil::CArticleCache::Entry* entry = title.GetArticleCache().FindArticle(static_cast<std::int32_t>(article));
  return entry != nullptr ? entry->article : nullptr;
}

std::size_t Lines(const std::string& log) { return static_cast<std::size_t>(std::count(log.begin(), log.end(), '\n')); }

class TitleRangeText : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(files_->object, nullptr);
    // Load both chapters into the cache once, to know their lists.
    CMLString ignored;
    for (std::uint32_t article : {0u, 1u}) {
      ASSERT_TRUE(GetArticleRangeText(&title(), article, 0, 1, &ignored));
      CArticle* cached = Cached(title(), article);
      ASSERT_NE(cached, nullptr);
      ASSERT_NE(cached->GetHeaderParaList(), nullptr);
      ASSERT_NE(cached->GetBodyParaList(), nullptr);
    }
  }
  CTitle& title() { return *files_->object; }

  std::unique_ptr<title_testing::TitleFiles> files_ = copy_testing::KjvChapters();
};

TEST_F(TitleRangeText, MatchesTheCopyOfTheSameRange) {
  // Psalm 119's third verse gets three leading positions the index does not
  // count: from its index start on, raw positions lie three further.
  const std::u16string uncounted = u"[x]";
  CParaList* psalmBody = Cached(title(), 1)->GetBodyParaList();
  CPara* third = psalmBody->GetAt(2);
  const std::int32_t thirdRaw = psalmBody->GetParaStart(third, 0, false);
  const std::int32_t thirdIndex = psalmBody->GetParaStart(third, 0, true);
  ASSERT_EQ(thirdRaw, thirdIndex);
  third->AddRun(-1,
                std::make_unique<CCharRun>(1033, uncounted.c_str(), static_cast<int>(uncounted.size()), nullptr, 0,
                                           CRun::kNotIndexed, 0),
                true);
  psalmBody->m_nLength += static_cast<std::int32_t>(uncounted.size());

  const CArticle& john = *Cached(title(), 0);
  const std::int32_t header = john.GetHeaderParaList()->m_nIndexLength;  // "John 3" and its end
  const std::int32_t body = john.GetBodyParaList()->m_nIndexLength;
  const std::int32_t psalmHeader = Cached(title(), 1)->GetHeaderParaList()->m_nIndexLength;
  ASSERT_EQ(header, 7);
  ASSERT_GT(body, 200);

  struct Case {
    const char* name;
    std::uint32_t article;
    std::int32_t start;
    std::int32_t length;
    ParaList list;
    std::int32_t from;  // raw positions in the list
    std::int32_t to;
    std::u16string words;  // found in the text without its markers
  };
  const Case cases[] = {
      {"inside the header", 0, 1, 3, ParaList::kHeader, 1, 4, u"ohn"},
      {"ending inside the header", 0, 0, 6, ParaList::kHeader, 0, 6, u"John 3"},
      {"ending at the header's end", 0, 2, header - 2, ParaList::kHeader, 2, header, u"hn 3"},
      {"from the header into the body", 0, 3, header + 17, ParaList::kBody, 0, 20, u""},
      {"inside the body", 0, header + 10, 40, ParaList::kBody, 10, 50, u""},
      {"past the body's end", 0, header + body - 12, 500, ParaList::kBody, body - 12, body, u""},
      {"length 0", 0, header + 5, 0, ParaList::kBody, 5, 5, u""},
      {"after an uncounted run", 1, psalmHeader + thirdIndex, 12, ParaList::kBody, thirdRaw + 3, thirdRaw + 15, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMLString out;
    ASSERT_TRUE(GetArticleRangeText(&title(), c.article, c.start, c.length, &out));
    const CArticle& article = *Cached(title(), c.article);
    const CParaList& list = c.list == ParaList::kHeader ? *article.GetHeaderParaList() : *article.GetBodyParaList();
    const std::u16string copied = CopyOf(list, c.from, c.to);
    const std::u16string text = RangeUnits(out);
    EXPECT_EQ(text, copied);
    // Every run keeps its language markers; the text outside them is 1033.
    EXPECT_EQ(std::count(text.begin(), text.end(), languageruns::kRunStart),
              std::count(text.begin(), text.end(), languageruns::kRunEnd));
    if (!text.empty()) {
      EXPECT_EQ(text.front(), languageruns::kRunStart);
      EXPECT_NE(text.back(), u'\\');
    }
    EXPECT_NE(Bare(text).find(c.words), std::u16string::npos) << std::string(Bare(text).begin(), Bare(text).end());
    EXPECT_EQ(Bare(text).find(uncounted), std::u16string::npos);
  }

  // The empty range writes nothing, although its raw ends lie either side
  // of the uncounted run.
  CMLString empty;
  empty.SetText(u"old", 1033);
  ASSERT_TRUE(GetArticleRangeText(&title(), 1, psalmHeader + thirdIndex, 0, &empty));
  EXPECT_EQ(RangeUnits(empty), u"");
}

TEST_F(TitleRangeText, FailuresGiveFalseAndOneLogLine) {
  for (const std::uint32_t article : {2u, 77u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(article);
    vestamar::test::CapturedLog log(kLogError, vestamar::test::CapturedLog::StandardError::kSwallow);
    CMLString out;
    out.SetText(u"kept", 1033);
    EXPECT_FALSE(GetArticleRangeText(&title(), article, 0, 10, &out));
    EXPECT_EQ(RangeUnits(out), u"kept");
    EXPECT_EQ(Lines(log.text()), 1u) << log.text();
  }
  CMLString out;
  EXPECT_FALSE(GetArticleRangeText(nullptr, 0, 0, 10, &out));
  EXPECT_FALSE(GetArticleRangeText(&title(), 0, 0, 10, nullptr));

  // Article 1's record is bytes of no article.
  auto damaged = copy_testing::OpenTitle(
      {copy_testing::ArticleOf({copy_testing::TextParagraph({{u"fine", "", 0}})}),
       std::vector<std::uint8_t>{0x01, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x09, 0x09}},
      copy_testing::TitleOptions{});
  CMLString kept;
  kept.SetText(u"kept", 1033);
  {
    vestamar::test::CapturedLog log(kLogError, vestamar::test::CapturedLog::StandardError::kSwallow);
    EXPECT_FALSE(GetArticleRangeText(damaged->object.get(), 1, 0, 10, &kept));
    EXPECT_EQ(RangeUnits(kept), u"kept");
    EXPECT_EQ(Lines(log.text()), 1u) << log.text();
  }
  EXPECT_EQ(damaged->object->GetArticleCache().GetCount(), 0);
  // The title's good article still reads.
  ASSERT_TRUE(GetArticleRangeText(damaged->object.get(), 0, 0, 4, &kept));
  EXPECT_EQ(Bare(RangeUnits(kept)), u"fine");
}

TEST_F(TitleRangeText, LoadsAnArticleOnce) {
  auto fresh = copy_testing::KjvChapters();
  CTitle& other = *fresh->object;
  CMLString first;
  CMLString second;
  ASSERT_TRUE(GetArticleRangeText(&other, 0, 10, 30, &first));
  ASSERT_EQ(other.GetArticleCache().GetCount(), 1);
  CArticle* loaded = Cached(other, 0);  // a use of its own: 2
  ASSERT_TRUE(GetArticleRangeText(&other, 0, 10, 30, &second));
  EXPECT_EQ(other.GetArticleCache().GetCount(), 1);
  EXPECT_EQ(Cached(other, 0), loaded);
  EXPECT_EQ(other.GetArticleCache().FindArticle(0)->useCount, 5) << "two calls, two looks of the test's";
  EXPECT_EQ(RangeUnits(first), RangeUnits(second));

  ASSERT_TRUE(GetArticleRangeText(&other, 1, 10, 30, &second));
  EXPECT_EQ(other.GetArticleCache().GetCount(), 2);
  EXPECT_NE(RangeUnits(first), RangeUnits(second));
  // Each title keeps its own articles.
  EXPECT_EQ(title().GetArticleCache().GetCount(), 2);
  EXPECT_NE(Cached(title(), 0), loaded);
}

}  // namespace
}  // namespace title_range_text_test
