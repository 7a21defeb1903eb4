// Matchers that a walk over a sorted dictionary shows one key at a time. The
// answer is a set of bits: kMatchThis (the key is wanted), kMatchBefore (keys
// sorting before it may be wanted), kMatchAfter (keys after it may be).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <unicode/coll.h>

#include "core/unicode/ustring.h"
#include "searchindex/data_type_links.h"
#include "searchindex/term.h"


namespace SearchUtil {

inline constexpr std::uint32_t kMatchThis = 1;
inline constexpr std::uint32_t kMatchBefore = 2;
inline constexpr std::uint32_t kMatchAfter = 4;

inline constexpr int kTermMatchExact = 0;
inline constexpr int kTermMatchSubstring = 1;
inline constexpr int kTermMatchPrefix = 2;
inline constexpr int kTermMatchRegex = 3;
inline constexpr int kTermMatchWildcard = 4;

// Patterns come from queries; a longer one is not compiled (it matches
// nothing), and matching stops after ICU's step and stack limits below.
inline constexpr std::size_t kMaxRegexPatternUnits = 1024;
inline constexpr int32_t kRegexTimeLimit = 500;        // ICU match steps, about milliseconds
inline constexpr int32_t kRegexStackLimit = 1 << 20;   // bytes

// "*" -> ".*", "?" -> ".", the regex metacharacters $()+.[\]^{} escaped,
// everything else (| included) copied.
std::u16string WildcardToRegularExpression(std::u16string_view wildcard);

// Exact, substring, prefix, regular-expression and wildcard matching of text.
// Without ignoring, texts compare by code unit; with ignore case or ignore
// accents, through a process-wide collator of the strength the flags ask for.
class CTermPatternMatcher {
 public:
  // Borrows `pattern`, which must outlive the matcher.
  CTermPatternMatcher(const char16_t* pattern, int kind, bool ignoreCase, bool ignoreAccents);

  std::uint32_t Match(const CTerm& key) const;
  int Kind() const { return kind_; }

 private:
  struct Regex;

  int Compare(const char16_t* a, std::size_t lengthA, const char16_t* b, std::size_t lengthB) const;
  bool Collated() const { return ignoreCase_ || ignoreAccents_; }

  const char16_t* pattern_;
  std::size_t length_;
  int kind_;
  bool ignoreCase_;
  bool ignoreAccents_;
  std::shared_ptr<Regex> regex_;  // shared by copies; null: no compiled expression
};

// Exact or prefix matching through a process-wide collator of the given
// strength. Prefix mode: match type 13 or a trailing "*" in the pattern.
class CTermRangeMatcher {
 public:
  CTermRangeMatcher(const char16_t* pattern, int matchType, int strength);
  std::uint32_t Match(const CTerm& key) const;

 private:
  std::u16string low_;
  std::u16string high_;
  bool prefix_ = false;
  int strength_;
};

// Matches data type references by relation: the key, behind the data type
// name, is compared with the query's reference.
class CReferenceMatcher {
 public:
  // Borrows `dataType`.
  CReferenceMatcher(const unicode::ustring& reference, int matchType, const char16_t* dataType,
                    CDataTypeCompareLink compare);
  std::uint32_t Match(const CTerm& key) const;

 private:
  std::u16string reference_;
  int matchType_;
  const char16_t* dataType_;
  CDataTypeCompareLink compare_;
};

// The process-wide collator of a strength (kCollatorPrimary ... Identical),
// created on first use in ICU's default locale and kept until exit.
const icu::Collator* SharedSearchCollator(int strength);

}  // namespace SearchUtil
