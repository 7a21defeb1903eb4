// Runs arbitrary text through the literal-text escapes and the data-type
// macros of the template renderer.
//
// Input: one selector byte, then UTF-8 arguments separated by 0x01 units.
// The selector's low bits pick the macro; bit 4 passes the arguments escaped
// for callers (literal text) instead of as code. Every input also checks
// that the caller-text escape gives its text back through a macro argument
// and runs nothing. Diesel errors are the expected way to fail; anything
// else is a crash for the fuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/unicode/ustring.h"
#include "diesel/interp/diesel_exception.h"
#include "diesel/scheme/diesel_scheme.h"
#include "diesel/scheme/sr_diesel_renderer.h"
#include "entry_points.h"

namespace {

constexpr const char16_t* kMacros[] = {u"Table",      u"Field",   u"HasField", u"Format", u"UnFormat",
                                       u"StNdRdTh",   u"TableIndex", u"IfGroup", u"SubType"};
constexpr size_t kMacroCount = sizeof(kMacros) / sizeof(kMacros[0]);

const CDieselScheme& Scheme() {
  static const CDieselScheme* scheme = [] {
    auto* made = new CDieselScheme;
    const char16_t* titles[] = {u"Genesis", u"Exodus", u"Leviticus", u"Numbers"};
    for (int number = 1; number <= 4; ++number) {
      made->AddTitle(u"books", u"long", number, titles[number - 1], u"en");
      made->AddTitle(u"books", u"short", number, unicode::ustring(titles[number - 1], 3), u"de");
    }
    return made;
  }();
  return *scheme;
}

// One renderer for the process, its library built once: building it is
// most of an input's work. Each input starts from a reset one.
CSRDieselRenderer& FreshRenderer() {
  static CSRDieselRenderer* renderer = [] {
    auto* made = new CSRDieselRenderer;
    made->AddMacroLibrary();
    made->KeepMacroLibrary();
    return made;
  }();
  renderer->Reset();
  return *renderer;
}

void Expand(CSRDieselRenderer& renderer, unicode::ustring& text) {
  try {
    renderer.Evaluate(&Scheme(), text, u"long short", u"en");
  } catch (const Diesel::DieselException&) {
  }
}

void CheckCallerEscape(CSRDieselRenderer& renderer, const unicode::ustring& text) {
  unicode::ustring escaped(text);
  CDieselScheme::EscapeTextForDiesel(escaped);
  unicode::ustring call(u"$(Cat,");
  call.append(escaped);
  call.append(u")$(IsDefined,x)");
  renderer.Evaluate(&Scheme(), call, u"", u"");
  unicode::ustring expected(text);
  expected.append(u"0");
  if (!(call == expected)) std::abort();
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(diesel_scheme)(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t selector = data[0];
  unicode::ustring input;
  input.assign_utf8(reinterpret_cast<const char*>(data + 1), static_cast<unicode::ustring::size_type>(size - 1));

  CSRDieselRenderer& renderer = FreshRenderer();
  renderer.AddField(u"12");
  renderer.AddField(u"-1");
  renderer.SetSubType(u"h");

  CheckCallerEscape(renderer, input);
  unicode::ustring definitionText(input);
  CDieselScheme::EscapeForDiesel(definitionText);
  unicode::ustring cat(u"$(Cat,");
  cat.append(definitionText);
  cat.append(u")");
  Expand(renderer, cat);

  unicode::ustring call(u"$(Match,ab12,([a-z]+$(rpar)([0-9]+$(rpar))$(");
  call.append(kMacros[(selector & 0x0F) % kMacroCount]);
  const char16_t* units = input.c_str();
  size_t start = 0;
  for (size_t i = 0; i <= input.size(); ++i) {
    if (i < input.size() && units[i] != u'\x01') continue;
    unicode::ustring argument(units + start, static_cast<unicode::ustring::size_type>(i - start));
    if (selector & 0x10) CDieselScheme::EscapeTextForDiesel(argument);
    call.append(u",");
    call.append(argument);
    start = i + 1;
  }
  call.append(u")");
  renderer.ResetScore(false);
  Expand(renderer, call);
  if (renderer.GetScore() > 100) std::abort();
  return 0;
}
