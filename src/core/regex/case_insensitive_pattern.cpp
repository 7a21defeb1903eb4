/*
 * Rewrites a pattern so that a matcher comparing plain units accepts both cases. The pattern, its
 * lower-case form and its upper-case form are walked in parallel by one index, and a unit whose
 * two forms differ is written in both. Run tracks whether it is inside brackets, since a letter
 * outside needs a set of its own, while one inside only adds a member or a second range.
 */
#include "core/regex/case_insensitive_pattern.h"

#include <utility>

#include "core/regex/cregexp.h"
#include "core/unicode/case_mapping.h"

namespace {

// Keeps references to the three texts, which must outlive it and have equal lengths. Run serves
// for one call per object, as it moves the result out.
class PatternRewriter {
 public:
  PatternRewriter(const unicode::ustring& pattern, const unicode::ustring& lower, const unicode::ustring& upper)
      : pattern_(pattern), lower_(lower), upper_(upper), size_(pattern.size()) {}

  unicode::ustring Run() {
    uint32_t i = 0;
    while (i < size_) {
      const bool escaped = pattern_.c_str()[i] == u'\\';
      if (escaped) {
        // From here i is the escaped unit itself; the helpers get the backslash as a flag and put
        // writes it again before each form.
        if (++i == size_) break;  // a trailing backslash
      }
      if (!inBrackets_) {
        outsideBrackets(i, escaped);
        ++i;
      } else if (const uint32_t end = rangeEnd(i); end != 0) {
        range(i, escaped, end);
        i = end + 1;
      } else {
        insideBrackets(i, escaped);
        ++i;
      }
    }
    return std::move(out_);
  }

 private:
  char16_t unit(uint32_t i) const { return pattern_.c_str()[i]; }
  bool hasTwoForms(uint32_t i) const { return lower_.c_str()[i] != upper_.c_str()[i]; }

  void put(bool escaped, char16_t c) {
    if (escaped) out_.push_back(u'\\');
    out_.push_back(c);
  }

  void outsideBrackets(uint32_t i, bool escaped) {
    if (!hasTwoForms(i)) {
      put(escaped, lower_.c_str()[i]);
      if (!escaped && unit(i) == u'[') {
        inBrackets_ = true;
        // A "]" (after an optional "^") right after "[" is a member.
        firstMember_ = i + 1;
        // In "[^]a]" this moves from 1 to 2, so the "]" at 2 is a member and the one at 4 closes
        // the set.
        if (firstMember_ < size_ && unit(firstMember_) == u'^') ++firstMember_;
      }
      return;
    }
    out_.push_back(u'[');
    put(escaped, upper_.c_str()[i]);
    put(escaped, lower_.c_str()[i]);
    out_.push_back(u']');
  }

  void insideBrackets(uint32_t i, bool escaped) {
    if (!hasTwoForms(i)) {
      put(escaped, unit(i));
      if (!escaped && unit(i) == u']' && i != firstMember_) inBrackets_ = false;
      return;
    }
    // The set is already open, so both forms simply become members: "[ab]" turns into "[AaBb]".
    put(escaped, upper_.c_str()[i]);
    put(escaped, lower_.c_str()[i]);
  }

  // When the unit at i starts a range "a-b" (b possibly escaped, and not a
  // closing "]"), the index of b; else 0.
  uint32_t rangeEnd(uint32_t i) const {
    // 0 can stand for "no range" because a range end lies at least two units after i.
    if (i + 2 >= size_ || unit(i + 1) != u'-') return 0;
    uint32_t end = i + 2;
    if (unit(end) == u'\\') {
      ++end;
    } else if (unit(end) == u']') {
      return 0;  // "a-]": the "-" is a member
    }
    return end + 1 < size_ ? end : 0;  // the range must be followed by more
  }

  void range(uint32_t first, bool escapedFirst, uint32_t last) {
    const bool escapedLast = last == first + 3;  // the end written with a backslash
    const bool bothLower = unit(first) == lower_.c_str()[first] && unit(last) == lower_.c_str()[last];
    const bool bothUpper = unit(first) == upper_.c_str()[first] && unit(last) == upper_.c_str()[last];
    // Only ends of the same case are doubled: "a-f" becomes "A-Fa-f". A mixed range such as "A-z"
    // is copied unchanged, since splitting it would lose the units between "Z" and "a", such as
    // "_".
    if (hasTwoForms(first) && hasTwoForms(last) && (bothLower || bothUpper)) {
      put(escapedFirst, upper_.c_str()[first]);
      out_.push_back(u'-');
      put(escapedLast, upper_.c_str()[last]);
      put(escapedFirst, lower_.c_str()[first]);
      out_.push_back(u'-');
      put(escapedLast, lower_.c_str()[last]);
      return;
    }
    put(escapedFirst, unit(first));
    out_.push_back(u'-');
    put(escapedLast, unit(last));
  }

  const unicode::ustring& pattern_;
  const unicode::ustring& lower_;
  const unicode::ustring& upper_;
  const uint32_t size_;
  bool inBrackets_ = false;
  uint32_t firstMember_ = 0;
  unicode::ustring out_;
};

}  // namespace

unicode::ustring MakeCaseInsensitivePattern(const char16_t* pattern, uint32_t flags) {
  unicode::ustring source(pattern);
  if (!(flags & REGEXP_IGNORECASE)) return source;
  unicode::ustring lower(source);
  WideStrLowerInPlace(lower.data());
  unicode::ustring upper(lower);
  WideStrUpperInPlace(upper.data());
  // PatternRewriter reads all three texts with the same index, so differing lengths would pair the
  // wrong units or run past an end.
  if (lower.size() != source.size() || upper.size() != source.size()) return source;  // forms compare by index
  return PatternRewriter(source, lower, upper).Run();
}
