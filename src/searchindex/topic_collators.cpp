/*
 * Classifies text by script and compares two texts as streams of folded 16-bit units.
 * TopicScriptClass gives the class, MakeLanguageCollator builds the collator for it in a slot
 * owned by the caller, and NextUnit then hands out one unit per call until a 0 marks the end.
 * CompareInScript runs two such streams side by side. The last functions serve primary collation
 * and canonical decomposition, which need no script class.
 */
#include "searchindex/topic_collators.h"

#include <climits>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include "core/icu/collation.h"
#include "core/icu/icu_text.h"
#include "searchindex/term_matcher.h"

namespace SearchUtil {
namespace {

bool In(char16_t c, char16_t first, char16_t last) { return c >= first && c <= last; }

// The odd code of a pair of capital and small letters.
char16_t OddOfPair(unsigned c) { return static_cast<char16_t>(c | 1u); }

bool IsUgariticCodePoint(char32_t c) {
  return (c >= 0x10380 && c <= 0x1039F) || (c >= 0xFFA00 && c <= 0xFFEFF) || c == 0x12228 || c == 0x122D7;
}

}  // namespace

// Greek anywhere in the text wins over the other classes, while Hebrew and Syriac are judged by
// the first unit. U+03E2 to U+03EF change sides with the version: U+03E3 alone is Greek in version
// 2 and Coptic in version 3.
int TopicScriptClass(std::uint16_t version, const char16_t* text) {
  if (text == nullptr || text[0] == 0) return kTopicScriptNone;
  bool greek = false, coptic = false;
  std::size_t length = 0;
  for (const char16_t* p = text; *p != 0; ++p, ++length) {
    const char16_t c = *p;
    if (In(c, 0x0370, 0x03E1) || In(c, 0x03F0, 0x03FF) || In(c, 0x1F00, 0x1FFF)) greek = true;
    if (In(c, 0x03E2, 0x03EF)) (version <= 2 ? greek : coptic) = true;
    if (In(c, 0x2C80, 0x2CFF)) coptic = true;
  }
  if (greek) return kTopicScriptGreek;
  if (In(text[0], 0x0590, 0x05FF) || In(text[0], 0xFB1D, 0xFB4F)) return kTopicScriptHebrew;
  if (In(text[0], 0x0700, 0x074F)) return kTopicScriptSyriac;
  if (version <= 2) return kTopicScriptNone;
  if (coptic) return kTopicScriptCoptic;
  if (length >= 2 && In(text[0], 0xD800, 0xDBFF) && In(text[1], 0xDC00, 0xDFFF)) {
    // The pair 0xD800 0xDF80 gives 0x10000 + 0 + 0x380, which is U+10380.
    const char32_t c = 0x10000 + ((static_cast<char32_t>(text[0]) - 0xD800) << 10) + (text[1] - 0xDC00);
    if (IsUgariticCodePoint(c)) return kTopicScriptUgaritic;
  }
  return kTopicScriptNone;
}

namespace topic {

char16_t GreekCollator::NextUnit() {
  for (;;) {
    const char16_t c = *cursor_;
    if (c == 0) return 0;
    ++cursor_;
    // Capitals fold to small letters 0x20 higher: U+0391 becomes U+03B1.
    if (In(c, 0x0391, 0x03A9)) return static_cast<char16_t>(c + 0x20);
    if (version_ > 2 && In(c, 0x03D8, 0x03E1)) return OddOfPair(c);
    if (c == 0x03C2) return 0x03C3;
    // The breathings are tested ahead of the skip below, so they count even when marks are
    // ignored.
    if (c == 0x0313 || c == 0x0314) return c;
    if (ignoreMarks_ && In(c, 0x0300, 0x036F)) continue;
    return c;
  }
}

char16_t HebrewCollator::NextUnit() {
  constexpr char16_t kHolam = 0x05B9;
  for (;;) {
    const char16_t c = *cursor_;
    if (c == 0) return 0;
    const char16_t previous = cursor_ > start_ ? cursor_[-1] : 0;
    // Reading one unit ahead stays within the text, because c is not the terminator.
    const char16_t next = cursor_[1];
    ++cursor_;
    if (In(c, 0x05D0, 0x05EA)) {
      // A vav with a holam on either side is left out, so spellings with and without that vav give
      // the same letters.
      if (vavHolam_ && c == 0x05D5 && (previous == kHolam || next == kHolam)) continue;
      switch (c) {
        case 0x05DA: return 0x05DB;
        case 0x05DD: return 0x05DE;
        case 0x05DF: return 0x05E0;
        case 0x05E3: return 0x05E4;
        case 0x05E5: return 0x05E6;
        default: return c;
      }
    }
    // These three points survive ignoreMarks_; only dropDagesh_ removes the first of them.
    if (c == 0x05BC || c == 0x05C1 || c == 0x05C2) {
      if (dropDagesh_ && c == 0x05BC) continue;
      return c;
    }
    if (dropDagesh_ && c == 0x05B0) continue;
    if (!ignoreMarks_) {
      if (In(c, 0x05B0, 0x05BB)) return c;
      if (c == 0x05C7) return 0x05B8;
    }
    // Units of the Hebrew block that get this far, and U+FB1E, are dropped by going round the loop
    // again.
    if (c < 0x0590 || (c > 0x05FF && c != 0xFB1E)) return c;
  }
}

char16_t SyriacCollator::NextUnit() {
  for (;;) {
    const char16_t c = *cursor_;
    if (c == 0) return 0;
    if (In(c, 0x0710, 0x072C)) {
      // The superscript alaph comes out ahead of the letter it follows: 0x0712 0x0711 gives
      // 0x0710, and the next call finds 0x0711 and returns the 0x0712 before it.
      if (cursor_[1] == 0x0711) {
        ++cursor_;  // onto the superscript alaph, which then gives this letter
        return 0x0710;
      }
      // One letter gives two units, 0x071D and then 0x0717. The cursor stays on it for the first
      // call, and the flag tells the second call to move on.
      if (c == 0x071E) {
        if (!pendingYudhHe_) {
          pendingYudhHe_ = true;
          return 0x071D;
        }
        pendingYudhHe_ = false;
        ++cursor_;
        return 0x0717;
      }
      ++cursor_;
      if (c == 0x0724) return 0x0723;
      if (c == 0x0711) return cursor_ - 1 > start_ ? cursor_[-2] : c;
      return c;
    }
    ++cursor_;
    // These three marks leave the stream and are only noted, so they weigh less than any
    // difference in the units.
    if (c == 0x0308) { seen0308_ = true; continue; }
    if (c == 0x0307) { seen0307_ = true; continue; }
    if (c == 0x0323) { seen0323_ = true; continue; }
    if (In(c, 0x0740, 0x0742)) return c;
    if (!ignoreMarks_) {
      switch (c) {
        case 0x0731: case 0x0732: return 0x0730;
        case 0x0734: case 0x0735: return 0x0733;
        case 0x0737: return 0x0736;
        case 0x0739: return 0x0738;
        case 0x073B: return 0x073A;
        case 0x073E: return 0x073D;
        case 0x0730: case 0x0733: case 0x0736: case 0x0738: case 0x073A: case 0x073C: case 0x073D: case 0x073F:
        case 0x0304: case 0x0331:
          return c;
        default:
          if (In(c, 0x0743, 0x074A)) return c;
      }
    }
    if (c < 0x0700 || c > 0x074F) return c;
  }
}

char16_t CopticCollator::NextUnit() {
  for (;;) {
    char16_t c = *cursor_;
    if (c == 0) return 0;
    ++cursor_;
    // Capital and small letters sit in pairs and fold to the odd code: U+2C80 becomes U+2C81.
    if (In(c, 0x2C80, 0x2CB1)) return OddOfPair(c);
    // The 14 codes from the Greek block are slotted in after U+2CB1: U+03E2 goes to 0x2CB2 and
    // folds to 0x2CB3. The codes from U+2CB2 on move up by 0x0E below to make room for them.
    if (In(c, 0x03E2, 0x03EF)) return OddOfPair(c + 0x28D0u);
    if (In(c, 0x2CB2, 0x2CE3)) return OddOfPair(c + 0x0Eu);
    if (In(c, 0x2CE4, 0x2CFF)) return static_cast<char16_t>(c + 0x0E);
    // Grave and acute count as a macron, which is still skipped when marks are ignored.
    if (c == 0x0300 || c == 0x0301) c = 0x0304;
    if (ignoreMarks_ && In(c, 0x0300, 0x036F)) continue;
    return c;
  }
}

UgariticCollator::UgariticCollator(const char16_t* text, bool ignoreMarks) : LanguageCollator(text, ignoreMarks) {
  const char16_t* end = text;
  while (*end != 0) ++end;
  normalizer_.Init(text, end);
}

// The low 16 bits keep the order of letters within one block: U+10380 becomes 0x0380.
char16_t UgariticCollator::NextUnit() { return static_cast<char16_t>(normalizer_.Next() & 0xFFFF); }

// The collator lives in the slot, so the pointer is good only until the slot is filled again or
// destroyed, and it must not be deleted. A class without a collator empties the slot and gives
// null.
LanguageCollator* MakeLanguageCollator(LanguageCollatorSlot& slot, int scriptClass, const char16_t* text,
                                       std::uint32_t mode, std::uint16_t version) {
  const bool ignoreMarks = (mode & (kTopicMatchPrefix | kTopicMatchIgnoreMarks)) != 0;
  LanguageCollator* collator = nullptr;
  switch (scriptClass) {
    case kTopicScriptGreek: collator = &slot.emplace<GreekCollator>(text, ignoreMarks); break;
    case kTopicScriptHebrew:
      collator = &slot.emplace<HebrewCollator>(text, ignoreMarks, (mode & kTopicMatchDropDagesh) != 0,
                                              (mode & kTopicMatchVavHolam) != 0);
      break;
    case kTopicScriptSyriac: collator = &slot.emplace<SyriacCollator>(text, ignoreMarks); break;
    case kTopicScriptCoptic: collator = &slot.emplace<CopticCollator>(text, ignoreMarks); break;
    case kTopicScriptUgaritic: collator = &slot.emplace<UgariticCollator>(text, ignoreMarks); break;
    default: slot.emplace<std::monostate>(); return nullptr;
  }
  // The version must be set before the first NextUnit, since the Greek folding depends on it.
  collator->SetVersion(version);
  return collator;
}

int CompareInScript(int scriptClass, const char16_t* a, const char16_t* b, std::uint16_t version) {
  LanguageCollatorSlot leftSlot, rightSlot;
  LanguageCollator* const left = MakeLanguageCollator(leftSlot, scriptClass, a, 0, version);
  LanguageCollator* const right = MakeLanguageCollator(rightSlot, scriptClass, b, 0, version);
  if (left == nullptr || right == nullptr) return 0;
  for (;;) {
    const char16_t u = left->NextUnit();
    const char16_t v = right->NextUnit();
    // The closing 0 is below every other unit, so a text that is the start of another sorts first.
    if (u != v) return u < v ? -1 : 1;
    if (u == 0) break;
  }
  if (scriptClass != kTopicScriptSyriac) return 0;
  // The flags are complete only once both streams have been read to their ends, as they have here.
  const unsigned marksA = static_cast<SyriacCollator&>(*left).MarkFlags();
  const unsigned marksB = static_cast<SyriacCollator&>(*right).MarkFlags();
  return marksA == marksB ? 0 : (marksA < marksB ? -1 : 1);
}

int ComparePrimary(const char16_t* a, std::size_t lengthA, const char16_t* b, std::size_t lengthB) {
  return CompareWithCollator(a, static_cast<int32_t>(lengthA), b, static_cast<int32_t>(lengthB),
                             SharedSearchCollator(kCollatorPrimary));
}

unicode::ustring Decomposed(const char16_t* text, std::size_t length) {
  return NormalizeUString(text, static_cast<int32_t>(length), kNormalizeNFD);
}

// Text that is already decomposed is used in place, so the caller's buffer must outlive this
// object. Otherwise text_ points into decomposed_.
DecomposedText::DecomposedText(const char16_t* text, std::size_t length) : text_(text) {
  if (length == 0) return;
  // NFD has no "maybe" answers, so the quick check is exact; it reads a
  // read-only alias and allocates nothing.
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  if (U_SUCCESS(status) && length <= static_cast<std::size_t>(INT32_MAX) &&
      nfd->isNormalized(icu::UnicodeString(false, text, static_cast<int32_t>(length)), status) && U_SUCCESS(status))
    return;
  decomposed_ = Decomposed(text, length);
  text_ = decomposed_.c_str();
}

}  // namespace topic
}  // namespace SearchUtil
