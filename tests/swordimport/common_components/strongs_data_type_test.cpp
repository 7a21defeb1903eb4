// Strong's numbers as readers type them, through the library's own data type
// manager over the "strongs" definition `swordimport datatypes` writes (the
// data root of this program's home, filled by library_data_types_test.cpp's
// environment): the reference box, links and WordLink all parse this way.
#include <gtest/gtest.h>

#include <string>

#include "bridge/data_type_bridge.h"

namespace vestamar::swordimport {
namespace {

TEST(StrongsDataType, ReadsWhatReadersTypeAndRefusesTheRest) {
  bridge::DataTypeManagerBridge manager;
  struct Case {
    const char* dataType;  // the window's: its lexicon's testament
    const char* input;
    const char* reference;  // null: refused
  };
  const Case cases[] = {
      {"strongs+g", "G26", "strongs+g.26"},
      {"strongs+g", "g26", "strongs+g.26"},
      {"strongs+g", "G0026", "strongs+g.26"},
      {"strongs+g", "26", "strongs+g.26"},
      {"strongs+g", "G5624", "strongs+g.5624"},
      {"strongs+g", "strongs+g.26", "strongs+g.26"},
      {"strongs+h", "H430", "strongs+h.430"},
      {"strongs+h", "H0430", "strongs+h.430"},
      {"strongs+h", "h430", "strongs+h.430"},
      {"strongs+h", "430", "strongs+h.430"},
      // Refusals: too long, an unknown or the other testament's letter, no
      // number at all, a zero, words around the number.
      {"strongs+g", "G99999", nullptr},
      {"strongs+g", "X26", nullptr},
      {"strongs+g", "H430", nullptr},
      {"strongs+h", "G26", nullptr},
      {"strongs+h", "strongs+g.26", nullptr},
      {"strongs+g", "G", nullptr},
      {"strongs+g", "G0", nullptr},
      {"strongs+g", "see G26", nullptr},
      {"strongs+g", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dataType) + " \"" + c.input + "\"");
    const bridge::ReferenceParse parsed = manager.parse(c.dataType, c.input, "en");
    if (c.reference == nullptr) {
      EXPECT_EQ(parsed.score, 0) << parsed.reference;
    } else {
      EXPECT_EQ(parsed.score, 100);
      EXPECT_EQ(parsed.reference, c.reference);
    }
  }
}

// References show as the lexicons' own headings.
TEST(StrongsDataType, RendersAsTheLexiconsHeadings) {
  bridge::DataTypeManagerBridge manager;
  const std::pair<const char*, const char*> cases[] = {
      {"strongs+g.26", "G0026"}, {"strongs+h.430", "H0430"}, {"strongs+g.5624", "G5624"}, {"strongs+h.7", "H0007"}};
  for (const auto& [reference, shown] : cases) EXPECT_EQ(manager.render(reference, "en", ""), shown) << reference;
}

}  // namespace
}  // namespace vestamar::swordimport
