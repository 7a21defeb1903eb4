// Word boundaries and line-break opportunities in 16-bit text, by ICU's
// break rules for a language.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

class CWordBreakIterator {
 public:
  // The text [start, end) is neither owned nor copied until a break is asked
  // for; it must outlive the iterator or be replaced first.
  CWordBreakIterator(const char16_t* start, const char16_t* end, const char16_t* languageTag);
  explicit CWordBreakIterator(const char16_t* languageTag);
  CWordBreakIterator(const CWordBreakIterator&) = delete;
  CWordBreakIterator& operator=(const CWordBreakIterator&) = delete;
  ~CWordBreakIterator();

  void SetText(const char16_t* start, const char16_t* end);
  void SetLanguage(const char16_t* languageTag);

  // The first word boundary after position; the text end when there is none
  // (or the position lies outside the text); the position itself when ICU
  // has no word break iterator for the locale or there is no text.
  const char16_t* Following(const char16_t* position);
  // The same with line-break opportunities.
  const char16_t* FollowingLineBreak(const char16_t* position);

 private:
  enum class Kind { kWord, kLine };

  const char16_t* FollowingBoundary(const char16_t* position, Kind kind);
  void DropIterators();

  const char16_t* start_ = nullptr;
  const char16_t* end_ = nullptr;
  icu::Locale locale_;
  // ICU's iterators keep a reference to the string they are given, so the
  // copy of the text they walk lives here, made when the first one is.
  icu::UnicodeString text_;
  std::unique_ptr<icu::BreakIterator> wordIterator_;
  std::unique_ptr<icu::BreakIterator> lineIterator_;
};

// What the layout engine records of one paragraph's breaks: its unit count
// and three bit sets of that many bits, all clear when made. Which breaks go
// in which set is the layout engine's business.
struct ParaBreakRecord {
  explicit ParaBreakRecord(uint32_t units) : unitCount(units) {
    for (auto& set : bitSets) set.assign(units, false);
  }

  uint32_t unitCount;
  std::array<std::vector<bool>, 3> bitSets;
};
