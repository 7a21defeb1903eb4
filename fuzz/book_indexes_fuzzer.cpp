// Reads arbitrary bytes as an index file and opens the article, context,
// reference and cross-reference indexes over it, then runs their look-ups
// with the counts the file claims (a bounded number of calls each); then
// opens it as a title's book index and walks its references with the
// reference navigator, forward and back, in every scheme it lists. A damaged
// file may end a call with a util::RuntimeError (the read errors among them);
// anything else, or a result outside its range, is a crash for the fuzzer.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "chunk_file_input.h"
#include "core/util/runtime_error.h"
#include "entry_points.h"
#include "files/input/mem_file.h"
#include "indexes/article/article_index.h"
#include "indexes/book/bk_index.h"
#include "indexes/book/title_book.h"
#include "indexes/context/context_index.h"
#include "indexes/crossref/xref_index.h"
#include "indexes/reference/article_to_refs_index.h"
#include "indexes/reference/ref_index.h"
#include "indexes/reference/ref_to_article_index.h"
#include "refs/system/bible_reference_data.h"
#include "resource/navigation/reference_navigator.h"

namespace {

// Bounds the loops whose length would otherwise come from counts in the input, so a file claiming
// millions of headers costs at most 64 rounds.
constexpr std::int32_t kMaxCalls = 64;

// Swallows only util::RuntimeError, the one accepted way for damaged data to end a call. Another
// exception type passes through and ends the run as a crash. Giving a look-up its own wrapper
// keeps its failure from skipping the look-ups after it.
template <typename Call>
void TryIndexes(Call call) {
  try {
    call();
  } catch (const util::RuntimeError&) {
  }
}

// Accepts -1 for "not found" or a valid header number. A damaged file can claim a negative count,
// which is treated as zero: with count 3 the values -1 to 2 pass, with count -5 only -1 does.
void CheckHeader(std::int32_t found, std::int32_t count) {
  if (found < -1 || found >= std::max(count, 0)) __builtin_trap();
}

void Articles(input::File& file) {
  indexes::CArticleIndex index;
  // A failed open is swallowed and the look-ups still run, so they are also tried on an index
  // whose opening stopped partway.
  TryIndexes([&] { index.Open(nullptr, &file, "\\"); });
  // std::min caps only large counts. A zero or negative header count simply gives the loop below
  // no rounds.
  const std::int32_t headers = std::min(index.GetHeaderCount(), kMaxCalls);
  const std::int32_t articles = std::min(index.GetArticleCount(), kMaxCalls);
  for (std::int32_t n = 0; n < headers; ++n) {
    // These calls share one wrapper because they form a chain: the header read here supplies the
    // title offset for GetKeyString, which may point anywhere in a damaged file.
    TryIndexes([&] {
      CMLString title;
      index.GetHdrString(n, title);
      indexes::ArticleIndexHdr hdr;
      index.ReadIndexHdr(n, hdr);
      index.GetKeyString(hdr.titleOffset, title);
    });
  }
  // Runs from one before the first article to the capped count itself, so both edges are crossed:
  // a count of 3 tries -1, 0, 1, 2 and 3. A count below -1 gives no rounds.
  for (std::int32_t a = -1; a <= articles; ++a) {
    TryIndexes([&] { CheckHeader(index.GetIndexHdrContaining(a, 10), index.GetHeaderCount()); });
    TryIndexes([&] { CheckHeader(index.GetPrevIndexHdr(a, 1000, 0, true), index.GetHeaderCount()); });
    TryIndexes([&] { CheckHeader(index.GetNextIndexHdr(a, 0, articles, false), index.GetHeaderCount()); });
    TryIndexes([&] { index.GetArticleLength(a); });
    TryIndexes([&] { index.GetCumulativeCount(a, a % 2 == 0); });
  }
}

void Contexts(input::File& file) {
  indexes::CContextIndex index;
  TryIndexes([&] { index.Open(nullptr, &file, "\\"); });
  for (std::int32_t a = 0; a < kMaxCalls; ++a) {
    // A round trip: the text read for an article is looked up again as a context. Only the range
    // of the record is checked, not that the search leads back to the same article.
    TryIndexes([&] {
      char text[indexes::CContextIndex::kContextTextCapacity];
      index.GetContextText(a, text, sizeof text);
      std::uint32_t keyOffset = 0;
      std::int32_t article = 0;
      std::int32_t record = -1;
      if (index.FindContext(text, keyOffset, article, record)) CheckHeader(record, index.GetHeaderCount());
    });
  }
}

void References(input::File& file) {
  indexes::CRefToArticleIndex refToArticle;
  indexes::CArticleToRefsIndex articleToRefs;
  indexes::CRefIndex refIndex;
  // This index opens first because articleToRefs is handed a pointer to it. It is also declared
  // first, so it is destroyed after its user.
  TryIndexes([&] { refToArticle.Open(nullptr, nullptr, &file, "\\"); });
  TryIndexes([&] { articleToRefs.Open(nullptr, &refToArticle, &file, "\\"); });
  TryIndexes([&] { refIndex.Open(nullptr, nullptr, &file, "\\"); });
  for (std::int32_t i = 0; i < kMaxCalls; ++i) {
    // Steps of 37 spread the 64 probes over reference numbers 0 to 2331 instead of bunching them
    // at the start.
    const auto ref = static_cast<refs::RefNumber>(i * 37);
    TryIndexes([&] {
      std::int32_t at = -1;
      indexes::RefToArticleEntry entry;
      if (refToArticle.FindClosestEntry(ref, i % 2 == 0, at, entry)) CheckHeader(at, refToArticle.GetHeaderCount());
    });
    TryIndexes([&] {
      refs::RefNumber found = 0;
      // The closest-match search runs only when no reference is found at the position itself.
      if (!articleToRefs.FindRefAtPosition(i, i * 10, found))
        articleToRefs.GetClosestRefFromArticleAndOffset(i, i * 10, found);
    });
    TryIndexes([&] {
      indexes::CRefIndexHits hits(&refIndex);
      hits.Find(refs::CRef(ref));
      while (hits.NextHit() != nullptr) {
      }
    });
  }
  TryIndexes([&] {
    refToArticle.GetFirstRef();
    refToArticle.GetLastRef();
  });
}

void CrossReferences(input::File& file) {
  indexes::CXRefIndex index;
  TryIndexes([&] { index.Open(nullptr, &file, "\\"); });
  // One hits object serves every number, so Find must also work after a walk that an exception cut
  // short.
  indexes::CXRefIndexHits hits(&index);
  for (std::int32_t number = -1; number < kMaxCalls; ++number) {
    TryIndexes([&] {
      if (!hits.Find(number)) return;
      while (hits.NextHit() != nullptr) {
      }
    });
  }
}

class NavigationTitle : public indexes::ITitleBook {
 public:
  explicit NavigationTitle(indexes::CBkIndex* book) : book_(book) {}
  indexes::CBkIndex* GetBkIndex() override { return book_; }
  std::int32_t GetFirstArticle() override { return 0; }
  // A fixed last article, independent of the file's own count, so the navigator can be led to
  // articles the index does not hold.
  std::int32_t GetLastArticle() override { return kMaxCalls; }
  std::uint32_t GetOptions() override { return kBibleReferenceIndexes; }

 private:
  indexes::CBkIndex* book_;
};

// The navigator answers every damaged list itself; nothing may escape it
// but running out of memory.
void Navigate(input::File& file) {
  // Loaded once per process. The result is ignored on purpose: navigation must also hold up when
  // the reference data did not load.
  static const bool loaded = refs::LoadBibleReferenceData();
  (void)loaded;
  indexes::CBkIndex book(&file);
  bool opened = false;
  // An exception leaves opened false, so a failed open ends here. The navigator calls below have
  // no wrapper, which makes even a util::RuntimeError from them a crash.
  TryIndexes([&] { opened = indexes::OpenTitleBookIndex(book, file, ""); });
  if (!opened) return;
  NavigationTitle title(&book);
  KardoRes::CReferenceNavigator navigator(&title);
  KardoRes::SchemeList schemes;
  navigator.ListReferenceSchemes(schemes);
  for (const KardoRes::SchemeEntry& scheme : schemes) {
    const refs::CExtScr kind(scheme.reference, 0);
    for (std::int32_t article = -1; article < 8; ++article) {
      KardoRes::SchemeList list;
      std::int32_t index = -1;
      int found = 0;
      // A refusal must leave both outputs as they were initialised, with index -1 and an empty
      // list. Success must give an index inside the list.
      if (!navigator.GetReferenceAtPosition(article, article * 7, kind, list, index)) {
        if (index != -1 || !list.empty()) __builtin_trap();
        continue;
      }
      if (index < 0 || static_cast<std::size_t>(index) >= list.size()) __builtin_trap();
      // The reference, list and index are copied before the forward walk, so the backward walk and
      // the look-ups below start from the position first found, whatever that walk changes.
      const refs::CExtScr here = list[static_cast<std::size_t>(index)].reference;
      KardoRes::SchemeList back = list;
      std::int32_t backIndex = index;
      navigator.GetNextReference(list, index, 0, false, kMaxCalls, found);
      if (found > kMaxCalls) __builtin_trap();
      navigator.GetNextReference(list, index, 2, true, 2, found);
      navigator.GetPreviousReference(back, backIndex, 0, false, kMaxCalls, found);
      navigator.GetPreviousReference(back, backIndex, 2, true, 1, found);
      for (int relation = 0; relation <= 5; ++relation) {
        refs::CExtScr related;
        navigator.GetNewReference(here, relation, related);
        navigator.GetNewReference(refs::CExtScr(here, 1), relation, related);
      }
      KardoRes::ReferenceSpan span;
      std::string text;
      // The reference goes out as text and is read back by the navigator. The answers are not
      // compared; the calls only have to return without throwing.
      navigator.FindReferenceSpan(refs::CExtScr(here, 2).ToString(), span, &text);
      navigator.TestSchemeReference(here);
      navigator.ConvertReferenceToSchemeText(here.ToString(), "bible", text);
    }
  }
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(book_indexes)(const std::uint8_t* data, std::size_t size) {
  if (size < 12 || size > 0xFFFFFFFF) return 0;
  // The vector must outlive the file built over its data, and must hold at least size bytes, since
  // the file takes its length from the input and not from the vector.
  const std::vector<std::uint8_t> bytes = MendedChunkFile(data, size);
  input::MemFile<util::op::Noop> file(bytes.data(), static_cast<io::offset_t>(size));
  // The steps share the file object but build their own indexes, so damage that stops one step
  // still leaves the others to run.
  Articles(file);
  Contexts(file);
  References(file);
  CrossReferences(file);
  Navigate(file);
  return 0;
}
