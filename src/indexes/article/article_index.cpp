/*
 * Loads one article index from a chunked file and answers look-ups on it. Open finds the index by
 * its path and Load fetches its titles, headers and optional article map. A look-up then goes from
 * an article to a header number, from there to the header record, and through its title offset to
 * the text. Character counts are not loaded with these parts but read on demand. Look-ups seek in
 * the loaded parts, so even const methods move a shared read position.
 */
#include "indexes/article/article_index.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "core/log/assertion.h"
#include "core/log/log.h"
#include "files/input/read_values.h"
#include "files/io/exceptions.h"
#include "files/riff/chunk_file.h"
#include "indexes/base/index_chunks.h"

namespace indexes {
namespace {

constexpr riff::Tag kArticleIndexTag = riff::makeTag("AIDX");
constexpr riff::Tag kArticleToHdrTag = riff::makeTag("atoi");
constexpr riff::Tag kCharCountsTag = riff::makeTag("ccct");

constexpr std::uint32_t kMainArticleBit = 0x80000000u;
constexpr unsigned kCountedTitle = CMLString::kStoredCount | CMLString::kStoredTerminator;

}  // namespace

CArticleIndex::~CArticleIndex() = default;

void CArticleIndex::SetPath(std::string_view parentPath) {
  path_ = riff::makeChunkPath(parentPath, kArticleIndexTag, 0, 0);
}

std::int32_t CArticleIndex::ReadInfo(input::File& input) {
  CIndexBase::ReadInfo(input);
  articleCount_ = input::ReadValue<std::int32_t>(input);
  fourthInfoValue_ = input::ReadValue<std::int16_t>(input);
  return version_;
}

void CArticleIndex::Unload() {
  titles_.reset();
  headers_.reset();
  articleToHdr_.reset();
  CIndexBase::Unload();
}

void CArticleIndex::ReadHeaderWords(input::File& /*input*/) { VESTAMAR_PORT_NOTICE(); }

void CArticleIndex::Open(CIndexInfo* owner, input::File* input, std::string_view parentPath, input::File* alternative) {
  // Load assigns only the parts it finds, so without this Close a part of the previously opened
  // index could survive.
  Close();
  SetOwnerAndInput(owner, input);
  // The path must be set before the list look-ups here and in Load, which find this index by it.
  SetPath(parentPath);
  ReadOpeningHeader(input, alternative);
  if (alternative == nullptr && input != nullptr) {
    const auto tree = ReadIndexTree(*input);
    const riff::Chunk* own = FindIndexList(*tree, path_);
    hasArticleToHdr_ = own != nullptr && FindListPart(*own, kArticleToHdrTag) != nullptr;
  }
  if (headerCount_ > 0 && input != nullptr) Load(*input);
}

void CArticleIndex::Close() { Unload(); }

void CArticleIndex::Load(input::File& input) {
  const auto tree = ReadIndexTree(input);
  const riff::Chunk* own = FindIndexList(*tree, path_);
  if (own == nullptr) return;
  // Only the titles mark the index as loaded; missing headers show up later, as the OverrunError
  // of ReadIndexHdr.
  if (const riff::Chunk* titles = FindListPart(*own, kKeyListTag)) {
    titles_ = LoadListPart(input, *titles);
    SetLoaded();
  }
  if (const riff::Chunk* headers = FindListPart(*own, kHeaderListTag)) headers_ = LoadListPart(input, *headers);
  if (hasArticleToHdr_) {
    if (const riff::Chunk* map = FindListPart(*own, kArticleToHdrTag)) articleToHdr_ = LoadListPart(input, *map);
  }
}

void CArticleIndex::ReadIndexHdr(std::int32_t n, ArticleIndexHdr& out) const {
  if (!headers_) throw io::OverrunError(0, 0, static_cast<std::uint64_t>(std::int64_t{n} * kHdrRecordSize));
  SeekRecord(*headers_, n, kHdrRecordSize);
  // Decoded into a local first, so a read that throws midway leaves `out` as it was. The reads
  // follow the stored field order.
  ArticleIndexHdr hdr;
  hdr.article = input::ReadValue<std::int32_t>(*headers_);
  hdr.bodyOffset = input::ReadValue<std::int32_t>(*headers_);
  hdr.titleOffset = input::ReadValue<std::int32_t>(*headers_);
  const auto offsetAndFlag = input::ReadValue<std::uint32_t>(*headers_);
  hdr.levelIndexOffset = input::ReadValue<std::int32_t>(*headers_);
  hdr.level = input::ReadValue<std::uint8_t>(*headers_);
  // One word packs both values: 0x80000005 is a main article at character offset 5.
  hdr.mainArticle = (offsetAndFlag & kMainArticleBit) != 0;
  hdr.charOffset = static_cast<std::int32_t>(offsetAndFlag & ~kMainArticleBit);
  out = hdr;
}

// Walks back from n to the nearest header with a title: if 7 and 6 have none and 5 has one, 7
// gives 5. On failure `out` holds header 0, or is untouched when n was negative.
bool CArticleIndex::GetClosestTitledOffsetsWithIndexHdr(std::int32_t n, std::int32_t& titledNumber,
                                                        ArticleIndexHdr& out) const {
  for (titledNumber = n; titledNumber >= 0; --titledNumber) {
    ReadIndexHdr(titledNumber, out);
    if (out.HasTitle()) return true;
  }
  titledNumber = -1;
  return false;
}

// Copies raw stored bytes from the title's offset up to the capacity or the end of the titles. The
// copy may run on past the title, so the result is a byte count, not the title's length.
int CArticleIndex::GetTitleText(std::int32_t n, char* buffer, int capacity) const {
  if (buffer == nullptr || capacity <= 0) return 0;
  std::int32_t titled = -1;
  ArticleIndexHdr hdr;
  int bytes = 0;
  if (GetClosestTitledOffsetsWithIndexHdr(n, titled, hdr) && titles_) {
    const std::int64_t left = std::int64_t{titles_->length()} - hdr.titleOffset;
    if (left > 0) {
      bytes = static_cast<int>(std::min<std::int64_t>(capacity, left));
      titles_->seek(static_cast<io::offset_t>(hdr.titleOffset));
      titles_->readBytes(buffer, static_cast<std::size_t>(bytes));
    }
  }
  // An empty text in either width: a NUL byte, or a 0 unit where there is room.
  if (bytes == 0) std::memset(buffer, 0, static_cast<std::size_t>(std::min(capacity, 2)));
  return bytes;
}

void CArticleIndex::GetHdrString(std::int32_t n, CMLString& out) const {
  char raw[kTitleBufferBytes];
  const int bytes = GetTitleText(n, raw, kTitleBufferBytes);
  CMLString title;
  if (bytes >= 2) {
    const auto* stored = reinterpret_cast<const std::uint8_t*>(raw);
    // The count is little-endian and followed by 2-byte units. With a count of 3 but only 6 bytes
    // read, (6 - 2) / 2 leaves 2 units.
    const int count = stored[0] | stored[1] << 8;
    // A count larger than the bytes read would run past the buffer.
    const int units = std::min(count, (bytes - 2) / 2);
    std::u16string text(static_cast<std::size_t>(units), u'\0');
    for (int i = 0; i < units; ++i)
      text[static_cast<std::size_t>(i)] = static_cast<char16_t>(stored[2 + 2 * i] | stored[3 + 2 * i] << 8);
    title.ReadFromMemory(text.data(), units, 0);
    title.ApplyFinalForms(titleStringOptions_);
  }
  out.Assign(title);
}

void CArticleIndex::GetKeyString(std::int32_t titleOffset, CMLString& out) const {
  // An offset outside the titles leaves `out` unchanged, whereas GetHdrString assigns it even when
  // no title is found.
  if (!titles_ || titleOffset < 0 || static_cast<std::uint32_t>(titleOffset) >= titles_->length()) return;
  titles_->seek(static_cast<io::offset_t>(titleOffset));
  CMLString title;
  title.Read(*titles_, 0, kCountedTitle);
  title.ApplyFinalForms(titleStringOptions_);
  out.Assign(title);
}

std::int32_t CArticleIndex::LastArticle() const {
  // A damaged "info" may claim any count, INT32_MIN included.
  return articleCount_ > INT32_MIN ? articleCount_ - 1 : INT32_MIN;
}

std::int32_t CArticleIndex::GetIndexHdrOfArticle(std::int32_t a) const {
  if (articleCount_ < a) a = LastArticle();
  // Without a map, article a is taken to be header a; with one, entry a is a 4-byte header number.
  if (!articleToHdr_) return a;
  SeekRecord(*articleToHdr_, a, 4);
  return input::ReadValue<std::int32_t>(*articleToHdr_);
}

std::int32_t CArticleIndex::GetArticleHdr(std::int32_t a, ArticleIndexHdr& out) const {
  const std::int32_t n = GetIndexHdrOfArticle(a);
  ReadIndexHdr(n, out);
  return n;
}

// Walks forward from the article's first header until one starts beyond the place, and answers the
// header before it. With headers 4 (article 2, offset 0), 5 (article 2, offset 100) and 6 (article
// 3), character 50 of article 2 stops at 5 and gives 4.
std::int32_t CArticleIndex::GetIndexHdrContaining(std::int32_t a, std::int32_t c) const {
  if (a < 0 || a >= articleCount_) return -1;
  // The article's first header is taken to hold its start without being
  // read. Wide arithmetic: a stored header number may be anything.
  std::int64_t i = GetIndexHdrOfArticle(a);
  const std::int64_t last = std::int64_t{headerCount_} - 1;
  ArticleIndexHdr hdr;
  const auto contains = [&] { return hdr.article == a && c >= hdr.charOffset; };
  // No later header can end the walk here, so this one is read and must itself hold the place.
  if (i == last) {
    ReadIndexHdr(static_cast<std::int32_t>(i), hdr);
    return contains() ? static_cast<std::int32_t>(i) : -1;
  }
  for (;;) {
    ++i;
    // A walk from below ends at `last`; this catches a stored number already past it.
    if (i >= headerCount_) return -1;
    ReadIndexHdr(static_cast<std::int32_t>(i), hdr);  // INT32_MIN < i < H
    if (i == last) return static_cast<std::int32_t>(contains() ? i : last - 1);
    if (a < hdr.article || (a == hdr.article && hdr.charOffset > c)) return static_cast<std::int32_t>(i - 1);
  }
}

// Searches back from the header holding the place, which is itself never the answer, for a titled
// one. The first header outside lowestArticle to a ends the search with -1. With requireMain the
// header must also be a main article's and start strictly before the place.
std::int32_t CArticleIndex::GetPrevIndexHdr(std::int32_t a, std::int32_t c, std::int32_t lowestArticle,
                                            bool requireMain) const {
  const std::int32_t n = GetIndexHdrContaining(a, c);
  if (n < 0) return n;
  ArticleIndexHdr hdr;
  for (std::int32_t k = n - 1; k >= 0; --k) {
    ReadIndexHdr(k, hdr);
    if (hdr.article < lowestArticle || hdr.article > a) return -1;
    if (!hdr.HasTitle()) continue;
    if (!requireMain) return k;
    if (hdr.mainArticle && (hdr.article < a || (hdr.article == a && hdr.charOffset < c))) return k;
  }
  return -1;
}

// The forward counterpart of GetPrevIndexHdr: it ends at the first header outside a to
// highestArticle, and with requireMain wants a start strictly after the place.
std::int32_t CArticleIndex::GetNextIndexHdr(std::int32_t a, std::int32_t c, std::int32_t highestArticle,
                                            bool requireMain) const {
  const std::int32_t n = GetIndexHdrContaining(a, c);
  if (n < 0) return -1;
  ArticleIndexHdr hdr;
  for (std::int32_t k = n + 1; k < headerCount_; ++k) {
    ReadIndexHdr(k, hdr);
    if (hdr.article < a || hdr.article > highestArticle) return -1;
    if (!hdr.HasTitle()) continue;
    if (!requireMain) return k;
    if (hdr.mainArticle && (hdr.article > a || (hdr.article == a && hdr.charOffset > c))) return k;
  }
  return -1;
}

bool CArticleIndex::ReadCharCount(std::int32_t record, std::uint32_t& out) {
  std::int32_t value = 0;
  if (!GoToAndRead(kCharCountsTag, 0, record, 4, value)) return false;
  // The cast keeps the bits, so counts above INT32_MAX come through whole. A failed read leaves
  // `out` at the caller's value.
  out = static_cast<std::uint32_t>(value);
  return true;
}

// "ccct" holds running totals, so a length is the difference of two neighbours: with entries 100
// and 250, article 1 is 150 long. Article 0 has no entry before it and subtracts 0.
std::int32_t CArticleIndex::GetArticleLength(std::int32_t a) {
  // No range check of a: the read itself refuses a place outside "ccct",
  // a negative article included.
  std::uint32_t first = 0;
  // A negative article is passed on as it is, because subtracting 1 from INT32_MIN would overflow.
  const bool firstRead = a == 0 || ReadCharCount(a < 0 ? a : a - 1, first);
  VESTAMAR_ASSERT_AS(firstRead, "GoToAndRead(RIFF_ccct, 0, 0, liArticle - 1L, sizeof(unsigned long), &dwFirstCount)");
  std::uint32_t second = 0;
  const bool secondRead = ReadCharCount(a, second);
  VESTAMAR_ASSERT_AS(secondRead, "GoToAndRead(RIFF_ccct, 0, 0, liArticle, sizeof(unsigned long), &dwSecondCount)");
  return static_cast<std::int32_t>(second - first);
}

// Gives the total up to the start of article a, or up to its end with atEnd: with entries 100, 250
// and 400, article 1 gives 100 or 250. An article past the end counts as the last one.
std::uint32_t CArticleIndex::GetCumulativeCount(std::int32_t a, bool atEnd) {
  if (a < 0) return 0;
  if (a >= articleCount_) a = LastArticle();
  std::uint32_t count = 0;
  if (atEnd) {
    const bool read = ReadCharCount(a, count);
    VESTAMAR_ASSERT_AS(read, "GoToAndRead(RIFF_ccct, 0, 0, liArticle, sizeof(unsigned long), &dwCount)");
  } else if (a != 0) {
    // LastArticle is negative when the count is zero or less, so a may be below 0 again here
    // despite the first check.
    const bool read = ReadCharCount(a < 0 ? a : a - 1, count);
    VESTAMAR_ASSERT_AS(read, "GoToAndRead(RIFF_ccct, 0, 0, liArticle - 1L, sizeof(unsigned long), &dwCount)");
  }
  return count;
}

}  // namespace indexes
