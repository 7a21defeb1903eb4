// CInterlinearData: the interlinear lines of a title (an original-language
// text with transliteration, lemma, morphology, Strong's numbers, gloss and
// so on stacked under each word), in the title's own numbering, and the
// order in which they are shown. Every interlinear stack of the title's
// articles keeps one list of runs per line and asks this object which lines
// are shown, in which order, with which default format and direction.
//
// Order entries are line numbers; a line switched off is stored as its
// number plus 1000.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/collections/object.h"
#include "core/unicode/ustring.h"

class CFormat;
class CUnicodeFontMap;
class ITitle;

class CInterlinearData : public CObject {
 public:
  // Flags of the data.
  static constexpr std::uint16_t kFromTitleTable = 0x0001;
  static constexpr std::uint16_t kMadeByDisplay = 0x0002;
  // Option bits of a line.
  static constexpr std::uint32_t kShownByDefault = 0x02;
  static constexpr std::uint32_t kRightToLeftLine = 0x08;  // anchored right in a left-to-right paragraph
  static constexpr std::uint32_t kLeftToRightLine = 0x10;  // in a right-to-left paragraph
  // State bit of a line.
  static constexpr std::uint32_t kAvailable = 0x01;
  // An order entry at or above this is a line switched off.
  static constexpr std::int32_t kSwitchedOff = 1000;

  struct Line {
    std::uint16_t language = 0;
    std::string fontName;
    CUnicodeFontMap* fontMap = nullptr;  // decodes the line's 8-bit values
    CFormat* lineFormat = nullptr;  // not owned; built by MakeLineFormat
    CFormat* measureFormat = nullptr;  // not owned; measures an empty line
    std::string name;  // table version 1
    unicode::ustring nameText;  // table version 2
    unicode::ustring dataTypeName;
    std::uint32_t fields = 0;
    std::uint32_t options = 0;
    std::uint32_t state = 0;
  };

  // `title` is not owned and may be null (no line formats then).
  explicit CInterlinearData(ITitle* title = nullptr) : title_(title) {}
  CInterlinearData(const CInterlinearData&) = delete;
  CInterlinearData& operator=(const CInterlinearData&) = delete;
  MFCObjectType GetObjectType() const override { return MFCObjectType::InterlinearData; }

  // Appends a default description, available, and its number to the order,
  // shown.
  Line& AddLine();
  // Null when n is not below the line count.
  Line* GetLine(std::int32_t n);
  const Line* GetLine(std::int32_t n) const;
  std::int32_t GetLineCount() const { return static_cast<std::int32_t>(lines_.size()); }

  // -1 past the end (and below 0).
  std::int32_t GetOrderEntry(std::int32_t i) const;
  std::int32_t GetOrderCount() const { return static_cast<std::int32_t>(order_.size()); }
  // Ignored when i is outside the order.
  void SetOrderEntry(std::int32_t i, std::int32_t entry);
  // The line numbers in display order; with `shownOnly` switched-off lines
  // are left out.
  void GetOrder(bool shownOnly, std::vector<std::int32_t>& out) const;

  static bool IsUnavailable(const Line& line) { return (line.state & kAvailable) == 0; }
  static bool HasOption(const Line& line, std::uint32_t bit) { return (line.options & bit) != 0; }
  static void SetOption(Line& line, std::uint32_t bit, bool on);
  static void SetState(Line& line, std::uint32_t bit, bool on);
  // A null or empty text leaves the name empty.
  static void SetDataTypeName(Line& line, const char16_t* text);
  static const unicode::ustring& GetDataTypeName(const Line& line) { return line.dataTypeName; }

  // Out-of-range line numbers are ignored, and read as null.
  void SetMeasureFormat(std::int32_t n, CFormat* format);
  CFormat* GetMeasureFormat(std::int32_t n) const;

  // Builds and stores the line's default format from the title's "default"
  // format: the face of the line's language, the height at the text percent,
  // the line's language. Null without a title, its format table or a line.
  CFormat* MakeLineFormat(Line* line);
  // Line and measure formats are built again before their next use.
  void ResetFormats();
  bool AreFormatsPending() const { return formatsPending_; }
  void SetFormatsPending(bool pending) { formatsPending_ = pending; }

  // A twips height at the text percent: 240 at 83 gives 200; below 6 gives 5.
  static std::int32_t ScaleHeight(std::int32_t height, std::int32_t percent);

  ITitle* GetTitle() const { return title_; }
  std::uint16_t GetVersion() const { return version_; }
  void SetVersion(std::uint16_t version) { version_ = version; }
  std::uint16_t GetFlags() const { return flags_; }
  void SetFlags(std::uint16_t flags) { flags_ = flags; }
  std::int32_t GetGapPercent() const { return gapPercent_; }
  void SetGapPercent(std::int32_t percent) { gapPercent_ = percent; }
  std::int32_t GetTextPercent() const { return textPercent_; }
  void SetTextPercent(std::int32_t percent) { textPercent_ = percent; }
  std::uint16_t GetOriginalLanguage() const { return originalLanguage_; }
  void SetOriginalLanguage(std::uint16_t language) { originalLanguage_ = language; }
  std::uint16_t GetTransliterationLanguage() const { return transliterationLanguage_; }
  void SetTransliterationLanguage(std::uint16_t language) { transliterationLanguage_ = language; }
  std::int32_t GetScriptIndex() const { return scriptIndex_; }
  void SetScriptIndex(std::int32_t index) { scriptIndex_ = index; }
  std::int32_t GetGlossLine() const { return glossLine_; }
  void SetGlossLine(std::int32_t line) { glossLine_ = line; }
  char GetMarker() const { return marker_; }
  void SetMarker(char marker) { marker_ = marker; }

 private:
  std::vector<std::int32_t> order_;
  // Entries keep their addresses while lines are added.
  std::vector<std::unique_ptr<Line>> lines_;
  ITitle* title_ = nullptr;
  std::uint16_t version_ = 0;
  std::uint16_t flags_ = 0;
  std::int32_t gapPercent_ = 25;
  std::int32_t textPercent_ = 83;
  bool formatsPending_ = true;
  std::uint16_t originalLanguage_ = 0;
  std::uint16_t transliterationLanguage_ = 0;
  std::int32_t scriptIndex_ = -1;
  std::int32_t glossLine_ = -1;
  char marker_ = 0;
};
