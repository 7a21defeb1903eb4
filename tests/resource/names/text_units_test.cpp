/*
 * Runs ParseIndexType over a table of index type texts and checks its return value together with
 * the three fields of the TextUnit it fills.
 */
#include "resource/names/text_units.h"

#include <gtest/gtest.h>

#include <string>

namespace ResUtil {
namespace {

TEST(TextUnits, ParseIndexType) {
  struct Case {
    const char16_t* text;
    std::uint32_t kind;
    const char16_t* name;
    std::int32_t argument;
  };
  // Case is ignored and reference names come out in lower case. The argument is -1 without a
  // second colon, 0 when nothing follows it, and otherwise the leading number, so "7x" gives 7.
  const Case cases[] = {
      {u"character", kUnitCharacter, u"", -1},
      {u"Character-Marked", kUnitCharacterMarked, u"", -1},
      {u"WORD", kUnitWord, u"", -1},
      {u"word-simple", kUnitWordSimple, u"", -1},
      {u"sentence", kUnitSentence, u"", -1},
      {u"toc-article", kUnitArticle, u"", -1},
      {u"article", kUnitArticle, u"", -1},
      {u"visual-filter-article", kUnitVisualFilterArticle, u"", -1},
      {u"SR:Bible:2", kUnitReference, u"bible", 2},
      {u"sr:bible", kUnitReference, u"bible", -1},
      {u"sr:strongs+h:-3", kUnitReference, u"strongs+h", -3},
      {u"sr:bible:", kUnitReference, u"bible", 0},
      {u"sr:bible:7x", kUnitReference, u"bible", 7},
      {u"sr:bible:1:2", kUnitReference, u"bible", 1},
      {u"sr:", kUnitNone, u"", -1},
      {u"sr::2", kUnitNone, u"", -1},
      {u"sr", kUnitNone, u"", -1},
      {u"words", kUnitNone, u"", -1},
      {u" word", kUnitNone, u"", -1},
      {u"", kUnitNone, u"", -1},
      {nullptr, kUnitNone, u"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text != nullptr ? std::string(c.text, c.text + std::u16string_view(c.text).size()) : "null");
    TextUnit unit;
    // Stale values go in first, so a failed parse passes only if it resets the kind, the name and
    // the argument.
    unit.kind = 99;
    unit.name = u"stale";
    unit.argument = 42;
    EXPECT_EQ(ParseIndexType(c.text, unit), c.kind != kUnitNone);
    EXPECT_EQ(unit.kind, c.kind);
    EXPECT_EQ(std::u16string(unit.name.view()), c.name);
    EXPECT_EQ(unit.argument, c.argument);
  }
}

}  // namespace
}  // namespace ResUtil
