// Which font family shows text of a script ("greek", "hebrew", ...) in a
// style, read once from the shipped "TextScriptFonts.xml".
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "core/unicode/ustring.h"
#include "core/xml/xml_dom.h"

struct TextScriptFont {
  unicode::ustring name;  // the font family; empty when nothing matched
  bool flag = true;
  double scale = 1.0;
};

class TextScriptFontTable {
 public:
  // Fills the table from a document's root element: for each
  // text-scripts/text-script/fonts element, the first font child with a
  // non-empty name goes under (script, style), replacing an earlier one, and
  // under the fall-back keys (script, ""), ("", style) and ("", "") unless
  // those are taken.
  void Load(const XmlDom::XmlElement& root);

  // The entry of (script, style), else (script, ""), else ("", style), else
  // ("", ""); an entry with an empty name when none is present.
  TextScriptFont Find(const unicode::ustring& script, const unicode::ustring& style) const;

  bool empty() const noexcept { return fonts_.empty(); }

 private:
  struct KeyHash {
    size_t operator()(const unicode::ustring& key) const noexcept;
  };

  static unicode::ustring Key(const unicode::ustring& script, const unicode::ustring& style);

  std::unordered_map<unicode::ustring, TextScriptFont, KeyHash> fonts_{100};
};

// The process-wide table, loaded on the first call; a missing or broken file
// leaves it empty.
const TextScriptFontTable& GetTextScriptFonts();

TextScriptFont GetTextScriptFont(const unicode::ustring& script, const unicode::ustring& style);
TextScriptFont GetTextScriptFont(const unicode::ustring& script);

// For the display preferences 0..15 that have a default script (6, 7 and 8:
// "ScriptFont:greek", ":hebrew", ":syriac"): replaces *value (delete[]-ing
// the old array) by a new copy of that script's font name and answers whether
// the name is not empty. Other indexes, or a null value, answer false and
// leave *value alone.
bool GetDefaultDisplayPreference(int index, char16_t** value);
bool GetDefaultDisplayPreference(const TextScriptFontTable& table, int index, char16_t** value);
