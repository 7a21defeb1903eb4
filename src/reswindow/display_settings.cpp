/*
 * Reads the stored display settings and applies them to a resource window's colours and fonts.
 * ResourceDisplay::ApplySettings takes each entry by index from the settings table, turns colour
 * texts into numbers for the shared colours, then hands font families to the title's fonts. The
 * user defaults stand behind both the table and the colours, with the entry names as keys. A
 * missing entry leaves the present value alone, while "auto" brings back a fallback colour or, for
 * the standard family, the fonts the title was loaded with.
 */
#include "reswindow/display_settings.h"

#include <string>

#include "core/color/parse_color_string.h"
#include "core/unicode/utf8.h"
#include "platform/user_defaults.h"
#include "reswindow/resource_display.h"
#include "reswindow/title_font_map.h"

namespace reswindow {

namespace {

// The index is a place in kDisplaySettingNames and so also picks the key under which the colour is
// kept; reordering the names means changing these tables too.
struct ColourSetting {
  int index;
  SharedDisplayColours::Colour which;
  std::uint32_t fallback;  // what "auto" stands for
};
// The values are 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 is blue.
constexpr ColourSetting kColourSettings[] = {
    {0, SharedDisplayColours::Colour::kWordsOfChrist, 0x0000FF},
    {1, SharedDisplayColours::Colour::kHot, 0x0000FF},
    {2, SharedDisplayColours::Colour::kSearchHit, 0xFF0000},
};

struct ScriptFontSetting {
  int index;
  const char* language;
};
constexpr ScriptFontSetting kScriptFontSettings[] = {{6, "el"}, {7, "he"}, {8, "syr"}};
constexpr int kStandardFontFamily = 4;

const char* ColourName(SharedDisplayColours::Colour which) {
  for (const ColourSetting& setting : kColourSettings) {
    if (setting.which == which) return kDisplaySettingNames[static_cast<std::size_t>(setting.index)];
  }
  return "";
}

std::uint32_t ColourDefault(SharedDisplayColours::Colour which) {
  for (const ColourSetting& setting : kColourSettings) {
    if (setting.which == which) return setting.fallback;
  }
  return 0;
}

bool IsAuto(const unicode::ustring& text) { return text == unicode::ustring(u"auto"); }

}  // namespace

// Text made only of digits is read as a decimal number: "255" gives 0x0000FF, "16777215" is the
// largest accepted and "16777216" gives -1. Other text goes to ParseColorString, and any negative
// answer becomes -1.
std::int32_t ParseColour(const unicode::ustring& text) {
  if (text.empty()) return -1;
  bool digits = true;
  for (const char16_t unit : text) digits = digits && unit >= u'0' && unit <= u'9';
  if (digits) {
    // A Windows colour has 24 bits; longer numbers are no colour.
    if (text.size() > 8) return -1;
    // At most eight digits get this far, so stoull cannot overflow. Leading zeros count towards
    // the eight.
    const std::uint64_t value = std::stoull(UnicodeRangeToUTF8(text.view()));
    return value <= 0xFFFFFF ? static_cast<std::int32_t>(value) : -1;
  }
  const std::int32_t parsed = ParseColorString(text);
  return parsed >= 0 ? parsed : -1;
}

std::optional<unicode::ustring> UserDefaultsDisplaySettings::GetDisplaySetting(int index) const {
  if (index < 0 || index >= static_cast<int>(kDisplaySettingNames.size())) return std::nullopt;
  // The local dictionary has to outlive the iterator and the value pointers taken from it below.
  const platform::PropertyDictionary settings = defaults_.dictionaryValue("DisplaySettings");
  const auto found = settings.find(kDisplaySettingNames[static_cast<std::size_t>(index)]);
  if (found == settings.end()) return std::nullopt;
  std::string text;
  if (const std::string* value = found->second.get<std::string>()) {
    text = *value;
  } else if (const std::int64_t* number = found->second.get<std::int64_t>()) {
    // A setting stored as a number is given as its decimal text, which ParseColour can read; a
    // value of another type leaves the text empty and counts as no setting.
    text = std::to_string(*number);
  }
  if (text.empty()) return std::nullopt;
  return UTF8ToUString(text.data(), text.size());
}

std::uint32_t UserDefaultsDisplayColours::colour(Colour which) const {
  return static_cast<std::uint32_t>(defaults_.integerValue(ColourName(which), ColourDefault(which)));
}

void UserDefaultsDisplayColours::setColour(Colour which, std::uint32_t value) {
  defaults_.registerDefaults({{ColourName(which), platform::PropertyValue(static_cast<std::int64_t>(value))}});
}

}  // namespace reswindow

void ResourceDisplay::ApplySettings() {
  const reswindow::DisplaySettingsTable* settings = services_.settings;
  if (settings == nullptr) return;
  if (reswindow::SharedDisplayColours* colours = services_.colours) {
    for (const reswindow::ColourSetting& setting : reswindow::kColourSettings) {
      const std::optional<unicode::ustring> text = settings->GetDisplaySetting(setting.index);
      if (!text) continue;
      // Starting from the fallback means that "auto" and a text that is no colour end with the
      // same value.
      std::uint32_t value = setting.fallback;
      if (!reswindow::IsAuto(*text)) {
        const std::int32_t parsed = reswindow::ParseColour(*text);
        if (parsed >= 0) value = static_cast<std::uint32_t>(parsed);
      }
      // Writing only on a difference avoids registering a colour again each time settings are
      // applied.
      if (colours->colour(setting.which) != value) colours->setColour(setting.which, value);
    }
  }
  // Without a service of its own the display sets its title's fonts.
  std::optional<reswindow::TitleFontMap> ownFonts;
  reswindow::TitleFonts* fonts = services_.fonts;
  // The font map is built in an optional declared outside this branch, because fonts points into
  // it until the function ends.
  if (fonts == nullptr && title_ != nullptr) fonts = &ownFonts.emplace(*title_);
  if (fonts == nullptr) return;
  const std::optional<unicode::ustring> family = settings->GetDisplaySetting(reswindow::kStandardFontFamily);
  // The reset comes before the script fonts, since it would otherwise undo the families set in the
  // loop below.
  if (family && reswindow::IsAuto(*family)) fonts->ResetFontMap();
  for (const reswindow::ScriptFontSetting& setting : reswindow::kScriptFontSettings) {
    const std::optional<unicode::ustring> font = settings->GetDisplaySetting(setting.index);
    if (font && !reswindow::IsAuto(*font)) fonts->SetScriptFont(setting.language, *font);
  }
}
