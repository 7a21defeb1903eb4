/*
 * Reads and writes the text forms, with no state kept between calls. Parsing runs on Cursor, a
 * view that shrinks from the front; each form starts a Cursor of its own, because a failed number
 * may already have consumed white space or a sign. Text left after a complete form is no error,
 * which lets a hit move follow a position.
 */
#include "indexes/position/position_text.h"

#include <limits>

namespace HvrUtil {
namespace {

constexpr std::u16string_view kWithLength = u"HVR-AOL:";
constexpr std::u16string_view kWithOffset = u"HVR-AO:";
constexpr std::u16string_view kArticleOnly = u"HVR-A:";
constexpr std::u16string_view kHitMove = u"::OL";

// Reads the text from the front; every step either consumes or fails.
class Cursor {
 public:
  explicit Cursor(std::u16string_view text) : text_(text) {}

  bool Literal(std::u16string_view literal) {
    // substr stops at the end, so a text shorter than the literal just compares unequal. A
    // mismatch consumes nothing, so another literal can be tried at the same place.
    if (text_.substr(0, literal.size()) != literal) return false;
    text_.remove_prefix(literal.size());
    return true;
  }

  // As strtoul: white space, a sign, at least one digit; a magnitude past
  // 64 bits saturates; the low 32 bits are kept.
  std::optional<std::uint32_t> UnsignedLong() {
    while (!text_.empty() && IsSpace(text_.front())) text_.remove_prefix(1);
    bool negative = false;
    if (!text_.empty() && (text_.front() == u'+' || text_.front() == u'-')) {
      negative = text_.front() == u'-';
      text_.remove_prefix(1);
    }
    const auto magnitude = Digits();
    if (!magnitude) return std::nullopt;
    std::uint64_t value = *magnitude;
    // "-1" becomes 2^64 - 1 and is kept as 0xFFFFFFFF. A saturated magnitude is not negated, as
    // strtoul gives its maximum whatever the sign.
    if (negative && value != std::numeric_limits<std::uint64_t>::max()) value = 0 - value;
    return static_cast<std::uint32_t>(value);
  }

  // An optional "-" and at least one digit, kept modulo 2^32.
  std::optional<std::int32_t> SignedInt() {
    const bool negative = Literal(u"-");
    const auto magnitude = Digits();
    if (!magnitude) return std::nullopt;
    const auto low = static_cast<std::uint32_t>(*magnitude);
    // Negating as unsigned avoids signed overflow for "-2147483648", whose low half 0x80000000 is
    // its own negative.
    return static_cast<std::int32_t>(negative ? 0u - low : low);
  }

  // 1 to kMaxContextUnits units before the first ">" (not consumed).
  std::optional<std::u16string> ContextName() {
    const std::size_t end = text_.find(u'>');
    // Without a ">" the rest of the text counts as the name, and WithContext then fails on its
    // ">." literal.
    const std::size_t size = end == std::u16string_view::npos ? text_.size() : end;
    if (size == 0 || size > kMaxContextUnits) return std::nullopt;
    std::u16string name(text_.substr(0, size));
    text_.remove_prefix(size);
    return name;
  }

 private:
  static bool IsSpace(char16_t unit) { return unit == u' ' || (unit >= u'\t' && unit <= u'\r'); }

  std::optional<std::uint64_t> Digits() {
    std::size_t count = 0;
    std::uint64_t value = 0;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    while (count < text_.size() && text_[count] >= u'0' && text_[count] <= u'9') {
      const unsigned digit = text_[count] - u'0';
      // Tested before multiplying, so value * 10 + digit cannot overflow. After
      // 1844674407370955161 a 5 still fits exactly and a 6 saturates; once at the maximum, further
      // digits leave it there.
      value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
      ++count;
    }
    if (count == 0) return std::nullopt;
    text_.remove_prefix(count);
    return value;
  }

  std::u16string_view text_;
};

std::optional<PositionFields> WithContext(std::u16string_view text) {
  Cursor in(text);
  PositionFields fields;
  if (!in.Literal(kWithLength)) return std::nullopt;
  const auto article = in.UnsignedLong();
  if (!article || !in.Literal(u"<")) return std::nullopt;
  auto name = in.ContextName();
  if (!name || !in.Literal(u">.")) return std::nullopt;
  const auto offset = in.UnsignedLong();
  if (!offset || !in.Literal(u".")) return std::nullopt;
  const auto length = in.UnsignedLong();
  if (!length) return std::nullopt;
  return PositionFields{*article, *offset, *length, std::move(name)};
}

// The plain forms: the prefix, then `count` numbers joined by ".".
std::optional<PositionFields> Plain(std::u16string_view text, std::u16string_view prefix, int count) {
  Cursor in(text);
  if (!in.Literal(prefix)) return std::nullopt;
  // Numbers a form lacks stay 0: "HVR-AO:7.100" gives 7, 100, 0.
  std::uint32_t values[3] = {0, 0, 0};
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !in.Literal(u".")) return std::nullopt;
    const auto value = in.UnsignedLong();
    if (!value) return std::nullopt;
    values[i] = *value;
  }
  return PositionFields{values[0], values[1], values[2], std::nullopt};
}

void AppendNumber(std::u16string& out, std::uint64_t value, bool negative = false) {
  // 2^64 - 1 has 20 digits. They come out lowest first and are copied backwards; the do loop makes
  // zero come out as "0".
  char16_t digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  } while (value != 0);
  if (negative) out.push_back(u'-');
  while (count > 0) out.push_back(digits[--count]);
}

void AppendSigned(std::u16string& out, std::int32_t value) {
  // Widened first, because the negative of -2147483648 does not fit in 32 bits.
  const std::int64_t wide = value;
  AppendNumber(out, static_cast<std::uint64_t>(wide < 0 ? -wide : wide), wide < 0);
}

}  // namespace

// No text fits two forms: the prefixes differ, and after "HVR-AOL:" and the article one form needs
// "<" and the other ".". An incomplete text such as "HVR-AOL:7.100" is refused, not read as a
// shorter form.
std::optional<PositionFields> ParsePositionForms(std::u16string_view text) {
  if (auto fields = WithContext(text)) return fields;
  if (auto fields = Plain(text, kWithLength, 3)) return fields;
  if (auto fields = Plain(text, kWithOffset, 2)) return fields;
  return Plain(text, kArticleOnly, 1);
}

std::optional<HitMoveFields> ParseHitMoveForms(std::u16string_view text) {
  Cursor in(text);
  if (!in.Literal(kHitMove)) return std::nullopt;
  // "::OLA:5.0.1" reads as offset 5, length 0, change 1, and "::OL:5.0" leaves the change at 0.
  // With the "A" the third number is required.
  const bool withArticle = in.Literal(u"A:");
  if (!withArticle && !in.Literal(u":")) return std::nullopt;
  HitMoveFields move;
  const auto offset = in.SignedInt();
  if (!offset || !in.Literal(u".")) return std::nullopt;
  const auto length = in.SignedInt();
  if (!length) return std::nullopt;
  move.offset = *offset;
  move.length = *length;
  if (withArticle) {
    if (!in.Literal(u".")) return std::nullopt;
    const auto change = in.SignedInt();
    if (!change) return std::nullopt;
    move.articleChange = *change;
  }
  return move;
}

std::size_t FindHitMove(std::u16string_view text) { return text.find(kHitMove); }

// The context goes in unescaped. To be read back it must have at most kMaxContextUnits units and
// no ">", where ContextName would end it.
std::u16string FormatPositionText(std::uint32_t article, std::u16string_view context, std::uint32_t offset,
                                  std::uint32_t length) {
  std::u16string out(kWithLength);
  AppendNumber(out, article);
  if (!context.empty()) {
    out.push_back(u'<');
    out.append(context);
    out.push_back(u'>');
  }
  out.push_back(u'.');
  AppendNumber(out, offset);
  out.push_back(u'.');
  AppendNumber(out, length);
  return out;
}

std::u16string FormatHitMoveText(const HitMoveFields& move) {
  std::u16string out(u"::OLA:");
  AppendSigned(out, move.offset);
  out.push_back(u'.');
  AppendSigned(out, move.length);
  out.push_back(u'.');
  AppendSigned(out, move.articleChange);
  return out;
}

}  // namespace HvrUtil
