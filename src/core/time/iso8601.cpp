#include "core/time/iso8601.h"

#include <limits>

#include "core/unicode/radix.h"

namespace {

// The unit of either text width, as a 16-bit unit: bytes of 8-bit text are
// taken unsigned, so no byte above 0x7F is a digit or a separator.
inline char16_t UnitOf(char16_t unit) { return unit; }
inline char16_t UnitOf(char unit) { return static_cast<unsigned char>(unit); }

// Reads two decimal digits at text[0] and text[1]. Stops at the first unit
// that is not a digit, so it never reads past a terminator.
template <class Unit>
bool ReadTwoDigits(const Unit* text, int& field) {
  int32_t value = 0;
  if (!AccumulateRadixDigit(10, UnitOf(text[0]), value) || !AccumulateRadixDigit(10, UnitOf(text[1]), value))
    return false;
  field = value;
  return true;
}

// Reads 'YYYY[-MM[-DD[THH[:MM[:SS]]]]]' into `utc` (left as it is when the
// text does not start with four digits, the answer then being false).
template <class Unit>
bool ReadDateTime(const Unit* text, std::tm& utc) {
  if (!text)
    return false;
  int32_t year = 0;
  for (int i = 0; i < 4; ++i) {
    if (!AccumulateRadixDigit(10, UnitOf(text[i]), year))
      return false;
  }
  utc.tm_year = year - 1900;
  utc.tm_mon = 0;
  utc.tm_mday = 1;

  struct DatePart {
    int position;  // of the separator
    char16_t separator;
    int std::tm::*field;
    int bias;      // subtracted from the two digits
  };
  static constexpr DatePart kParts[] = {
      {4, u'-', &std::tm::tm_mon, 1},   {7, u'-', &std::tm::tm_mday, 0},
      {10, u'T', &std::tm::tm_hour, 0}, {13, u':', &std::tm::tm_min, 0},
      {16, u':', &std::tm::tm_sec, 0},
  };
  // Each part is read only when everything before it was there, so no unit
  // after a terminator is ever looked at. A fraction after the seconds
  // carries nothing a 32-bit time keeps.
  for (const DatePart& part : kParts) {
    int value = 0;
    if (UnitOf(text[part.position]) != part.separator || !ReadTwoDigits(text + part.position + 1, value))
      break;
    utc.*part.field = value - part.bias;
  }
  return true;
}

// The longest form is 'YYYY-MM-DDTHH:MM:SS.000Z'.
constexpr int kMaxFormattedLength = 24;

class DateWriter {
 public:
  void Unit(char16_t unit) { text_[length_++] = unit; }
  void Digits(int value, int count) {
    for (int place = count - 1; place >= 0; --place) {
      int divisor = 1;
      for (int i = 0; i < place; ++i)
        divisor *= 10;
      Unit(static_cast<char16_t>(u'0' + (value / divisor) % 10));
    }
  }
  void Part(char16_t separator, int value) {
    Unit(separator);
    Digits(value, 2);
  }
  unicode::ustring Text() const { return unicode::ustring(text_, static_cast<unicode::ustring::size_type>(length_)); }

 private:
  char16_t text_[kMaxFormattedLength];
  int length_ = 0;
};

}  // namespace

int32_t TimeFromUtcTm(const std::tm& utc, int32_t* out) {
  std::tm copy = utc;
  const time_t wide = timegm(&copy);
  int32_t value;
  if (wide > std::numeric_limits<int32_t>::max())
    value = std::numeric_limits<int32_t>::max();
  else if (wide < std::numeric_limits<int32_t>::min())
    value = std::numeric_limits<int32_t>::min();
  else
    value = static_cast<int32_t>(wide);
  if (out)
    *out = value;
  return value;
}

int32_t ParseIsoDateTime(const char16_t* text) {
  std::tm utc{};
  return ReadDateTime(text, utc) ? TimeFromUtcTm(utc, nullptr) : 0;
}

std::tm ParseISODateTime(const char* text) {
  std::tm utc{};
  ReadDateTime(text, utc);
  return utc;
}

int32_t ISODateTimeToTime(const char* text) {
  std::tm utc{};
  return ReadDateTime(text, utc) ? TimeFromUtcTm(utc, nullptr) : 0;
}

unicode::ustring FormatIsoDateTime(int32_t time, int precision) {
  const time_t wide = time;
  std::tm utc{};
  // gmtime_r keeps the broken-down time on this thread's stack. A 32-bit
  // value always breaks down; the zero record is only a fallback.
  if (!gmtime_r(&wide, &utc))
    utc = std::tm{};

  DateWriter writer;
  writer.Digits(utc.tm_year + 1900, 4);
  if (precision >= 1)
    writer.Part(u'-', utc.tm_mon + 1);
  if (precision >= 2)
    writer.Part(u'-', utc.tm_mday);
  if (precision >= 3)
    writer.Part(u'T', utc.tm_hour);
  if (precision >= 4)
    writer.Part(u':', utc.tm_min);
  if (precision >= 5)
    writer.Part(u':', utc.tm_sec);
  if (precision >= 6) {
    // Time values carry no fraction of a second.
    writer.Unit(u'.');
    writer.Digits(0, 3);
  }
  if (precision >= 3)
    writer.Unit(u'Z');
  return writer.Text();
}

unicode::ustring FormatW3CDateTime(int32_t time, int precision) {
  return FormatIsoDateTime(time, precision);
}

int32_t ParseW3CDateTime(const char* text) { return ISODateTimeToTime(text); }
