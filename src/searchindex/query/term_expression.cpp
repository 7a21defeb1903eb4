/*
 * Tells which form a term's text has, and turns a single word into a regular expression or a
 * prefix to match. ExamineTermText reads a text once and changes nothing. RewriteExpressionWord
 * builds the expression in place, then asks RegularExpressionPrefix whether a plain prefix would
 * say the same. The functions share no state.
 */
#include "searchindex/query/term_expression.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "searchindex/query/query_term_record.h"
#include "searchindex/term_matcher.h"

namespace SearchUtil {
namespace {

// Category Z holds spaces and the line and paragraph separators, but not tab or newline: those are
// control characters and count as part of a word.
bool IsSeparator(UChar32 c) { return (U_GET_GC_MASK(c) & U_GC_Z_MASK) != 0; }

// Characters a regular expression gives a meaning of their own. "|", "{" and
// "}" are among them: "^a|b" or "^a{2}" asks for more than a prefix.
bool IsSpecial(char16_t c) {
  switch (c) {
    case u'^': case u'\\': case u'.': case u'*': case u'$': case u'+': case u'[': case u']':
    case u'?': case u'(': case u')': case u'|': case u'{': case u'}':
      return true;
    default:
      return false;
  }
}

bool IsEscapable(char16_t c) {
  switch (c) {
    case u'.': case u'*': case u'$': case u'+': case u'[': case u']': case u'?': case u'(': case u')': case u'\\':
      return true;
    default:
      return false;
  }
}

}  // namespace

// An odd number of slashes so far means an expression is open. A slash may open one only at the
// start or after a separator, and close one only after some content, so "a/b", "//" and "/a/b" are
// not in expression form.
TermTextForm ExamineTermText(std::u16string_view text) {
  enum class State { kStart, kAfterSpace, kAfterOpen, kInExpression, kAfterClose, kInWord };
  State state = State::kStart;
  std::size_t slashes = 0;
  bool valid = true;
  bool wildcard = false;
  for (std::size_t i = 0; i < text.size();) {
    UChar32 c;
    U16_NEXT(text.data(), i, text.size(), c);
    // Noted before the validity check, because a text that fails as an expression, such as "/a*
    // b/", must still be recognised as wildcard form.
    if (c == u'*' || c == u'?') wildcard = true;
    if (!valid) continue;
    if (c == u'/') {
      if (slashes % 2 == 0 && (state == State::kStart || state == State::kAfterSpace)) {
        state = State::kAfterOpen;
      } else if (slashes % 2 == 1 && state == State::kInExpression) {
        state = State::kAfterClose;
      } else {
        valid = false;
      }
      ++slashes;
    } else if (IsSeparator(c)) {
      if (slashes % 2 == 1) valid = false;
      state = State::kAfterSpace;
    } else if (state == State::kAfterClose) {
      valid = false;
    } else {
      state = slashes % 2 == 1 ? State::kInExpression : State::kInWord;
    }
  }
  if (valid && slashes != 0 && slashes % 2 == 0) return TermTextForm::kExpression;
  return wildcard ? TermTextForm::kWildcard : TermTextForm::kPlain;
}

bool RegularExpressionPrefix(std::u16string_view expression, std::u16string& prefix) {
  if (expression.empty() || expression.front() != u'^') return false;
  std::u16string literal;
  const std::u16string_view rest = expression.substr(1);
  for (std::size_t i = 0; i < rest.size();) {
    const char16_t c = rest[i];
    if (c == u'\\') {
      // Only an escaped mark from IsEscapable is taken as a literal; "\d" or a lone backslash at
      // the end gives no prefix, and the word stays a regular expression.
      if (i + 1 >= rest.size() || !IsEscapable(rest[i + 1])) return false;
      literal.push_back(rest[i + 1]);
      i += 2;
    } else if (!IsSpecial(c)) {
      literal.push_back(c);
      ++i;
    } else {
      const std::u16string_view tail = rest.substr(i);
      // The first special character must begin the closing ".*" or ".*$". "^ab.c" fails with the
      // tail ".c", and "^ab$" fails because it asks for more than a prefix.
      if (tail != u".*" && tail != u".*$") return false;
      break;
    }
  }
  if (literal.empty()) return false;
  prefix = std::move(literal);
  return true;
}

std::uint32_t RewriteExpressionWord(std::u16string& word, std::uint32_t kind) {
  // "//" holds no expression: it stays a word as it is.
  if (word.size() > 2 && word.front() == u'/' && word.back() == u'/') {
    std::u16string expression = word.substr(1, word.size() - 2);
    const bool anchored = !expression.empty() && expression.front() == u'^' && expression.back() == u'$';
    if (!expression.empty() && !anchored) {
      // The group keeps an alternation under both anchors: "/a|b/" becomes "^(?:a|b)$", where
      // "^a|b$" would tie each anchor to one branch. An expression already anchored, such as
      // "/^ab.*$/", gets no group, so the prefix check below can still read it.
      const bool starts = expression.front() == u'^';
      const bool ends = expression.back() == u'$';
      expression = std::u16string(starts ? u"" : u"^") + u"(?:" + expression + u")" + (ends ? u"" : u"$");
    }
    word = std::move(expression);
    kind = kMatchRegexp;
  } else if (word.find_first_of(u"*?") != std::u16string::npos) {
    word = u"^" + WildcardToRegularExpression(word) + u"$";
    kind = kMatchRegexp;
  }
  // A word that came in with kMatchRegexp gets here too, so "^ab" becomes the prefix "ab".
  if (kind == kMatchRegexp) {
    std::u16string prefix;
    if (RegularExpressionPrefix(word, prefix)) {
      word = std::move(prefix);
      kind = kMatchPrefix;
    }
  }
  return kind;
}

}  // namespace SearchUtil
