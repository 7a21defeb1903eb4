// The orderings of topic terms. Terms sort first by script class; within
// Greek, Hebrew, Syriac, Coptic and Ugaritic they compare unit by unit
// through a language collator that folds what the topic lists treat as
// equal (case, final forms, some points); other terms, and every term of a
// version 1 index, compare through ICU at primary strength.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>

#include "core/unicode/ustring.h"
#include "searchindex/text/ugaritic_normalizer.h"

namespace SearchUtil {

enum TopicScript : int {
  kTopicScriptNone = 0,
  kTopicScriptGreek = 1,
  kTopicScriptHebrew = 2,
  kTopicScriptSyriac = 3,
  kTopicScriptCoptic = 4,
  kTopicScriptUgaritic = 5,
};

// The script class of a NUL-terminated text (0 for null). Versions up to 2
// know no Coptic or Ugaritic and count U+03E2-U+03EF as Greek.
int TopicScriptClass(std::uint16_t version, const char16_t* text);

// Match-mode bits of the topic matchers.
inline constexpr std::uint32_t kTopicMatchPrefix = 0x1;
inline constexpr std::uint32_t kTopicMatchIgnoreMarks = 0x2;
inline constexpr std::uint32_t kTopicMatchDropDagesh = 0x4;
inline constexpr std::uint32_t kTopicMatchVavHolam = 0x8;

namespace topic {

// Hands out the collation units of one NUL-terminated text (in NFD), one per
// call, 0 at the end. Borrows the text.
class LanguageCollator {
 public:
  LanguageCollator(const char16_t* text, bool ignoreMarks) : start_(text), cursor_(text), ignoreMarks_(ignoreMarks) {}
  virtual ~LanguageCollator() = default;
  LanguageCollator(const LanguageCollator&) = delete;
  LanguageCollator& operator=(const LanguageCollator&) = delete;

  void SetVersion(std::uint16_t version) { version_ = version; }
  virtual char16_t NextUnit() = 0;

 protected:
  const char16_t* start_;
  const char16_t* cursor_;
  bool ignoreMarks_;
  std::uint16_t version_ = 1;
};

class GreekCollator : public LanguageCollator {
 public:
  using LanguageCollator::LanguageCollator;
  char16_t NextUnit() override;
};

class HebrewCollator : public LanguageCollator {
 public:
  HebrewCollator(const char16_t* text, bool ignoreMarks, bool dropDagesh, bool vavHolam)
      : LanguageCollator(text, ignoreMarks), dropDagesh_(dropDagesh), vavHolam_(vavHolam) {}
  char16_t NextUnit() override;

 private:
  bool dropDagesh_;
  bool vavHolam_;
};

class SyriacCollator : public LanguageCollator {
 public:
  using LanguageCollator::LanguageCollator;
  char16_t NextUnit() override;
  // Which of U+0308, U+0307, U+0323 were seen, as bits 2, 1, 0: a larger
  // value sorts later.
  unsigned MarkFlags() const { return (seen0308_ ? 4u : 0u) | (seen0307_ ? 2u : 0u) | (seen0323_ ? 1u : 0u); }

 private:
  bool seen0308_ = false;
  bool seen0307_ = false;
  bool seen0323_ = false;
  bool pendingYudhHe_ = false;
};

class CopticCollator : public LanguageCollator {
 public:
  using LanguageCollator::LanguageCollator;
  char16_t NextUnit() override;
};

class UgariticCollator : public LanguageCollator {
 public:
  UgariticCollator(const char16_t* text, bool ignoreMarks);
  char16_t NextUnit() override;

 private:
  CUgariticNormalizer normalizer_;
};

// Room for one collator of any class, on the stack of whoever compares: a
// tree search makes two for every key it passes.
using LanguageCollatorSlot =
    std::variant<std::monostate, GreekCollator, HebrewCollator, SyriacCollator, CopticCollator, UgariticCollator>;

// A collator of a script class 1 to 5 over `text`, made in `slot`; null for
// class 0.
LanguageCollator* MakeLanguageCollator(LanguageCollatorSlot& slot, int scriptClass, const char16_t* text,
                                       std::uint32_t mode, std::uint16_t version);

// The topic ordering of two texts of the same special class, both already
// in NFD: -1, 0 or 1.
int CompareInScript(int scriptClass, const char16_t* a, const char16_t* b, std::uint16_t version);

// ICU at primary strength in the default locale: -1, 0 or 1.
int ComparePrimary(const char16_t* a, std::size_t lengthA, const char16_t* b, std::size_t lengthB);

// The NFD form of a text.
unicode::ustring Decomposed(const char16_t* text, std::size_t length);

// The NFD form of a NUL-terminated text of `length` units: the text itself
// when it is in NFD already, as stored terms nearly always are, else its
// decomposition. Borrows the text.
class DecomposedText {
 public:
  DecomposedText(const char16_t* text, std::size_t length);
  DecomposedText(const DecomposedText&) = delete;
  DecomposedText& operator=(const DecomposedText&) = delete;
  const char16_t* c_str() const { return text_; }

 private:
  unicode::ustring decomposed_;
  const char16_t* text_;
};

}  // namespace topic
}  // namespace SearchUtil
