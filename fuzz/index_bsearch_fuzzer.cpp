// Reads arbitrary bytes as an index file: its language list, and look-ups of
// every search kind in its lists, with the header count its "info" claims.
// A look-up must answer -1 or an index inside its range; a failure to read
// the file must be a util::RuntimeError (or std::bad_alloc, never reached
// with the file's own counts). Anything else is a crash for the fuzzer.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "chunk_file_input.h"
#include "core/util/runtime_error.h"
#include "entry_points.h"
#include "files/input/mem_file.h"
#include "indexes/base/index_base.h"
#include "indexes/base/index_info.h"
#include "indexes/bsearch/hdr_search.h"
#include "indexes/bsearch/value_search.h"

namespace {

class FuzzIndex : public indexes::CIndexBase {
 public:
  explicit FuzzIndex(const char* path) { path_ = path; }
  void SetPath(std::string_view /*parentPath*/) override {}
};

void CheckFound(std::int32_t found, std::int32_t lo, std::int32_t hi) {
  if (found != -1 && (found < lo || found > hi)) __builtin_trap();
}

std::int32_t HeaderCount(input::File& file, const char* path) {
  FuzzIndex index(path);
  try {
    if (index.ReadInfoFromFile(file)) return std::max(index.GetHeaderCount(), 0);
  } catch (const util::RuntimeError&) {
  }
  return 0;
}

template <typename Search, typename Key>
void LookUp(Search& search, const Key& key, std::int32_t count) {
  std::uint8_t record[32];
  CheckFound(search.SearchAll(key, record), 0, count - 1);
  CheckFound(search.SearchRange(key, count / 3, count / 2, record), count / 3, count / 2);
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(index_bsearch)(const std::uint8_t* data, std::size_t size) {
  if (size < 12 || size > 0xFFFFFFFF) return 0;
  const std::vector<std::uint8_t> bytes = MendedChunkFile(data, size);
  input::MemFile<util::op::Noop> file(bytes.data(), static_cast<io::offset_t>(size));
  indexes::CIndexInfo info;
  try {
    info.Read(file);
  } catch (const util::RuntimeError&) {
  }

  const std::int32_t contexts = HeaderCount(file, "\\CIDX");
  indexes::CContextHdrSearch context;
  context.Init(1, contexts, "\\CIDX", &file);
  LookUp(context, "Gen", contexts);

  const std::int32_t words = HeaderCount(file, "\\PIDX");
  indexes::CPartialWordHdrSearch partial;
  partial.Init(1033, -1, 1, words, "\\PIDX", &file);
  LookUp(partial, CLString("ab"), words);
  indexes::CPhraseHdrSearch phrase;
  phrase.Init(1033, -1, 1, words, "\\PIDX", &file);
  LookUp(phrase, CLString("ab"), words);

  const std::int32_t scriptures = HeaderCount(file, "\\STAX");
  refs::CScr scr;
  scr.AppendField(1);
  scr.AppendField(2);
  indexes::CClosestScrToArticleHdrSearch closestScr;
  closestScr.Init(nullptr, 1, scriptures, "\\STAX", &file);
  std::uint8_t record[32];
  try {
    CheckFound(closestScr.SearchClosest(scr, 0, scriptures - 1, record), 0, scriptures - 1);
  } catch (const util::RuntimeError&) {
  }

  const std::int32_t articles = HeaderCount(file, "\\ATSX");
  indexes::CClosestArticleToScrsHdrSearch closestArticle;
  closestArticle.Init(1, articles, "\\ATSX", &file);
  try {
    CheckFound(closestArticle.SearchClosest(5, record), 0, articles - 1);
  } catch (const util::RuntimeError&) {
  }
  const std::int32_t refs = HeaderCount(file, "\\RTAX");
  indexes::CClosestRefToArticleHdrSearch closestRef;
  closestRef.Init(1, refs, "\\RTAX", &file);
  try {
    CheckFound(closestRef.SearchClosest(100, 0, refs - 1, record, true), 0, refs - 1);
  } catch (const util::RuntimeError&) {
  }
  indexes::CRefHdrSearch ref;
  ref.Init(1, refs, "\\RTAX", &file);
  LookUp(ref, std::int64_t{100}, refs);
  return 0;
}
