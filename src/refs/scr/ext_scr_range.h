// A range of scripture references: a first reference and, when the range
// flag is set, a last one in the same scheme ("LOEB.2.14-2.20" or
// "BIBLE.43.3.16-18").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "refs/scr/ext_scr.h"

namespace refs {

class CExtScrRange {
 public:
  CExtScrRange() = default;
  explicit CExtScrRange(const char16_t* text);

  // Parses the first reference; when it stopped at "-", the text after the
  // "-" is read as the values of the second in the first's scheme, and on
  // success the range flag is set. Answers the first reference's result.
  int32_t Parse(std::string_view text);

  const CExtScr& GetFirst() const { return first_; }
  const CExtScr& GetSecond() const { return second_; }
  bool IsRange() const { return range_; }

  // Sets the first reference and clears the range flag.
  void AssignFirst(const CExtScr& first);
  // True when the range flag is set; otherwise when both references hold
  // the same number of values and each has a scheme or is a Bible reference.
  bool IsValid() const;
  // The first reference's text; for a valid range of two unequal references
  // "-" and the second's values follow.
  std::string ToString() const;
  // Clears the range flag; a reference of exactly the first's scheme text that
  // comes after the first becomes the second and sets the flag.
  void Extend(const CExtScr& reference);

 private:
  CExtScr first_;
  CExtScr second_;
  bool range_ = false;
};

}  // namespace refs
