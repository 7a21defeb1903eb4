// Formats measured and drawn on the recording backend, with a language
// table of English (case pairs a-z), Hebrew (right to left) and, for the
// fixtures that load it so, one symbol-font map for Hebrew.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "layout/format/font_table.h"
#include "layout/format/format.h"
#include "layout/format/log_font.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "text/language_file_fixture.h"
#include "text/lstring/lstring.h"

namespace formattest {

using Calls = std::vector<std::string>;
using vestamar::test::FontMapFields;
using vestamar::test::TranslationTableFields;

inline constexpr int kEnglish = 1033;
inline constexpr int kHebrew = 1037;
inline constexpr char kHebrewFace[] = "QWS System Hebrew";

class FormatTest : public langtest::LanguageFileTest {
 protected:
  void SetUp() override { loadLanguages(false); }

  void loadLanguages(bool withHebrewMap) {
    vestamar::test::LanguageFileContents contents;
    if (withHebrewMap) {
      FontMapFields map(kHebrewFace);
      map.tables = std::make_pair(TranslationTableFields::flat(2, {{'k', {0xDB, 0x05}}, {'m', {0xDE, 0x05}}}),
                                  TranslationTableFields::unitsToBytes({{0x05DB, 'k'}, {0x05DE, 'm'}}));
      contents.fontMaps.push_back(map);
    }
    contents.languages.push_back(langtest::Record(kEnglish, kEnglish, "English"));
    contents.languages.push_back(langtest::Record(kHebrew, kHebrew, "Hebrew", {}, 2));
    for (char16_t c = u'a'; c <= u'z'; ++c) {
      contents.upperCasing.push_back({static_cast<std::uint16_t>(c - 32), c});
      contents.lowerCasing.push_back({static_cast<std::uint16_t>(c - 32), c});
    }
    install(contents);
    load();
  }

  static FontDescription Font(std::int32_t height = 240, const char* face = "Times New Roman") {
    FontDescription font = MakeFontDescription(face, height, 400, false);
    return font;
  }

  // A format of the table with the given flags; other members as a record
  // without colours would give them.
  std::unique_ptr<CFormat> Make(std::uint32_t flags, std::uint32_t flags2 = 0, std::uint16_t offset = 0,
                                COLORREF text = 0x000000, std::uint16_t language = kEnglish,
                                const FontDescription& font = Font()) {
    return std::make_unique<CFormat>(&fonts, font, flags, text, 96, language, offset, 0xFFFFFF, 0, flags2, 0xFFFFFF,
                                     0xFFFFFF);
  }

  Calls takeCalls() {
    Calls calls = view.calls();
    view.clearCalls();
    return calls;
  }

  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 640, 480}};
  CDC* dc = VWndView::Install(view).cdc();
  CFontTable fonts{96};
};

}  // namespace formattest
