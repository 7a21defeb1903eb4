// The scan-text implementation of the Bible data types: finds Bible
// references in running text ("see Gen 1:1-3; 2:4 here") and hands out one
// hit per reference, with its reference text and its place in the text.
//
// Candidates are the matches of the scan pattern of the book-name record
// chosen for the caller's language list (scan_pattern.h). Each is read by a
// Bible parse-render object's MultiParse; a candidate read as several
// references is cut at the record's scan separators, one piece per reference
// (spaces at a piece's start skipped; two separators in a row give an empty
// piece), pieces or references left over are dropped. A candidate read as
// nothing, or whose reading fails, gives no hit.
//
// Compiled patterns are kept per language text, exactly as passed, for the
// object's life; a pattern that does not compile is logged and tried again
// on the next call. A scan that runs into ICU's time or stack limit ends
// with the hits found before, and a log line. Texts are scanned up to their
// first 2^32 - 1 units, the reach of a hit's offsets.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/com/component.h"
#include "core/interfaces/datatypes.h"
#include "refs/records/book_name_records.h"

namespace DataTypeBibleImpl {

class ScanPattern;

// What tests may replace: the pattern a record scans with, and the component
// that reads the matches.
struct ScanTextSources {
  std::function<std::u16string(const refs::BookNameRecord&)> patternOf;
  const char* parseRenderProgId = nullptr;
};

class CQelDataTypeBibleScanText final : public Component<CQelDataTypeBibleScanText, IQelDataTypeScanText> {
 public:
  CQelDataTypeBibleScanText() = default;
  explicit CQelDataTypeBibleScanText(ScanTextSources sources) : sources_(std::move(sources)) {}

  HRESULT ScanText(const char16_t* dataType, const char16_t* text, const char16_t* language, uint32_t* count,
                   DataTypeScanTextHit** hits) override;

  // The language texts whose pattern is kept.
  std::size_t CachedPatternCount() const { return patterns_.size(); }
  bool HasCachedPattern(std::u16string_view language) const {
    return patterns_.find(std::u16string(language)) != patterns_.end();
  }

 private:
  // The pattern for a language text, compiled on first use; null when it does
  // not compile.
  std::shared_ptr<const ScanPattern> PatternFor(const std::u16string& language, const refs::BookNameRecord& record);

  ScanTextSources sources_;
  std::map<std::u16string, std::shared_ptr<const ScanPattern>> patterns_;
};

}  // namespace DataTypeBibleImpl
