/*
 * Rates a title for a data type by letting the type's name choose a small function, which reads
 * the type, subtype and publisher in a record and writes the ratings back into it.
 * GetWordLinkRatings fills that record from the title's version and copies the results out. A
 * function that returns false passes the record on to the next choice, ending at the default
 * rules.
 */
#include "layout/resource_document/word_link_ratings.h"

#include "core/log/assertion.h"
#include "layout/title/title.h"

namespace HvrUtil {
namespace {

void Rate(WordLinkRating& rating, std::int32_t value) {
  rating.depth = value;
  rating.breadth = value;
  rating.ease = value;
}

// Declining sends "text" on to RateByDefault, with the same result as a name that is not in the
// table.
bool RateNothing(WordLinkRating&) { return false; }

bool RateBible(WordLinkRating& rating) {
  switch (rating.type) {
    case 2:
      Rate(rating, 70);
      break;
    case 29:
      Rate(rating, 60);
      break;
    case 1:
      // The publisher matters only with subtype 0: publisher 3 gives 91 there, but 90 with subtype
      // 1.
      if (rating.subtype == 0 && rating.publisher == 3) {
        Rate(rating, 91);
      } else if (rating.subtype == 0 && rating.publisher == 10) {
        Rate(rating, 89);
      } else {
        Rate(rating, 90);
      }
      break;
    default:
      Rate(rating, 50);
      break;
  }
  return true;
}

bool RateStrongs(WordLinkRating& rating) {
  // The record is left untouched for the default rules. Type 46, subtype 30 with publisher 4 is
  // declined here and gets 90 there instead of 95.
  if (rating.type != 46 || rating.subtype != 30 || rating.publisher != 3) return false;
  Rate(rating, 95);
  return true;
}

bool RateByDefault(WordLinkRating& rating) {
  switch (rating.type) {
    case 13:
    case 14:
    case 23:
      Rate(rating, 80);
      break;
    case 46:
      if (rating.subtype == 10 && (rating.publisher == 2 || rating.publisher == 5012)) {
        Rate(rating, 95);
      } else if (rating.subtype == 10 || rating.subtype == 30) {
        Rate(rating, 90);
      } else {
        Rate(rating, 80);
      }
      break;
    default:
      Rate(rating, 50);
      break;
  }
  return true;
}

}  // namespace

CWordLinkRatingCalculator::CWordLinkRatingCalculator()
    : calculators_{{u"text", RateNothing}, {u"bible", RateBible}, {u"strongs", RateStrongs}} {}

const CWordLinkRatingCalculator& CWordLinkRatingCalculator::Get() {
  static const CWordLinkRatingCalculator calculator;
  return calculator;
}

bool CWordLinkRatingCalculator::PerformCalculation(const unicode::ustring& dataType, WordLinkRating* rating) const {
  if (rating == nullptr) return false;
  if (const auto found = calculators_.find(dataType); found != calculators_.end() && found->second(*rating))
    return true;
  // For "bible+notes" the plus is at 5, so "bible" is looked up. A plus at 0 gives an empty name,
  // which is not in the table.
  if (const std::int32_t plus = dataType.find(u'+'); plus >= 0) {
    const auto found = calculators_.find(dataType.substr(0, static_cast<unicode::ustring::size_type>(plus)));
    if (found != calculators_.end() && found->second(*rating)) return true;
  }
  return RateByDefault(*rating);
}

bool GetWordLinkRatings(CTitle* title, const unicode::ustring& dataType, std::int32_t* depth, std::int32_t* breadth,
                        std::int32_t* ease) {
  if (title == nullptr) return false;
  const CTitle::Version& version = title->GetVersion();
  WordLinkRating rating;
  rating.type = version.type;
  rating.subtype = version.subtype;
  rating.publisher = static_cast<std::int32_t>(version.publisher);
  if (!CWordLinkRatingCalculator::Get().PerformCalculation(dataType, &rating)) {
    AssertionInfo info("calculator.PerformCalculation(rstrDataType, &rating)", __FILE__, __LINE__);
    ReportAssertion(info);
  }
  if (depth != nullptr) *depth = rating.depth;
  if (breadth != nullptr) *breadth = rating.breadth;
  if (ease != nullptr) *ease = rating.ease;
  return true;
}

}  // namespace HvrUtil
