// Titles over a book index that holds only an article index ("AIDX"), for
// the tests of the tables of contents: an outline is a list of headers, each
// with its article, offset, level and whether it is titled. Every article is
// 100 characters long; the title shows articles 0 to the last by default.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "indexes/book/bk_index.h"
#include "indexes/book/title_book.h"
#include "support/book_index_writer.h"

namespace resource::testing {

inline constexpr std::uint32_t kArticleLength = 100;

struct OutlineHdr {
  std::int32_t article = 0;
  std::int32_t offset = 0;
  std::uint8_t level = 0;
  bool titled = true;
};

// Header n is titled "H<n>"; the article count is one past the last
// header's article unless given, and "atoi" names each article's first
// header (or the next header after it, for an article without one).
inline vestamar::test::ArticleIndexSpec OutlineSpec(const std::vector<OutlineHdr>& headers,
                                                    std::optional<std::int32_t> articleCount = {}) {
  vestamar::test::ArticleIndexSpec spec;
  std::int32_t articles = headers.empty() ? 0 : headers.back().article + 1;
  spec.articleCount = articleCount.value_or(articles);
  for (std::size_t n = 0; n < headers.size(); ++n) {
    const OutlineHdr& hdr = headers[n];
    vestamar::test::ArticleHdrSpec record;
    record.article = hdr.article;
    record.charOffset = hdr.offset;
    record.level = hdr.level;
    if (hdr.titled) {
      std::u16string title = u"H";
      for (char c : std::to_string(n)) title.push_back(static_cast<char16_t>(c));
      record.title = title;
    }
    spec.headers.push_back(record);
  }
  std::vector<std::int32_t> firstHeaders;
  std::vector<std::uint32_t> counts;
  std::size_t next = 0;
  for (std::int32_t a = 0; a < spec.articleCount; ++a) {
    while (next < headers.size() && headers[next].article < a) ++next;
    firstHeaders.push_back(static_cast<std::int32_t>(next));
    counts.push_back(kArticleLength * static_cast<std::uint32_t>(a + 1));
  }
  spec.articleToHdr = firstHeaders;
  spec.charCounts = counts;
  return spec;
}

// Headers in articles 0, 1, 2, ... one per article, of the given levels,
// all titled.
inline vestamar::test::ArticleIndexSpec LevelsSpec(const std::vector<std::uint8_t>& levels) {
  std::vector<OutlineHdr> headers;
  for (std::size_t n = 0; n < levels.size(); ++n) headers.push_back({static_cast<std::int32_t>(n), 0, levels[n]});
  return OutlineSpec(headers);
}

class OutlineTitle : public indexes::ITitleBook {
 public:
  explicit OutlineTitle(const vestamar::test::ArticleIndexSpec& articles)
      : OutlineTitle(BookWith(articles), 0, articles.articleCount - 1) {}
  OutlineTitle(const vestamar::test::BookIndexSpec& spec, std::int32_t firstArticle, std::int32_t lastArticle)
      : bytes_(vestamar::test::bookIndexFile(spec).build()),
        file_(bytes_.data(), static_cast<io::offset_t>(bytes_.size())),
        book_(std::make_unique<indexes::CBkIndex>(&file_)),
        firstArticle_(firstArticle),
        lastArticle_(lastArticle) {
    book_->Open(file_, nullptr, "\\", false);
  }

  static vestamar::test::BookIndexSpec BookWith(const vestamar::test::ArticleIndexSpec& articles) {
    vestamar::test::BookIndexSpec spec;
    spec.articles = articles;
    return spec;
  }

  indexes::CBkIndex* GetBkIndex() override { return book_.get(); }
  std::int32_t GetFirstArticle() override { return firstArticle_; }
  std::int32_t GetLastArticle() override { return lastArticle_; }

 private:
  std::vector<std::uint8_t> bytes_;
  input::MemFile<util::op::Noop> file_;
  std::unique_ptr<indexes::CBkIndex> book_;
  std::int32_t firstArticle_;
  std::int32_t lastArticle_;
};

}  // namespace resource::testing
