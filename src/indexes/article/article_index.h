// The article index ("AIDX"): the outline of a book's numbered articles. Each
// header says that an outline entry with a title and a level begins at an
// (article, character offset); beside the headers, each article's first
// header and the running count of characters.
//
// Parts of the "AIDX" list (little-endian):
//   "info"  offset | size | meaning
//           0      | 2    | version, signed
//           2      | 4    | header count H
//           6      | 4    | article count A
//           10     | 2    | a fourth value, signed, kept and not used
//   "hlst"  H records of 21 bytes (header n at byte 21n), sorted by
//           (article, character offset):
//           0      | 4    | article
//           4      | 4    | article body offset, signed
//           8      | 4    | title offset into "klst"; negative: no title
//           12     | 4    | character offset (bits 0-30); bit 31: main article
//           16     | 4    | level index offset
//           20     | 1    | level, unsigned (deeper entries larger)
//   "klst"  titles at their title offsets: a 16-bit unit count n, n UTF-16
//           units, a 0 unit
//   "atoi"  optional: per article the 32-bit number of its first header;
//           without it article n's first header is header n
//   "ccct"  per article the 32-bit running count of characters of articles
//           0 to n together
//
// "klst", "hlst" and "atoi" are copied into memory at open, so walking the
// outline never touches the disk; "ccct" is read from the file at each call.
// An index is used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "indexes/base/index_base.h"
#include "indexes/base/list_part_file.h"
#include "text/mlstring/mlstring.h"

namespace indexes {

// One header record, its character offset split from the main-article flag.
struct ArticleIndexHdr {
  bool mainArticle = false;
  std::int32_t article = 0;
  std::int32_t titleOffset = -1;
  std::int32_t bodyOffset = 0;
  std::int32_t charOffset = 0;
  std::int32_t levelIndexOffset = 0;
  std::uint8_t level = 0;

  bool HasTitle() const { return titleOffset >= 0; }
};

class CArticleIndex : public CIndexBase {
 public:
  static constexpr std::int32_t kHdrRecordSize = 21;
  // Titles become multilingual text with these options; they include both
  // bits for which letters at word ends take their final forms.
  static constexpr unsigned kTitleStringOptions = 7;
  // The buffer GetHdrString reads a title into.
  static constexpr int kTitleBufferBytes = 1024;

  CArticleIndex() = default;
  ~CArticleIndex() override;

  void SetPath(std::string_view parentPath) override;
  // The base's two values, then the article count and the fourth value.
  std::int32_t ReadInfo(input::File& input) override;
  // Frees the lists copied into memory.
  void Unload() override;
  // Not provided on this platform: logs the port notice and reads nothing.
  void ReadHeaderWords(input::File& input) override;

  // Reads "info" and, when there are headers, copies the lists into memory.
  // With an alternative header source only its (unprovided) header words are
  // read. The index borrows owner and input.
  void Open(CIndexInfo* owner, input::File* input, std::string_view parentPath,
            input::File* alternative = nullptr);
  void Close();
  // Copies "klst", "hlst" and "atoi" (when Open found it) into memory;
  // a missing part is skipped.
  virtual void Load(input::File& input);

  // Header n; outside the header list throws io::OverrunError.
  void ReadIndexHdr(std::int32_t n, ArticleIndexHdr& out) const;
  // From n down to 0, the first titled header: true with its number and
  // fields; false with number -1 when there is none.
  bool GetClosestTitledOffsetsWithIndexHdr(std::int32_t n, std::int32_t& titledNumber,
                                           ArticleIndexHdr& out) const;
  // The raw "klst" bytes of the closest titled header at or before n: at
  // most capacity bytes, never past the list. Answers the bytes read; with
  // no titled header (or no bytes left) the buffer holds an empty text.
  int GetTitleText(std::int32_t n, char* buffer, int capacity) const;
  // The title of GetTitleText as multilingual text; empty without a title.
  // The stored unit count is believed only as far as the bytes read.
  void GetHdrString(std::int32_t n, CMLString& out) const;
  // The title stored at the offset; an offset outside "klst" leaves `out`
  // unchanged. A count past the list throws io::OverrunError, out unchanged.
  void GetKeyString(std::int32_t titleOffset, CMLString& out) const;

  // The number of article a's first header.
  std::int32_t GetIndexHdrOfArticle(std::int32_t a) const;
  // Article a's first header and its number.
  std::int32_t GetArticleHdr(std::int32_t a, ArticleIndexHdr& out) const;
  // The last header at or before (a, c), counting from a's first header;
  // -1 for an article outside 0 ... A-1 or a position before it.
  std::int32_t GetIndexHdrContaining(std::int32_t a, std::int32_t c) const;
  // The nearest titled header before / after the one containing (a, c),
  // not leaving the articles lowestArticle ... a (a ... highestArticle); with
  // requireMain only main-article headers strictly before / after (a, c)
  // count. -1 when there is none.
  std::int32_t GetPrevIndexHdr(std::int32_t a, std::int32_t c, std::int32_t lowestArticle, bool requireMain) const;
  std::int32_t GetNextIndexHdr(std::int32_t a, std::int32_t c, std::int32_t highestArticle, bool requireMain) const;

  // Characters of article a, from "ccct". A missing "ccct" fails an
  // assertion (util::RuntimeError); a place outside it throws io::OverrunError.
  std::int32_t GetArticleLength(std::int32_t a);
  // The running character position where article a begins (atEnd false) or
  // ends (atEnd true); 0 for a negative a, the last article past the end.
  std::uint32_t GetCumulativeCount(std::int32_t a, bool atEnd);

  std::int32_t GetArticleCount() const { return articleCount_; }
  std::int32_t GetFourthInfoValue() const { return fourthInfoValue_; }
  bool HasArticleToHdrList() const { return hasArticleToHdr_; }
  unsigned GetTitleStringOptions() const { return titleStringOptions_; }

 private:
  // One 32-bit value of "ccct"; false when "AIDX" or "ccct" is missing.
  bool ReadCharCount(std::int32_t record, std::uint32_t& out);

  std::int32_t articleCount_ = 0;
  std::int32_t fourthInfoValue_ = 0;
  bool hasArticleToHdr_ = false;
  std::unique_ptr<ListPartFile> titles_;
  std::unique_ptr<ListPartFile> headers_;
  std::unique_ptr<ListPartFile> articleToHdr_;
  unsigned titleStringOptions_ = kTitleStringOptions;
};

}  // namespace indexes
