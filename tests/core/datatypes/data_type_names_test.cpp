/*
 * Checks how a data-type text splits into keys, one table row for each text. The base name ends at
 * the first ".", the implementation key at the first "+" within it, and the reference type is the
 * base name again, but empty when the text has no ".". The Bible check needs the implementation
 * key to be exactly "bible", so "bibles.1" and "text.bible" fail it.
 */
#include "core/datatypes/data_type_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Cuts each unit to one byte, which is exact for the ASCII texts of the table but would garble
// anything above U+007F.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

TEST(DataTypeNames, KeysOfNamesAndReferences) {
  struct Case {
    std::u16string_view text;
    const char* base;
    const char* implementationKey;
    const char* referenceType;
    bool bible;
  } cases[] = {
      {u"strongs+h.430", "strongs+h", "strongs", "strongs+h", false},
      {u"strongs+h", "strongs+h", "strongs", "", false},
      {u"bible", "bible", "bible", "", true},  // no '.': no reference
      {u"bible.64.3.16", "bible", "bible", "bible", true},
      {u"bible+kjv.64.3.16-64.3.18", "bible+kjv", "bible", "bible+kjv", true},
      {u"bible+", "bible+", "bible", "", true},  // the default map
      {u"bibles.1", "bibles", "bibles", "bibles", false},
      {u"text.bible", "text", "text", "text", false},
      {u"hvr-morph+he.x+y", "hvr-morph+he", "hvr-morph", "hvr-morph+he", false},
      {u".5", "", "", "", false},
      {u"", "", "", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Narrow(DataTypeBaseName(c.text)), c.base) << Narrow(c.text);
    EXPECT_EQ(Narrow(DataTypeImplementationKey(c.text)), c.implementationKey) << Narrow(c.text);
    EXPECT_EQ(Narrow(DataTypeOfReference(c.text)), c.referenceType) << Narrow(c.text);
    EXPECT_EQ(IsBibleDataType(c.text), c.bible) << Narrow(c.text);
    // The 8-bit overload must agree with the 16-bit one. The temporary string lasts until the full
    // expression ends, so the view stays valid during the call.
    EXPECT_EQ(IsBibleDataType(std::string_view(Narrow(c.text))), c.bible) << Narrow(c.text);
  }
}

}  // namespace
