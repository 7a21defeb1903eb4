// A small Bible-keyed book for the navigator's tests: John 3:14 to 4:3 of
// the title's reference map over articles 1 to 5 (article 0 and 4 hold no
// reference, chapter 4 begins in article 3), each verse ten characters, and
// a scripture index pair in the test scheme ("TSTB" 1.1, 1.2 in article 1,
// 2.1 in article 2). Verse numbers are those of the shipped maps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "indexes/book/bk_index.h"
#include "indexes/book/title_book.h"
#include "indexes/test_scheme.h"
#include "refs/maps/ref_map.h"
#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"
#include "support/book_index_writer.h"

namespace resource::testing {

inline constexpr int kJohn = 64;

struct VerseSpec {
  int chapter = 0;
  int verse = 0;
  std::int32_t article = 0;
  std::int32_t offset = 0;
};

inline std::vector<VerseSpec> JohnVerses() {
  return {{3, 14, 1, 0},  {3, 15, 1, 10}, {3, 16, 1, 20}, {3, 17, 1, 30}, {3, 18, 2, 0},
          {3, 19, 2, 10}, {4, 1, 3, 0},   {4, 2, 3, 10},  {4, 3, 5, 0}};
}

inline std::uint16_t VerseNumber(const std::string& mapName, int book, int chapter, int verse) {
  const refs::CRefMap* map = refs::TheRefMaps().FindMap(mapName);
  refs::RefNumber number = 0;
  if (map != nullptr) map->GetReferenceNumber(book, chapter, verse, number);
  return number;
}

// The Bible and scripture lists of the book, in the map of that name.
inline vestamar::test::BookIndexSpec NavigationBook(const std::string& mapName,
                                                    const std::vector<VerseSpec>& verses = JohnVerses(),
                                                    int book = kJohn) {
  using namespace vestamar::test;
  BookIndexSpec spec;
  std::vector<RefToArticleRecord> records;
  std::vector<ArticleToRefsRecord> articles;
  for (const VerseSpec& v : verses) {
    const std::uint16_t ref = VerseNumber(mapName, book, v.chapter, v.verse);
    records.push_back({ref, v.article, v.offset, v.article, v.offset + 9});
    if (articles.empty() || articles.back().article != v.article)
      articles.push_back({v.article, ref, ref});
    else
      articles.back().lastRef = ref;
  }
  spec.refToArticles = records;
  spec.articleToRefs = articles;
  spec.scriptures.push_back({indexes::testing::kTestSchemeName,
                             {{indexes::testing::Stored({1, 1}), 1, 0, 1, 4},
                              {indexes::testing::Stored({1, 2}), 1, 5, 1, 9},
                              {indexes::testing::Stored({2, 1}), 2, 0, 2, 9}},
                             {{1, {indexes::testing::Stored({1, 1}), indexes::testing::Stored({1, 2})}, {}},
                              {2, {indexes::testing::Stored({2, 1})}, {}}}});
  return spec;
}

// "bmap" of the book: John's entries.
inline std::vector<vestamar::test::MapEntry> JohnBookMap(const std::string& mapName, std::int32_t count) {
  return {{VerseNumber(mapName, kJohn, 1, 1), 0, count}};
}

class NavigationTitle : public indexes::ITitleBook {
 public:
  // The book map defaults to John's entries.
  NavigationTitle(vestamar::test::BookIndexSpec spec, std::string mapName,
                  std::uint32_t options = kBibleReferenceIndexes)
      : NavigationTitle(Built(spec, mapName), mapName, options) {}

  // Over a file written otherwise.
  NavigationTitle(const vestamar::test::IndexFileWriter& writer, std::string mapName,
                  std::uint32_t options = kBibleReferenceIndexes)
      : mapName_(std::move(mapName)), options_(options) {
    indexes::testing::TestScheme();
    bytes_ = writer.build();
    file_ = std::make_unique<input::MemFile<util::op::Noop>>(bytes_.data(), static_cast<io::offset_t>(bytes_.size()));
    book_ = std::make_unique<indexes::CBkIndex>(file_.get());
    indexes::OpenTitleBookIndex(*book_, *file_, mapName_);
  }

  // The book map defaults to John's entries.
  static vestamar::test::IndexFileWriter Built(vestamar::test::BookIndexSpec spec, const std::string& mapName) {
    if (spec.refToArticles && !spec.refBookMap)
      spec.refBookMap = JohnBookMap(mapName, static_cast<std::int32_t>(spec.refToArticles->size()));
    return vestamar::test::bookIndexFile(spec);
  }

  indexes::CBkIndex* GetBkIndex() override { return book_.get(); }
  std::int32_t GetFirstArticle() override { return 0; }
  std::int32_t GetLastArticle() override { return 5; }
  std::string_view GetRefMapName() override { return mapName_; }
  std::uint32_t GetOptions() override { return options_; }

 private:
  std::string mapName_;
  std::uint32_t options_;
  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<input::MemFile<util::op::Noop>> file_;
  std::unique_ptr<indexes::CBkIndex> book_;
};

}  // namespace resource::testing
