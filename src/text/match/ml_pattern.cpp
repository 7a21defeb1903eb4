/*
 * Flattens a pattern with embedded language runs into plain UTF-16 text plus one language
 * identifier. CreateRegExpWFromML sizes the output buffer, lets ConvertMLPattern fill it, then
 * fixes the length and language. CanCreateRegExpFromML is a separate test that the conversion does
 * not call, so a pattern with several languages is still converted, and the last one other than
 * the default wins.
 */
#include "text/match/ml_pattern.h"

#include "core/log/log.h"
#include "text/lstring/lstring.h"
#include "text/mlstring/mlstring.h"
#include "text/tags/language_runs.h"

namespace {

using languageruns::kDefaultLanguage;
using languageruns::kRunEnd;
using languageruns::kRunStart;

constexpr char16_t kEscape = u'\\';
// Enough to tell one, two and more languages apart.
constexpr int kLanguagesLooked = 3;

}  // namespace

bool CanCreateRegExpFromML(const char16_t* pattern) {
  VESTAMAR_PORT_NOTICE();
  CMLString text;
  text.SetText(pattern, kDefaultLanguage);
  text.SimplifyLanguageRuns();
  if (text.GetText().empty()) return false;
  std::uint16_t ids[kLanguagesLooked] = {};
  const int count = text.GetLanguages(ids, kLanguagesLooked, true);
  if (count == 1) return true;
  // Languages 1033 and 1041 pass, while 1036 and 1041 do not, since one plain pattern carries a
  // single language.
  return count == 2 && (ids[0] == kDefaultLanguage || ids[1] == kDefaultLanguage);
}

int ConvertMLPattern(const char16_t* pattern, char16_t* out) {
  VESTAMAR_PORT_NOTICE();
  int language = kDefaultLanguage;
  for (const char16_t* p = pattern; p != nullptr && *p != 0; ++p) {
    if (*p == kRunStart) {
      // A run start with no identifier after it ends the pattern; stepping past it would skip the
      // terminating zero.
      if (p[1] == 0) break;
      if (p[1] != kDefaultLanguage) language = p[1];
      ++p;
    } else if (*p == kRunEnd) {
      continue;
    } else if (*p == kEscape && p[1] > kRunEnd) {
      *out++ = *p++;
      *out++ = *p;
    } else {
      *out++ = *p;
    }
  }
  *out = 0;
  return language;
}

CLString& CreateRegExpWFromML(const CMLString& pattern, CLString& out) {
  if (g_logLevel >= 3) LogMessage(kLogDebug, "Port", "CreateRegExpWFromML pre - ported.");
  const unicode::ustring& text = pattern.GetText();
  // Conversion never writes more units than it reads, so the source length plus a zero is enough:
  // 5 units ask for 12 bytes.
  auto* units = static_cast<char16_t*>(out.GetBuffer(static_cast<int>(text.size() + 1) * 2));
  const int language = ConvertMLPattern(text.c_str(), units);
  out.ReleaseUnicodeBuffer(-1);
  // Set last, because emptying a string puts its language back to 1033.
  out.SetLanguage(language);
  return out;
}

void BuildPatternDisplayText(const CMLString& /*pattern*/, CLString& /*out*/) { VESTAMAR_PORT_NOTICE(); }
