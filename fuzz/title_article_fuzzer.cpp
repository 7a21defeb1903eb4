// Loads every article of a title read from arbitrary bytes (split as
// fuzz/title_input.h says) into two articles in turn, so that anchors are
// shared and released, with the record limit at 1 MiB. Stored and imploded
// records, lengths past their chunk and unknown kinds must give false with
// the target reset, never a crash or a large allocation.
#include <cstdint>

#include "layout/article/article.h"
#include "title_input.h"

namespace {

constexpr std::uint32_t kMostArticles = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TitleInput input(data, size);
  CTitle& title = *input.object;
  if (!title.Open()) return 0;
  CArticle first;
  CArticle second;
  for (std::uint32_t article = 0; article < kMostArticles; ++article) {
    const bool ok = title.LoadArticle(article, (article & 1) != 0 ? &first : &second, nullptr, 0);
    if (!ok && (article & 1) != 0 && first.GetArticleNumber() != CArticle::kNoNumber) __builtin_trap();
    title.FindAnchor(article);
    if (static_cast<std::int32_t>(article) >= title.GetLastArticle()) break;
  }
  first.Reset();
  title.ReleaseArticle(0xFFFFFFFF);
  return 0;
}
