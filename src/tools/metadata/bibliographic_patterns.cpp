/*
 * Tests role and genre texts against a fixed table of expressions, with the enum value as the
 * index into it.
 */
#include "tools/metadata/bibliographic_patterns.h"

#include <array>

#include "core/regex/cregexp.h"

namespace MetadataConverter {
namespace {

// The order must follow BibliographicPattern: kAuthorRole is 2 and selects "author|writer". A new
// entry has to go at the same place in both.
constexpr std::array<const char16_t*, 9> kExpressions = {
    u"editor|edd|ed|hrsg|herausgegeben",
    u"translator|translated|transl",
    u"author|writer",
    u"contributor|contributed|contr",
    u"collection",
    u"series",
    u"dictionary|manual|manuscript|monograph|pamphlet|proceedings|thesis",
    u"abstract|advertisement|article|correspondence|form|homepage|minutes|preprint|promotion",
    u"journal|serial|magazine|newsletter|newspaper",
};

// Compiled once per thread: a CRegExp keeps the state of its last match.
struct Expressions {
  Expressions() {
    for (std::size_t i = 0; i < kExpressions.size(); ++i) all[i].SetPattern(kExpressions[i]);
  }
  CRegExp all[kExpressions.size()];
};

}  // namespace

bool Matches(BibliographicPattern pattern, const std::u16string& text) {
  // Answered before the thread's expressions are built, so empty text costs no compilation.
  if (text.empty()) return false;
  thread_local Expressions expressions;
  return expressions.all[static_cast<std::size_t>(pattern)].IsMatch(text.c_str());
}

}  // namespace MetadataConverter
