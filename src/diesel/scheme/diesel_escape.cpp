// The text preparations of the scheme: layout whitespace out of Diesel code,
// and literal text made safe as an interpreter argument.

#include <cstddef>
#include <string_view>

#include "diesel/scheme/diesel_scheme.h"

namespace {

constexpr std::u16string_view kLeftParenCall = u"$(lpar)";
constexpr std::u16string_view kRightParenCall = u"$(rpar)";
constexpr std::u16string_view kCommaCall = u"$(comma)";
constexpr std::u16string_view kDollarCall = u"$(dollar)";


// Every unit equal to unit replaced by replacement.
void ReplaceEvery(unicode::ustring& text, char16_t unit, std::u16string_view replacement) {
  if (text.view().find(unit) == std::u16string_view::npos) return;
  unicode::ustring out;
  out.reserve(text.size() + replacement.size());
  for (const char16_t u : text.view()) {
    if (u == unit) {
      out.append(replacement);
    } else {
      out.push_back(u);
    }
  }
  text = std::move(out);
}

// A "(" that follows a unit other than "$" becomes a call, the unit before
// it kept. Matches do not overlap and each search resumes behind the last
// replacement, so of "((" after a plain unit only the first is escaped: the
// second has no unit of its own before it.
void EscapeOpeningParens(unicode::ustring& text) {
  const std::u16string_view units = text.view();
  unicode::ustring out;
  out.reserve(units.size());
  size_t i = 0;
  while (i < units.size()) {
    if (i + 1 < units.size() && units[i] != u'$' && units[i + 1] == u'(') {
      out.push_back(units[i]);
      out.append(kLeftParenCall);
      i += 2;
    } else {
      out.push_back(units[i]);
      ++i;
    }
  }
  text = std::move(out);
}

bool IsLayoutWhitespace(char16_t unit) { return unit == u' ' || unit == u'\r' || unit == u'\n' || unit == u'\t'; }

}  // namespace

void CDieselScheme::RemoveWhitespace(unicode::ustring& text) {
  unicode::ustring out;
  out.reserve(text.size());
  for (const char16_t unit : text.view()) {
    if (!IsLayoutWhitespace(unit)) out.push_back(unit);
  }
  text = std::move(out);
}

void CDieselScheme::EscapeForDiesel(unicode::ustring& text) {
  ReplaceEvery(text, u')', kRightParenCall);
  if (!text.empty() && text.view().front() == u'(') {
    unicode::ustring out;
    out.append(kLeftParenCall);
    out.append(text, 1);
    text = std::move(out);
  }
  EscapeOpeningParens(text);
  ReplaceEvery(text, u',', kCommaCall);
  if (!text.empty() && text.view().back() == u'$') {
    text.erase(text.size() - 1);
    text.append(kDollarCall);
  }
}

void CDieselScheme::EscapeTextForDiesel(unicode::ustring& text) {
  unicode::ustring out;
  out.reserve(text.size());
  for (const char16_t unit : text.view()) {
    switch (unit) {
      case u'$': out.append(kDollarCall); break;
      case u'(': out.append(kLeftParenCall); break;
      case u')': out.append(kRightParenCall); break;
      case u',': out.append(kCommaCall); break;
      default: out.push_back(unit);
    }
  }
  text = std::move(out);
}
