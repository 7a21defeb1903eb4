// The program's display settings as the resource window reads them: sixteen
// entries by index, each a text or nothing, "auto" standing for the
// default; and the colour texts they hold.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/unicode/ustring.h"
#include "reswindow/display_services.h"

namespace platform {
class UserDefaults;
}

namespace reswindow {

inline constexpr std::array<const char*, 16> kDisplaySettingNames = {
    "WordsOfChristColor",  "HotColor",   "SearchHitHighlightColor", "SearchHitHighlightColors",
    "StandardFontFamily",  "Zoom",       "ScriptFont:greek",        "ScriptFont:hebrew",
    "ScriptFont:syriac",   "ScriptFontSize:greek", "ScriptFontSize:hebrew", "ScriptFontSize:syriac",
    "Copy:footnotes",      "Copy:citation", "Copy:fonts",           "Copy:hebrew",
};

// The value of a colour name (CSS or system) or a decimal number
// (0x00BBGGRR); -1 when the text is neither.
std::int32_t ParseColour(const unicode::ustring& text);

// The settings kept in the user defaults' dictionary "DisplaySettings",
// entry name to text.
class UserDefaultsDisplaySettings final : public DisplaySettingsTable {
 public:
  explicit UserDefaultsDisplaySettings(const platform::UserDefaults& defaults) : defaults_(defaults) {}
  std::optional<unicode::ustring> GetDisplaySetting(int index) const override;

 private:
  const platform::UserDefaults& defaults_;
};

// The drawing layer reads its shared colours from the user defaults under
// the settings' names; they are set as registered (unsaved) values there.
class UserDefaultsDisplayColours final : public SharedDisplayColours {
 public:
  explicit UserDefaultsDisplayColours(platform::UserDefaults& defaults) : defaults_(defaults) {}
  std::uint32_t colour(Colour which) const override;
  void setColour(Colour which, std::uint32_t value) override;

 private:
  platform::UserDefaults& defaults_;
};

}  // namespace reswindow
