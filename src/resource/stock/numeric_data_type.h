// The value of one reference of a hierarchical data type: a name and up to 16
// levels ('section.3.2.ii', 'appendix.b.4'). Numeric hierarchies read decimal
// numbers and Roman numerals, alphanumeric ones decimal numbers and
// lower-case letter runs (base 27, "a" = 1). The record is fixed-size so that
// walks over a navigation index can copy many of them cheaply.
#pragma once

#include <array>
#include <cstdint>

#include "core/unicode/ustring.h"

namespace ResUtil {

class CNumericDataType {
 public:
  static constexpr std::uint32_t kMaxLevels = 16;
  static constexpr std::int32_t kLastValue = 2147483647;

  enum LevelKind : std::uint16_t { kDecimal = 0, kUpperRoman = 1, kLowerRoman = 2, kLetters = 3 };
  enum StepOperation : int { kFirstChild = 1, kLastChild = 2, kPreviousSibling = 3, kNextSibling = 4, kParent = 5 };

  explicit CNumericDataType(bool alphanumeric = false) : alphanumeric_(alphanumeric) {}
  virtual ~CNumericDataType() = default;
  CNumericDataType(const CNumericDataType&) = default;
  CNumericDataType& operator=(const CNumericDataType&) = default;

  // 'name.levels'; false only for a null or empty text.
  bool Parse(const char16_t* text);
  // The levels part alone, keeping the name; true when a level was read.
  bool ParseLevels(const char16_t* text);

  void SetName(const unicode::ustring& name) { name_ = name; }
  const unicode::ustring& GetName() const { return name_; }
  bool IsValid() const { return !name_.empty(); }
  bool IsAlphanumeric() const { return alphanumeric_; }

  std::uint32_t GetLevelCount() const { return levelCount_; }
  // Cuts to n levels when n is below the count; never lengthens.
  bool SetLevelCount(std::uint32_t n);
  // 0 at or beyond the level count.
  std::int32_t GetLevel(std::uint32_t i) const { return i < levelCount_ ? values_[i] : 0; }
  LevelKind GetLevelKind(std::uint32_t i) const { return static_cast<LevelKind>(kinds_[i < kMaxLevels ? i : 0]); }

  bool Equals(const CNumericDataType& other) const;
  // Both have n levels or more and their first n agree; names not compared.
  bool PrefixEquals(const CNumericDataType& other, std::uint32_t n) const;

  // Moves to a related value in place (StepOperation); with `descend` the
  // previous sibling becomes that sibling's last child.
  bool Step(int operation, bool descend);
  // Steps a copy into `target`; a failed step leaves the target invalid.
  bool StepCopy(int operation, CNumericDataType& target, bool descend) const;

  unicode::ustring RenderLevels() const;
  unicode::ustring Render() const;

 private:
  bool AppendLevel(std::int32_t value);

  bool alphanumeric_;
  unicode::ustring name_;
  std::uint32_t levelCount_ = 0;
  std::array<std::int32_t, kMaxLevels> values_{};
  std::array<std::uint16_t, kMaxLevels> kinds_{};
};

}  // namespace ResUtil
