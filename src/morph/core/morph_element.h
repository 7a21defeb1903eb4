// One position of a morphology code, the element list of a code, and the
// comparisons of single positions and of whole element lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace MorphUtil {

struct MorphElement {
  static constexpr uint32_t kMaxLetters = 7;

  uint8_t negated = 0;
  // Only set while reading: the position was "*".
  uint8_t restIsWildcard = 0;
  uint32_t count = 0;
  // Units past count stay zero, so the letters are always zero-terminated.
  char16_t letters[kMaxLetters + 1] = {};

  static MorphElement Single(char16_t letter);

  // Adds a letter while fewer than kMaxLetters are held; later ones are dropped.
  void AddLetter(char16_t letter);
  void Clear() { *this = MorphElement(); }

  bool IsSet() const { return negated != 0 || count > 1; }
  bool IsSingleLetter() const { return negated == 0 && count == 1; }
  bool IsSingleLetter(char16_t letter) const { return IsSingleLetter() && letters[0] == letter; }
  bool Contains(char16_t letter) const;
  std::u16string_view Letters() const { return {letters, count}; }

  static bool MatchesLetter(const MorphElement& e, char16_t letter);
  static bool MatchesAnyOf(const MorphElement& e, std::u16string_view letters);
  static bool SetsMatch(const MorphElement& a, const MorphElement& b);
  static bool IsWildcard(const MorphElement* e);
  static bool IsMissing(const MorphElement* e);
};

struct MorphElementList {
  std::vector<MorphElement> elements;
  // The code ended with "*": every later position matches anything.
  uint8_t restIsWildcard = 0;

  size_t size() const { return elements.size(); }
  bool empty() const { return elements.empty(); }
  const MorphElement* At(size_t index) const {
    return index < elements.size() ? &elements[index] : nullptr;
  }
  void Clear() {
    elements.clear();
    restIsWildcard = 0;
  }
  // Appends single-letter elements until the list holds `length` elements.
  void PadTo(size_t length, char16_t letter);
  std::u16string ToText() const;
};

// Flags of one comparison; a fresh outcome is already cleared (matched set).
struct MorphCompareOutcome {
  uint8_t less = 0;
  uint8_t greater = 0;
  uint8_t equal = 0;
  uint8_t setCompared = 0;
  uint8_t matched = 1;

  bool Decided() const { return less || greater || equal || !matched; }
  // The closing rule of every whole-code compare.
  void SetEqualIfMatched() {
    if (!less && !greater && !equal && matched) equal = 1;
  }
};

enum ElementComparison : int {
  kElementsEqual = 1,
  kLeftLess = 2,
  kLeftGreater = 3,
  kSetsMatch = 4,
  kSetsDiffer = 5,
};

int CompareElements(const MorphElement& left, const MorphElement& right);
void CompareCodes(const MorphElementList& left, const MorphElementList& right,
                  MorphCompareOutcome& outcome);

// Flag bits of the agreement operations.
inline constexpr uint32_t kAgreeStrict = 0x3;
inline constexpr uint32_t kAgreeNot = 0xC;
inline constexpr uint32_t kAgreeSuffixModeMask = 0xF0;
inline constexpr uint32_t kAgreeSuffixPart = 0x200;

// Agreement of two positions; a null element stands for a missing position.
bool AgreeElements(const MorphElement* left, const MorphElement* right, uint32_t flags);

}  // namespace MorphUtil
