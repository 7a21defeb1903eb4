// A data-type reference as a value: the name, an optional qualifier after
// '+', the start's values and, for a range, the end's values.
//
//   bible+kjv.64.3.16-64.3.18     type "bible", qualifier "kjv",
//                                 start 64 3 16, end 64 3 18
//   strongs+h.430                 type "strongs", qualifier "h", start 430
//
// The rule every reader of these texts shares (`Parse`):
// - the name runs to the first '.', which must be there; the type is the
//   name up to its first '+' and is never empty; the qualifier, the rest of
//   the name, may be empty ("bible+.1" names the default map);
// - values are separated by '.', each 1 to kMaxReferenceValueDigits ASCII digits:
//   no sign, no blank, no empty value, no trailing '.'; leading zeros stay
//   as written ("bible.64.03.016") and count as decimal;
// - the first '-' or U+2013 after the name starts the end, which has at
//   least one value and no more values than the start; a separator with
//   nothing after it ends the start ("bible.64.3.16-" is bible.64.3.16);
// - a value beyond the 32-bit range keeps its digits and reads as
//   INT32_MAX, so no caller ever sees it wrap.
// A text outside the rule is no reference: every caller refuses it.
//
// `Format` writes the value back; a text the rule accepts comes back as it
// was written (a range separator written as '-').
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// 19 digits still fit a 64-bit value; a 20th is refused.
inline constexpr std::size_t kMaxReferenceValueDigits = 19;

// One value of a reference: its digits as written and their number.
struct DataTypeReferenceValue {
  std::string digits;
  int32_t number = 0;  // saturated at INT32_MAX (at -INT32_MAX when loosely read)

  static DataTypeReferenceValue FromNumber(int32_t number);
  // Digits as written under the rule below; nullopt for anything else.
  static std::optional<DataTypeReferenceValue> FromDigits(std::string_view digits);
  static std::optional<DataTypeReferenceValue> FromDigits(std::u16string_view digits);
  bool operator==(const DataTypeReferenceValue&) const = default;
};

struct DataTypeReference {
  std::string type;                      // UTF-8, as written
  std::optional<std::string> qualifier;  // after '+', as written
  std::vector<DataTypeReferenceValue> start;
  std::vector<DataTypeReferenceValue> end;  // empty: no range

  // Nullopt for any text outside the rule above.
  static std::optional<DataTypeReference> Parse(std::string_view utf8);
  static std::optional<DataTypeReference> Parse(std::u16string_view text);

  // The reading older writers of Bible data-type texts were read with (the C
  // library's atoi per value): the name up to the first '.' or the end, then
  // every '.'-separated field of the rest as start values, each read as
  // leading blanks, a sign and the digits up to any other character (none
  // give 0), saturating at the 32-bit range; the field's whole text is kept
  // as its digits, so it also reads references whose values are names
  // ("topic.strongs"). Nullopt only for an empty type.
  static std::optional<DataTypeReference> ParseLoosely(std::string_view utf8);
  static std::optional<DataTypeReference> ParseLoosely(std::u16string_view text);
  // A data-type name alone ("bible+kjv"): a reference without values;
  // nullopt for an empty type or a name holding a '.'.
  static std::optional<DataTypeReference> ParseName(std::string_view utf8);
  // A range as link and pericope sets write it: the rule above, except that
  // the end may repeat the start's name ("bible.40.3.13-bible.40.3.17" is
  // bible.40.3.13-40.3.17).
  static std::optional<DataTypeReference> ParseRange(std::string_view utf8);

  // Whether `place` lies in this reference. Without an end, only an equal
  // reference does (name and values as written). A range compares values
  // alone, in order, as one tuple from its start to its end: a value the
  // place or the start leaves out counts as 0, one the end leaves out as the
  // largest, so "bible.8.4-9" runs to the end of book 9.
  bool Holds(const DataTypeReference& place) const;

  // A reference without values named `type`, with `qualifier` after '+'
  // unless it is empty: ("bible", "kjv") names "bible+kjv", ("bible", "")
  // the default map's "bible".
  static DataTypeReference Named(std::string type, std::string_view qualifier);

  // "type" or "type+qualifier".
  std::string Name() const;
  // name.start[-end]
  std::string Format() const;
  std::u16string FormatWide() const;
  // The values of one side joined by '.' ("64.3.16").
  static std::string FormatValues(const std::vector<DataTypeReferenceValue>& values);

  bool operator==(const DataTypeReference&) const = default;
};
