// Words as references ("text+en.love"), through the library's own data type
// manager over the "text" definition `swordimport datatypes` writes (the data
// root of this program's home, filled by library_data_types_test.cpp's
// environment). Without it a word rendered as its reference, so a library
// search for a word looked for "text+en.love" and found nothing.
#include <gtest/gtest.h>

#include <string>

#include "bridge/data_type_bridge.h"

namespace vestamar::swordimport {
namespace {

TEST(TextDataType, RendersTheWordInItsLanguageQuotedOnlyForDisplay) {
  bridge::DataTypeManagerBridge manager;
  struct Case {
    const char* reference;
    const char* style;
    const char* shown;
  };
  const Case cases[] = {
      {"text+en.love", "long", "<span xml:lang=\"en\">love</span>"},
      {"text+en.love", "display", "<span xml:lang=\"en\">\u201Clove\u201D</span>"},
      {"text+grc.\u03BB\u03CC\u03B3\u03BF\u03C2", "long", "<span xml:lang=\"grc\">\u03BB\u03CC\u03B3\u03BF\u03C2</span>"},
      // Blanks travel as "_" and markup stays text.
      {"text+en.love_one_another", "long", "<span xml:lang=\"en\">love one another</span>"},
      {"text+en.a<b", "long", "<span xml:lang=\"en\">a&lt;b</span>"},
      {"text.love", "long", "love"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reference) + " " + c.style);
    EXPECT_EQ(manager.render(c.reference, "en", c.style), c.shown);
  }
  EXPECT_TRUE(manager.hasDataType("text"));
  // Every language is one type to WordLink.
  EXPECT_EQ(manager.getUsableDataType("text+en.love"), "text");
  EXPECT_EQ(manager.getUsableDataType("text+he.x"), "text");
}

TEST(TextDataType, ParsesTypedWordsIntoReferences) {
  bridge::DataTypeManagerBridge manager;
  const bridge::ReferenceParse parsed = manager.parse("text+en", "love one another", "en");
  EXPECT_EQ(parsed.reference, "text+en.love_one_another");
  EXPECT_GT(parsed.score, 0);
  EXPECT_EQ(manager.render(parsed.reference, "en", "long"), "<span xml:lang=\"en\">love one another</span>");
}

}  // namespace
}  // namespace vestamar::swordimport
