// KardoRes::CQelKardoFontMapTextConverter: text between a font's 8-bit
// character map and Unicode, and the names of the character maps the engine
// knows (the language file's font maps). The ProgID
// "KardoRes.QelKardoFontMapTextConverter" makes one.
#pragma once

#include "core/com/component.h"
#include "core/interfaces/resource_tools.h"

namespace KardoRes {

class CQelKardoFontMapTextConverter final
    : public Component<CQelKardoFontMapTextConverter, DIQelKardoFontMapTextConverter> {
 public:
  // Each unit's low byte is one byte of the font's encoding. The font name
  // picks the map: "UTF8" (any case) the engine's UTF-8 map, which converts
  // nothing; a name of no map the first map. A map that passes text through,
  // or no map at all (no font maps loaded), hands the text back with S_FALSE.
  // A null text or out pointer gives E_FAIL.
  HRESULT ConvertToUnicode(const char16_t* text, const char16_t* fontName, char16_t** converted) override;
  // The map's bytes widened to one unit each; the text of a right-to-left
  // language is put into visual order first.
  HRESULT ConvertFromUnicode(const char16_t* text, const char16_t* fontName, char16_t** converted) override;
  // A "Utility.QelStrings" list of the maps' names without their marker
  // character, sorted by unit.
  HRESULT GetFontMapNames(IQelStrings** names) override;
};

}  // namespace KardoRes
