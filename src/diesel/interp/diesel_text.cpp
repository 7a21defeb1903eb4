/*
 * Thin helpers over the string policy for decimal integers and macro names, so that registration
 * and look-up build the same key.
 */
#include "diesel/interp/diesel_text.h"

#include "core/macro/diesel_policy.h"
#include "core/unicode/numeric_text.h"

namespace Diesel {

int32_t IntegerOf(const unicode::ustring& text, int32_t fallback) {
  // Preset so that text which cannot be read leaves fallback in place.
  int32_t value = fallback;
  DieselPolicyWString::ParseInteger(text, &value, 10);
  return value;
}

void AppendInteger(unicode::ustring& out, int32_t value) { AppendNumberInRadix(10, value, out, 0); }

unicode::ustring MacroKey(const unicode::ustring& name) {
  unicode::ustring key = name;
  MakeMacroKey(key);
  return key;
}

void MakeMacroKey(unicode::ustring& name) { DieselPolicyWString::Lower(name); }

}  // namespace Diesel
