#include "core/datatypes/data_type_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

TEST(DataTypeNames, KeysOfNamesAndReferences) {
  struct Case {
    std::u16string_view text;
    const char* base;
    const char* implementationKey;
    const char* referenceType;
  } cases[] = {
      {u"strongs+h.430", "strongs+h", "strongs", "strongs+h"},
      {u"strongs+h", "strongs+h", "strongs", ""},
      {u"bible", "bible", "bible", ""},  // no '.': no reference
      {u"bible.64.3.16", "bible", "bible", "bible"},
      {u"bible+kjv.64.3.16-64.3.18", "bible+kjv", "bible", "bible+kjv"},
      {u"hvr-morph+he.x+y", "hvr-morph+he", "hvr-morph", "hvr-morph+he"},
      {u".5", "", "", ""},
      {u"", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Narrow(DataTypeBaseName(c.text)), c.base) << Narrow(c.text);
    EXPECT_EQ(Narrow(DataTypeImplementationKey(c.text)), c.implementationKey) << Narrow(c.text);
    EXPECT_EQ(Narrow(DataTypeOfReference(c.text)), c.referenceType) << Narrow(c.text);
  }
}

}  // namespace
