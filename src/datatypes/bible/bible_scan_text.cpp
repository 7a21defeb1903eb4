/*
 * Finds reference candidates in a text with a language's compiled pattern and turns them into hits
 * placed in the caller's original text. ScanText creates the reader, gets the pattern, folds blank
 * runs into single spaces and lets ScanMatcher walk the folded text; ReportMatch has each match
 * read and adds its hits to a vector, which is moved into the output array at the end. Match
 * positions count units of the folded text and go through BlankRunsAsSpaces::Original before they
 * reach a hit.
 */
#include "datatypes/bible/bible_scan_text.h"

#include <unicode/utypes.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/log/loglib.h"
#include "core/unicode/wide_text.h"
#include "datatypes/bible/bible_language.h"
#include "datatypes/bible/book_name_lookup.h"
#include "datatypes/bible/scan_pattern.h"
#include "datatypes/manager/data_type_log.h"

namespace DataTypeBibleImpl {
namespace {

using DataTypeManager::detail::LogText;

constexpr const char* kLogCategory = "DataTypeBibleImpl";

// A hit's start and length are 32-bit.
constexpr std::size_t kMaxScannedUnits = UINT32_MAX;

// The parse-render object that reads the matches of one call.
class MatchReader {
 public:
  // Throws E_FAIL when the object cannot be made or lacks the interface, so a constructed reader
  // can be dereferenced without a check.
  explicit MatchReader(const char* progId) {
    object_.reset(CreateObjectByName(GetClassRegistry(), progId));
    if (object_ != nullptr) QueryInterfaceAs(object_.get(), &reader_);
    if (reader_ == nullptr) ThrowResult(E_FAIL);
  }
  IQelDataTypeParseRender& operator*() const { return *reader_; }

 private:
  std::unique_ptr<IUnknown> object_;
  IQelDataTypeParseRender* reader_ = nullptr;
};

struct MatchContext {
  const char16_t* dataType;
  const char16_t* language;
  std::u16string_view separators;
  IQelDataTypeParseRender& reader;
  std::vector<DataTypeScanTextHit>& hits;
};

// The scanned text with each run of blanks as one space, as the patterns
// write the words of a name, and where each of its units stands in the text.
class BlankRunsAsSpaces {
 public:
  explicit BlankRunsAsSpaces(std::u16string_view text) : original_(text) {
    bool plain = true;
    for (std::size_t i = 0; i < text.size() && plain; ++i) {
      // A lone space passes; a tab, a no-break space or a second blank in a row means the text
      // must be folded.
      plain = !IsNameBlank(text[i]) || (text[i] == u' ' && (i + 1 == text.size() || !IsNameBlank(text[i + 1])));
    }
    if (plain) return;
    text_.reserve(text.size());
    positions_.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (IsNameBlank(text[i]) && i > 0 && IsNameBlank(text[i - 1])) continue;
      positions_.push_back(i);
      text_ += IsNameBlank(text[i]) ? u' ' : text[i];
    }
    // One entry past the last unit lets a match's end be mapped. For "Gen  1:1" the folded text
    // has 7 units and positions_ is 0, 1, 2, 3, 5, 6, 7, 8, so the end 7 maps to 8.
    positions_.push_back(text.size());
  }

  std::u16string_view text() const { return positions_.empty() ? original_ : std::u16string_view(text_); }
  // The text position of a unit of text() (or of its end).
  std::size_t Original(std::size_t at) const { return positions_.empty() ? at : positions_[at]; }

 private:
  std::u16string_view original_;
  std::u16string text_;
  std::vector<std::size_t> positions_;  // empty while the text has no run to fold
};

void AddHit(MatchContext& context, char16_t*& reference, std::size_t start, std::size_t end, int32_t score) {
  DataTypeScanTextHit& hit = context.hits.emplace_back();
  // Takes the text over from the holder; the null left in the slot keeps the holder from freeing
  // it. The hit is added first, so if that throws the holder still owns the text.
  hit.reference = std::exchange(reference, nullptr);
  hit.start = static_cast<uint32_t>(start);
  hit.length = static_cast<uint32_t>(end - start);
  hit.quality = static_cast<uint32_t>(std::clamp(score, 0, 100));
}

// Reads one match and adds its hits: the whole match for one reference, one
// piece per reference for several.
void ReportMatch(MatchContext& context, const BlankRunsAsSpaces& scanned, const ScanMatch& match) {
  const std::u16string matched(scanned.text().substr(match.start, match.end - match.start));
  WideStrListHolder references;
  int32_t score = 0;
  const HRESULT read = context.reader.MultiParse(context.dataType, matched.c_str(), context.language,
                                                 references.countSlot(), references.textsSlot(), &score);
  // A failed reading reports nothing; the holder frees what it handed out.
  if (read < 0 || references.size() == 0) return;
  if (references.size() == 1) {
    AddHit(context, references[0], scanned.Original(match.start), scanned.Original(match.end), score);
    return;
  }
  std::size_t offset = 0;
  for (uint32_t k = 0; k < references.size(); ++k) {
    while (offset < matched.size() && matched[offset] == u' ') ++offset;
    // With ; as a separator, "Gen 1:1-3; 2:4" gives the pieces 0 to 9 and 11 to 14: the search
    // stops at unit 9, offset becomes 10 and the space is skipped. When no separator is left, the
    // piece runs to the end of the match.
    const std::size_t separator = std::min(matched.find_first_of(context.separators, offset), matched.size());
    AddHit(context, references[k], scanned.Original(match.start + offset), scanned.Original(match.start + separator),
           score);
    if (separator == matched.size()) break;
    offset = separator + 1;
  }
}

void LogCompileFailure(std::u16string_view pattern, const UParseError& error) {
  LOGLIB_EVENT(kLogCategory, "DataTypeBibleScanText");
  LOGLIB_EVENT(kLogCategory, "Invalid Regular Expression: '" << LogText(pattern) << "'. ");
  LOGLIB_EVENT(kLogCategory, "Error at line " << error.line);
  LOGLIB_EVENT(kLogCategory, ", offset " << error.offset << ".");
}

}  // namespace

std::shared_ptr<const ScanPattern> CQelDataTypeBibleScanText::PatternFor(const std::u16string& language,
                                                                         const refs::BookNameRecord& record) {
  // The key is the language text, not the record, so two texts that choose the same record each
  // compile its pattern.
  const auto cached = patterns_.find(language);
  if (cached != patterns_.end()) return cached->second;
  const std::u16string source =
      sources_.patternOf ? sources_.patternOf(record) : std::u16string(record.scanPattern.view());
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError{};
  std::shared_ptr<const ScanPattern> pattern = ScanPattern::Compile(source, status, parseError);
  if (pattern == nullptr) {
    LogCompileFailure(source, parseError);
    return nullptr;
  }
  patterns_.emplace(language, pattern);
  return pattern;
}

HRESULT CQelDataTypeBibleScanText::ScanText(const char16_t* dataType, const char16_t* text, const char16_t* language,
                                            uint32_t* count, DataTypeScanTextHit** hits) {
  return MethodFrame([&] {
    ClearOutParams(hits, count);
    // Made before the pattern is looked up, so a component that cannot be created fails the call
    // even when there would be nothing to scan.
    const MatchReader reader(sources_.parseRenderProgId != nullptr
                                 ? sources_.parseRenderProgId
                                 : CLSID_DataTypeBibleImpl_QelDataTypeBibleParseRender);
    const refs::BookNameRecord& record = ChooseBookNameRecord(language);
    const std::shared_ptr<const ScanPattern> pattern = PatternFor(std::u16string(WideStrView(language)), record);
    if (pattern == nullptr) return;

    std::u16string_view scanned = WideStrView(text);
    if (scanned.size() > kMaxScannedUnits) {
      LOGLIB_EVENT(kLogCategory,
                   "ScanText: only the first " << kMaxScannedUnits << " of " << scanned.size() << " units are scanned");
      // Cut before folding, so that each mapped position, the end included, fits the 32-bit fields
      // AddHit casts to.
      scanned = scanned.substr(0, kMaxScannedUnits);
    }
    std::vector<DataTypeScanTextHit> found;
    MatchContext context{dataType, language, record.scanSeparators.view(), *reader, found};
    // The matcher works on a view of `folded`, which itself may view the caller's text, so
    // `folded` must be declared first and outlive the matcher.
    const BlankRunsAsSpaces folded(scanned);
    ScanMatcher matcher(*pattern, folded.text());
    ScanMatch match;
    while (matcher.Next(match)) ReportMatch(context, folded, match);
    // A stop by failure does not fail the call: it is logged, with the position mapped back to the
    // caller's text, and the hits found so far are still handed out.
    if (U_FAILURE(matcher.stopStatus())) {
      LOGLIB_EVENT(kLogCategory, "ScanText stopped at unit "
                                     << folded.Original(matcher.stopPosition()) << " of " << scanned.size() << " ("
                                     << u_errorName(matcher.stopStatus()) << "); " << found.size()
                                     << " references found before");
    }
    if (found.empty()) return;
    // Allocated once scanning is done, so an exception during the scan has no array to leak. With
    // no hits the outputs keep their cleared values.
    auto* array = new DataTypeScanTextHit[found.size()];
    std::move(found.begin(), found.end(), array);
    *hits = array;
    *count = static_cast<uint32_t>(found.size());
  });
}

namespace {
const ClassRegistration<CQelDataTypeBibleScanText> kRegisterBibleScanText(
    CLSID_DataTypeBibleImpl_QelDataTypeBibleScanText);
}  // namespace

}  // namespace DataTypeBibleImpl
