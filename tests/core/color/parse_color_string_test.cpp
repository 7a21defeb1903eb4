#include "core/color/parse_color_string.h"

#include <gtest/gtest.h>

#include <string>

#include "support/captured_log.h"
#include "support/readable_text.h"

namespace {

using vestamar::test::CapturedLog;

std::size_t PortNotices(const std::string& log) {
  std::size_t n = 0;
  for (std::size_t at = log.find("***  PORT: "); at != std::string::npos; at = log.find("***  PORT: ", at + 1)) ++n;
  return n;
}

TEST(ParseColorString, NamesKeywordsAndHexForms) {
  struct Case {
    const char16_t* text;
    std::int32_t color;
  };
  const Case cases[] = {
      {u"AliceBlue", 0xFFF8F0},
      {u"ALICEBLUE", 0xFFF8F0},
      {u"white", 0xFFFFFF},
      {u"black", 0},
      {u"red", 0x0000FF},
      {u"cornflower", 0xED9564},
      {u"cornflowerblue", 0xED9564},
      {u"darkseagreen", 0x8BBC8F},  // not the standard's #8FBC8F
      {u"lightgrey", 0xD3D3D3},
      {u"lightgray", 0xD3D3D3},
      {u"yellowgreen", 0x32CD9A},  // the last name of the table
      {u"grey", kNoColor},         // only the "gray" spellings
      {u"darkgrey", kNoColor},
      {u"slategrey", kNoColor},
      {u"auto", kNoColor},
      {u"AUTO", kNoColor},
      {u"hot", kHotColor},
      {u"HotPink", 0xB469FF},  // a name that begins like "hot"
      {u"", kNoColor},
      {u" red", kNoColor},  // no white space is skipped
      {u"red ", kNoColor},
      {u"re", kNoColor},
      {u"rgb(255,0,0)", kNoColor},  // no functional form
      {u"#FF0000", 0x0000FF},
      {u"#00ff80", 0x80FF00},
      {u"#fff", 0xFFFFFF},
      {u"#fa0", 0x00AAFF},
      {u"#000", 0},
      {u"#12345", kNoColor},
      {u"#1234567", kNoColor},
      {u"#", kNoColor},
      {u"#GG0000", kNoColor},
      {u"#ff00fg", kNoColor},
      {u"# ff00f", kNoColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vestamar::test::readableText(c.text));
    EXPECT_EQ(c.color, ParseColorString(unicode::ustring(c.text)));
  }
}

TEST(ParseColorString, SystemColourNamesLogOnePortNoticeAndGiveNoColour) {
  {
    CapturedLog log(1, CapturedLog::StandardError::kSwallow);
    EXPECT_EQ(kNoColor, ParseColorString(u"windowtext"));
    EXPECT_EQ(1u, PortNotices(log.text())) << log.text();
  }
  {
    CapturedLog log(1, CapturedLog::StandardError::kSwallow);
    EXPECT_EQ(kNoColor, ParseColorString(u"ButtonFace"));
    EXPECT_EQ(0x0000FF, ParseColorString(u"red"));
    EXPECT_EQ(kNoColor, ParseColorString(u"#12"));
    EXPECT_EQ(kNoColor, ParseColorString(u"nocolour"));
    EXPECT_EQ(1u, PortNotices(log.text())) << log.text();  // only the system colour
  }
  {
    CapturedLog log(0);
    EXPECT_EQ(kNoColor, ParseColorString(u"windowtext"));
    EXPECT_EQ(0u, PortNotices(log.text()));
  }
}

}  // namespace
