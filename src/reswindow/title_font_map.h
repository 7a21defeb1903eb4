// The script fonts of one window's title: the display's settings reach the
// title's font-name table and formats through it.
#pragma once

#include <string>

#include "core/unicode/ustring.h"
#include "reswindow/display_services.h"

class CTitle;

namespace reswindow {

class TitleFontMap final : public TitleFonts {
 public:
  explicit TitleFontMap(CTitle& title) : title_(title) {}
  bool ResetFontMap() override;
  bool SetScriptFont(const std::string& language, const unicode::ustring& family) override;

 private:
  CTitle& title_;
};

}  // namespace reswindow
