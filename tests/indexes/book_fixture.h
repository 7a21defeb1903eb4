// A whole book for the tests of the book index and of positions: articles
// 0 to 4 of 10, 20, 30, 40 and 50 characters, contexts naming some of them,
// one scripture index pair in the test scheme, and a fake title over it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "indexes/book/bk_index.h"
#include "indexes/book/title_book.h"
#include "indexes/loaded_index_file.h"
#include "indexes/test_scheme.h"
#include "support/book_index_writer.h"

namespace indexes::testing {

inline vestamar::test::ArticleIndexSpec SampleArticleIndex() {
  vestamar::test::ArticleIndexSpec spec;
  spec.articleCount = 5;
  for (std::int32_t a = 0; a < 5; ++a) spec.headers.push_back({a, 0, true, u"Article", 0, 0, 0, {}});
  spec.charCounts = std::vector<std::uint32_t>{10, 30, 60, 100, 150};
  return spec;
}

inline vestamar::test::ContextIndexSpec SampleContexts() {
  vestamar::test::ContextIndexSpec spec;
  spec.contexts = {{"Intro", 3}, {"It\x92s", 2}, {"A?", 4}, {"*CONTENTS*", 1}};
  return spec;
}

inline vestamar::test::BookIndexSpec SampleBookSpec() {
  vestamar::test::BookIndexSpec spec;
  spec.articles = SampleArticleIndex();
  spec.contexts = SampleContexts();
  return spec;
}

class FakeTitle : public ITitleBook {
 public:
  explicit FakeTitle(const vestamar::test::BookIndexSpec& spec) : file_(vestamar::test::bookIndexFile(spec)) {
    book_ = std::make_unique<CBkIndex>(&file_.file);
    book_->Open(file_.file, nullptr, "\\", false);
  }
  CBkIndex* GetBkIndex() override { return book_.get(); }
  std::int32_t GetFirstArticle() override { return 0; }
  std::int32_t GetLastArticle() override { return book_->GetArticleIndex()->GetArticleCount() - 1; }

 private:
  LoadedIndexFile file_;
  std::unique_ptr<CBkIndex> book_;
};

}  // namespace indexes::testing
