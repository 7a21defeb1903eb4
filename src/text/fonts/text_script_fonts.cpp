/*
 * Chooses a font name for a script and style from an XML document. Load turns each usable fonts
 * element into hash map entries keyed by one joined string and stores fall-back entries as it
 * goes; Find then probes from the most specific key down to the empty one. The process-wide table
 * is built on first use and only read afterwards. The display preference lookup uses such a table
 * too, but hands the name out as a heap array.
 */
#include "text/fonts/text_script_fonts.h"

#include <array>
#include <cstring>
#include <memory>

#include "core/com/wide_str.h"
#include "core/fs/file_system.h"
#include "core/log/log.h"

namespace {

using unicode::ustring;

constexpr char kFacility[] = "TextScriptFonts";
constexpr char16_t kFileName[] = u"TextScriptFonts.xml";

// The display preferences, by index, and the script whose font is the default.
struct DisplayPreference {
  const char* name;
  const char16_t* defaultScript;
};
// The position in the array is the index callers pass, so the rows must keep their order.
constexpr std::array<DisplayPreference, 16> kDisplayPreferences = {{
    {"WordsOfChristColor", nullptr},
    {"HotColor", nullptr},
    {"SearchHitHighlightColor", nullptr},
    {"SearchHitHighlightColors", nullptr},
    {"StandardFontFamily", nullptr},
    {"Zoom", nullptr},
    {"ScriptFont:greek", u"greek"},
    {"ScriptFont:hebrew", u"hebrew"},
    {"ScriptFont:syriac", u"syriac"},
    {"ScriptFontSize:greek", nullptr},
    {"ScriptFontSize:hebrew", nullptr},
    {"ScriptFontSize:syriac", nullptr},
    {"Copy:footnotes", nullptr},
    {"Copy:citation", nullptr},
    {"Copy:fonts", nullptr},
    {"Copy:hebrew", nullptr},
}};

ustring AttributeText(const XmlDom::XmlElement& element, const char* name) {
  const XmlDom::XmlString value = element.GetAttribute(name);
  ustring text;
  if (!value.IsEmpty()) text.assign_utf8(value.chars(), static_cast<ustring::size_type>(std::strlen(value.chars())));
  return text;
}

// The first font child with a non-empty name.
ustring FirstFontName(const XmlDom::XmlElement& fonts) {
  for (XmlDom::XmlNode child = fonts.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    // Type 1 is a DOM element node. It is tested before the cast, so text and comments between the
    // fonts are passed over.
    if (child.GetNodeType() != 1 || XmlDom::XmlElement(child).GetTagName() != "font") continue;
    ustring name = AttributeText(XmlDom::XmlElement(child), "name");
    if (!name.empty()) return name;
  }
  return {};
}

}  // namespace

size_t TextScriptFontTable::KeyHash::operator()(const ustring& key) const noexcept {
  size_t h = 0;
  // u"ab" gives 5 * 97 + 98 = 583; on long keys the unsigned arithmetic simply wraps.
  for (const char16_t unit : key) h = 5 * h + unit;
  return h;
}

// ("greek", "bold") gives "greek|bold", ("", "bold") gives "|bold" and ("greek", "") gives plain
// "greek". Load and Find must both build their keys here, or entries would not be found again.
ustring TextScriptFontTable::Key(const ustring& script, const ustring& style) {
  if (style.empty()) return script;
  ustring key = script;
  key.push_back(u'|');
  key.append(style);
  return key;
}

void TextScriptFontTable::Load(const XmlDom::XmlElement& root) {
  if (root.IsNull()) return;
  XmlDom::XmlNodeList list = root.SelectNodes("text-scripts/text-script/fonts");
  for (XmlDom::XmlNode node = list.NextNode(); !node.IsNull(); node = list.NextNode()) {
    const XmlDom::XmlElement fonts(node);
    const XmlDom::XmlNode parent = fonts.GetParentNode();
    const ustring script = parent.GetNodeType() == 1 ? AttributeText(XmlDom::XmlElement(parent), "name") : ustring();
    const ustring style = AttributeText(fonts, "style");
    TextScriptFont entry;
    entry.name = FirstFontName(fonts);
    // An element without a named font must add no keys, or its empty name would take fall-back
    // places from later elements.
    if (entry.name.empty()) continue;

    // Plain assignment lets a later element win for its exact pair, even over a fall-back entry
    // stored there earlier; the try_emplace calls below keep whatever came first.
    fonts_[Key(script, style)] = entry;
    if (!style.empty()) fonts_.try_emplace(Key(script, ustring()), entry);
    if (!script.empty()) fonts_.try_emplace(Key(ustring(), style), entry);
    // When just one part is empty, one of the two lines above has already offered the entry to the
    // empty key.
    if (!script.empty() && !style.empty()) fonts_.try_emplace(ustring(), entry);
  }
}

TextScriptFont TextScriptFontTable::Find(const ustring& script, const ustring& style) const {
  for (const ustring& key : {Key(script, style), Key(script, ustring()), Key(ustring(), style), ustring()}) {
    const auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
  }
  return {};
}

const TextScriptFontTable& GetTextScriptFonts() {
  // A function-local static is initialized once, even when several threads arrive together; the
  // others wait for the load to finish.
  static const TextScriptFontTable table = [] {
    if (LogLevelEnabled(kLogWarning))
      LogMessage(kLogWarning, kFacility, "Loading TextScriptFonts.qeldat from: %s", "TextScriptFonts.xml");
    TextScriptFontTable loaded;
    loaded.Load(LoadBundleXml(ustring(kFileName)));
    return loaded;
  }();
  return table;
}

TextScriptFont GetTextScriptFont(const ustring& script, const ustring& style) {
  return GetTextScriptFonts().Find(script, style);
}

TextScriptFont GetTextScriptFont(const ustring& script) { return GetTextScriptFont(script, ustring()); }

bool GetDefaultDisplayPreference(const TextScriptFontTable& table, int index, char16_t** value) {
  if (index < 0 || index >= static_cast<int>(kDisplayPreferences.size()) || value == nullptr) return false;
  const char16_t* script = kDisplayPreferences[static_cast<size_t>(index)].defaultScript;
  if (script == nullptr) return false;
  const ustring name = table.Find(ustring(script), ustring()).name;
  // make_unique zero-fills the array, so the extra unit is already the terminator.
  auto copy = std::make_unique<char16_t[]>(name.size() + 1);
  std::copy(name.begin(), name.end(), copy.get());
  // Takes over the old array, so *value must be null or come from new[]. The copy is allocated
  // before this point, so a failed allocation leaves *value as it was.
  const WideStrArrayHolder previous(*value);
  *value = copy.release();
  return !name.empty();
}

bool GetDefaultDisplayPreference(int index, char16_t** value) {
  return GetDefaultDisplayPreference(GetTextScriptFonts(), index, value);
}
