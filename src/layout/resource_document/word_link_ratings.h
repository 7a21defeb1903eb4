// WordLink ratings: how well a resource serves each data type it indexes
// (depth, breadth and ease), which WordLink weighs when it picks the
// resource to open for a word or reference. They depend only on the title's
// type, subtype and publisher numbers and on the data type's name.
#pragma once

#include <cstdint>
#include <map>

#include "core/unicode/ustring.h"

class CTitle;

namespace HvrUtil {

struct WordLinkRating {
  std::int32_t type = 0;
  std::int32_t subtype = 0;
  std::int32_t publisher = 0;
  std::int32_t depth = 0;
  std::int32_t breadth = 0;
  std::int32_t ease = 0;
};

// Sets the ratings of a record it handles and answers whether it did.
using WordLinkCalculator = bool (*)(WordLinkRating& rating);

// The calculators by data-type name ("text", "bible", "strongs"), with the
// default one for every other name.
class CWordLinkRatingCalculator {
 public:
  // The one table, made on first use.
  static const CWordLinkRatingCalculator& Get();

  // The name's calculator, else the one of its part before "+", else the
  // default (which handles every record). False only for a null rating.
  bool PerformCalculation(const unicode::ustring& dataType, WordLinkRating* rating) const;

 private:
  CWordLinkRatingCalculator();

  std::map<unicode::ustring, WordLinkCalculator> calculators_;
};

// The ratings of the data type for the title, each written where an out is
// given. False, nothing written, for a null title.
bool GetWordLinkRatings(CTitle* title, const unicode::ustring& dataType, std::int32_t* depth, std::int32_t* breadth,
                        std::int32_t* ease);

}  // namespace HvrUtil
