/*
 * Reads a reference text into a name and up to 16 levels, steps that value to a parent, child or
 * sibling, and writes it back as text. Each level is a number and a kind in two parallel arrays,
 * of which only the first levelCount_ entries count for comparing and rendering. Shortening a
 * value just lowers that count and leaves the entries past it in place.
 */
#include "resource/stock/numeric_data_type.h"

#include "core/unicode/numeric_text.h"

namespace ResUtil {
namespace {

constexpr std::size_t kMaxLetters = 32;
constexpr std::uint32_t kLetterBase = 27;

// One level while it is read: its number and its letters.
struct LevelReader {
  std::uint32_t number = 0;
  bool digits = false;
  // One slot more than the limit, for the zero that ends the letters before the Roman conversion.
  // Letters past the limit are dropped.
  char16_t letters[kMaxLetters + 1] = {};
  std::size_t letterCount = 0;
  bool anyLetter = false;
  bool upper = false;

  bool Empty() const { return !digits && !anyLetter; }
  void AddLetter(char16_t unit) {
    anyLetter = true;
    if (letterCount < kMaxLetters) letters[letterCount++] = unit;
  }
};

}  // namespace

bool CNumericDataType::Parse(const char16_t* text) {
  name_.clear();
  levelCount_ = 0;
  if (text == nullptr || text[0] == 0) return false;
  std::size_t dot = 0;
  while (text[dot] != 0 && text[dot] != u'.') ++dot;
  name_ = unicode::ustring(text, static_cast<unicode::ustring::size_type>(dot));
  if (text[dot] == u'.') ParseLevels(text + dot + 1);
  return true;
}

bool CNumericDataType::ParseLevels(const char16_t* text) {
  values_.fill(0);
  kinds_.fill(kDecimal);
  levelCount_ = 0;
  if (text == nullptr) return false;

  LevelReader level;
  bool anyContent = false;
  // Stores the level under way and starts a new one. An empty level adds nothing, so "3..2" reads
  // as two levels; digits win over letters, so "3a" is 3 in an alphanumeric value.
  const auto close = [&] {
    if (level.digits) {
      values_[levelCount_] = static_cast<std::int32_t>(level.number);
      kinds_[levelCount_++] = kDecimal;
    } else if (level.anyLetter && alphanumeric_) {
      std::uint32_t value = 0;
      // With a = 1, "ab" gives 1 * 27 + 2 = 29.
      for (std::size_t i = 0; i < level.letterCount; ++i) value = value * kLetterBase + (level.letters[i] - u'a' + 1u);
      values_[levelCount_] = static_cast<std::int32_t>(value);
      kinds_[levelCount_++] = kLetters;
    } else if (level.anyLetter) {
      level.letters[level.letterCount] = 0;
      values_[levelCount_] = RomanNumeralToInt(level.letters);
      kinds_[levelCount_++] = level.upper ? kUpperRoman : kLowerRoman;
    }
    level = LevelReader();
  };

  for (const char16_t* p = text; *p != 0 && levelCount_ < kMaxLevels; ++p) {
    const char16_t unit = *p;
    if (unit >= u'0' && unit <= u'9') {
      level.number = level.number * 10u + static_cast<std::uint32_t>(unit - u'0');  // wraps, as stored texts may
      level.digits = true;
    } else if (alphanumeric_ ? (unit >= u'a' && unit <= u'z') : IsRomanNumeralChar(unit)) {
      level.AddLetter(unit);
      if (!alphanumeric_ && unit <= u'Z') level.upper = true;
    } else if (unit == u'.') {
      if (!anyContent) return false;  // the levels part begins with "."
      close();
      continue;
    } else {
      // Any other unit ends the reading; the level begun before it is still stored below.
      break;
    }
    anyContent = true;
  }
  // The last level has no dot after it to close it.
  if (levelCount_ < kMaxLevels) close();

  // Values above 2147483647 turn negative in the cast: 4294967295 became -1 and now counts as
  // kLastValue, while 4294967296 had already wrapped to 0 and stays 0.
  for (std::uint32_t i = 0; i < levelCount_; ++i)
    if (values_[i] < 0) values_[i] = kLastValue;
  return levelCount_ > 0;
}

bool CNumericDataType::SetLevelCount(std::uint32_t n) {
  if (n >= levelCount_) return false;
  levelCount_ = n;
  return true;
}

// Kinds count too, so a decimal and a Roman level with the same number differ.
bool CNumericDataType::Equals(const CNumericDataType& other) const {
  if (name_ != other.name_ || levelCount_ != other.levelCount_) return false;
  for (std::uint32_t i = 0; i < levelCount_; ++i)
    if (values_[i] != other.values_[i] || kinds_[i] != other.kinds_[i]) return false;
  return true;
}

bool CNumericDataType::PrefixEquals(const CNumericDataType& other, std::uint32_t n) const {
  if (n > levelCount_ || n > other.levelCount_) return false;
  for (std::uint32_t i = 0; i < n; ++i)
    if (values_[i] != other.values_[i] || kinds_[i] != other.kinds_[i]) return false;
  return true;
}

// The kind left in the slot shows in rendering and comparing: stepping 3.ii to its parent and then
// to a child gives a lower-case Roman level again.
bool CNumericDataType::AppendLevel(std::int32_t value) {
  if (levelCount_ >= kMaxLevels) return false;
  values_[levelCount_++] = value;  // the slot keeps its kind
  return true;
}

bool CNumericDataType::Step(int operation, bool descend) {
  switch (operation) {
    case kFirstChild:
      return AppendLevel(0);
    case kLastChild:
      return AppendLevel(kLastValue);
    case kPreviousSibling:
      if (levelCount_ == 0 || values_[levelCount_ - 1] <= 0) return false;
      --values_[levelCount_ - 1];
      // 3.2 becomes 3.1, or with descend 3.1.2147483647, which stands for the last child whatever
      // its real number.
      return !descend || AppendLevel(kLastValue);
    case kNextSibling:
      // One more would overflow the signed number.
      if (levelCount_ == 0 || values_[levelCount_ - 1] == kLastValue) return false;
      ++values_[levelCount_ - 1];
      return true;
    case kParent:
      if (levelCount_ == 0) return false;
      --levelCount_;
      return true;
    default:
      return false;
  }
}

bool CNumericDataType::StepCopy(int operation, CNumericDataType& target, bool descend) const {
  target = *this;
  if (target.Step(operation, descend)) return true;
  // IsValid() tests the name alone, so clearing it is enough; the levels stay.
  target.name_.clear();
  return false;
}

unicode::ustring CNumericDataType::RenderLevels() const {
  unicode::ustring text;
  for (std::uint32_t i = 0; i < levelCount_; ++i) {
    if (i > 0) text.push_back(u'.');
    const std::int32_t value = values_[i];
    switch (kinds_[i]) {
      case kUpperRoman:
      case kLowerRoman:
        text.append(IntToRomanNumeral(static_cast<std::uint32_t>(value), kinds_[i] == kUpperRoman));
        break;
      case kLetters: {
        // Base-27 digits, most significant first; the digit 0 is U+0060.
        char16_t digits[8];
        std::size_t count = 0;
        auto rest = static_cast<std::uint32_t>(value);
        // Digits come out lowest first: 29 gives b, then a, and is pushed in reverse as "ab". Zero
        // still yields one digit.
        do {
          digits[count++] = static_cast<char16_t>(u'`' + rest % kLetterBase);
          rest /= kLetterBase;
        } while (rest != 0);
        while (count > 0) text.push_back(digits[--count]);
        break;
      }
      default:
        AppendNumberInRadix(10, value, text, 0);
        break;
    }
  }
  return text;
}

unicode::ustring CNumericDataType::Render() const {
  unicode::ustring text = name_;
  if (levelCount_ != 0) {
    text.push_back(u'.');
    text.append(RenderLevels());
  }
  return text;
}

}  // namespace ResUtil
