// A scripture reference in its compact form: a scheme and a list of unsigned
// 32-bit field values, as indexes and runs store it. A Bible reference, and a
// reference of a scheme that is not loaded, has no scheme.
//
// Compact binary form (little-endian), as ReadFromMemory and ReadFromFile
// read it:
//   offset | size      | meaning
//   0      | 2         | name length n, 1 to 20 (only with kWithSchemeName)
//   2      | n         | scheme key name (only with kWithSchemeName)
//   ...    | 2         | value count c, 1 to 64
//   ...    | c x 4     | the values
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace input {
class File;
}

namespace refs {

class CScrScheme;

class CScr {
 public:
  // Flag of the compact forms: the scheme's key name comes first.
  static constexpr int kWithSchemeName = 1;
  // Flags of Format: start with the display name, or with the key name.
  static constexpr int kFormatDisplayName = 1;
  static constexpr int kFormatKeyName = 4;

  static constexpr int kMaxValues = 64;
  static constexpr int kMaxSchemeNameLength = 20;
  static constexpr int kMaxValueDigits = 19;

  enum Completeness : int {
    kComplete = 0,       // as many values as the scheme has fields
    kPartial = 1,        // fewer
    kNoValues = 2,
    kTooManyValues = 3,  // more
    kNoScheme = 4,
  };

  CScr() = default;

  const CScrScheme* GetScheme() const { return scheme_; }
  void SetScheme(const CScrScheme* scheme) { scheme_ = scheme; }
  // The scheme's key name; null without a scheme.
  const std::string* GetSchemeName() const;

  // The number of values held.
  int GetFieldCount() const { return static_cast<int>(values_.size()); }
  // The value at index; 0 beyond the values held.
  std::uint32_t GetField(int index) const;
  int AppendField(std::uint32_t value);
  void ClearFields() { values_.clear(); }

  int GetCompleteness() const;
  // For a complete or partial reference only (otherwise `out` is left as it
  // was): the display or key name and "." when the flags ask, then the
  // values in decimal joined by ".".
  void Format(std::string& out, int flags) const;

  // -2 when the schemes differ; else -1, 0 or 1 at the first value that
  // differs, comparing up to the longer list with a missing value as 0.
  int CompareValues(const CScr& other) const;
  // The same over at most the first `count` values (and never more than the
  // scheme's field count).
  int CompareFirst(const CScr& other, int count) const;

  // Read the compact form. A bad name length or count, or (from memory) an
  // unknown scheme, leaves the reference unchanged and reports failure; from
  // a file these are also logged, and an unknown scheme is logged and read
  // as no scheme. ReadFromMemory answers the bytes used, 0 on failure;
  // ReadFromFile throws io::OverrunError when the values pass the file's end.
  std::size_t ReadFromMemory(const std::uint8_t* bytes, std::size_t size, int flags);
  bool ReadFromFile(input::File& file, int flags);
  // Reads "[scheme.]value.value...": each value of 1 to 19 characters (a
  // value outside that empties the values), at most 64. False, with the
  // reference unchanged, for a bad or unknown scheme name.
  bool ParseText(std::string_view text, int flags);

 protected:
  // Compares the first `count` values.
  int compareValues(const CScr& other, std::size_t count) const;

  const CScrScheme* scheme_ = nullptr;
  std::vector<std::uint32_t> values_;
};

}  // namespace refs
