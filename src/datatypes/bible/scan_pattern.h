// The patterns that find Bible references in running text, compiled once with
// ICU and matched over a caller's text.
//
// Every record's pattern is "\b(" + an alternation of book names + ")" + the
// chapter-and-verse tail (kScanPatternTail), so every match holds a digit and
// starts at most a few name lengths before its first one. The matcher uses
// that: it looks for digits and tries ICU only where, just before one, a name
// and the start of the tail stand (checked on a tree of the names). That finds
// exactly the matches ICU's `find` finds from left to right, at a small part
// of the cost (ICU tries every alternative at every position it is asked
// about, and copies its state for each). A pattern of any other shape is tried at every
// position instead.
//
// Each ICU call runs under a time and a stack limit; a text that exceeds them
// ends its scan with the matches found before.
#pragma once

#include <unicode/regex.h>
#include <unicode/utext.h>

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace DataTypeBibleImpl {

// The tail every record's pattern ends with: a chapter, an optional verse and
// range, then further references after ";", "," and spaces.
inline constexpr std::u16string_view kScanPatternTail =
    u"\\.? *[0-9]{1,3}( *[,:\\.] *[0-9]{1,3})?( *- *[0-9]{1,3}( *[,:\\.] *[0-9]{1,3})?)?"
    u"([;, ]+[0-9]{1,3}( *[\\:\\.] *[0-9]{1,3})?( *- *[0-9]{1,3}( *[\\:\\.] *[0-9]{1,3})?)?)*";

// ICU match steps (each about ten thousand pattern operations) and bytes of
// backtracking stack one attempt may use.
inline constexpr int32_t kScanTimeLimit = 1000;
inline constexpr int32_t kScanStackLimit = 1 << 20;

// The names of an alternation as a tree of their units, ASCII letters in
// lower case. A unit outside ASCII makes its node "open": ignoring case it may
// match other units, or several ("\u00DF" matches "ss"), so from there on the
// tree says nothing.
class ScanNameTree {
 public:
  struct Node {
    std::vector<std::pair<char16_t, int32_t>> children;
    bool complete = false;  // a name ends here
    bool open = false;
  };

  ScanNameTree() : nodes_(1) {}
  static constexpr int32_t kRoot = 0;
  const Node& node(int32_t index) const { return nodes_[static_cast<std::size_t>(index)]; }
  // The child for `unit`, -1 when there is none.
  int32_t child(int32_t index, char16_t unit) const;
  // The child for `unit`, made when missing; -1 when the tree is full.
  int32_t addChild(int32_t index, char16_t unit);
  void markComplete(int32_t index) { nodes_[static_cast<std::size_t>(index)].complete = true; }
  void markOpen(int32_t index) { nodes_[static_cast<std::size_t>(index)].open = true; }

 private:
  std::vector<Node> nodes_;
};

// What a book-name alternation allows, as far as finding candidates goes.
struct ScanNameShape {
  // The most text units one name can match (three per pattern unit, since a
  // case-insensitive match may expand a character into three).
  std::size_t maxNameUnits = 0;
  // ASCII characters other than letters and digits that may stand in a name.
  std::bitset<128> asciiInside;
  ScanNameTree names;
};

// The shape of "\b(" + alternation + ")" + kScanPatternTail, where the
// alternation is made only of literal characters, escaped punctuation,
// groups, "|" and "?" and no name is empty; nothing for any other pattern.
std::optional<ScanNameShape> ReadScanNameShape(std::u16string_view pattern);

class ScanPattern {
 public:
  // Compiles `source` ignoring case (and with no other flag); a pattern of the
  // records' shape is compiled with groups that capture nothing, which
  // matches the same. Null on failure, with ICU's status and parse error for
  // the pattern as written in the out values.
  static std::unique_ptr<ScanPattern> Compile(std::u16string_view source, UErrorCode& status, UParseError& parseError);

  const icu::RegexPattern& regex() const { return *regex_; }
  const std::optional<ScanNameShape>& shape() const { return shape_; }

 private:
  ScanPattern() = default;
  std::unique_ptr<icu::RegexPattern> regex_;
  std::optional<ScanNameShape> shape_;
};

struct ScanMatch {
  std::size_t start = 0;
  std::size_t end = 0;
};

// The matches of a pattern in one text, from left to right without overlap.
// The text must outlive the matcher.
class ScanMatcher {
 public:
  // When ICU cannot make a matcher, the scan has stopped before it began.
  ScanMatcher(const ScanPattern& pattern, std::u16string_view text);
  ScanMatcher(const ScanMatcher&) = delete;
  ScanMatcher& operator=(const ScanMatcher&) = delete;

  // The next match; false at the end of the text or when ICU stopped.
  bool Next(ScanMatch& match);

  // U_ZERO_ERROR while the scan runs and after it reached the end; ICU's
  // failure (a time or stack limit, no matcher) when it stopped early, with
  // the place.
  UErrorCode stopStatus() const { return stopStatus_; }
  std::size_t stopPosition() const { return stopPosition_; }

 private:
  bool TryAt(std::size_t start, ScanMatch& match);
  bool MayStartAt(std::size_t position) const;
  bool NameMayStartAt(std::size_t position) const;
  bool TailMayStartAt(std::size_t position) const;
  std::size_t WindowStart(std::size_t digit) const;

  const ScanPattern& pattern_;
  std::u16string_view text_;
  icu::LocalUTextPointer utext_;
  std::unique_ptr<icu::RegexMatcher> matcher_;
  // No match starts before this.
  std::size_t frontier_ = 0;
  UErrorCode stopStatus_ = U_ZERO_ERROR;
  std::size_t stopPosition_ = 0;
};

}  // namespace DataTypeBibleImpl
