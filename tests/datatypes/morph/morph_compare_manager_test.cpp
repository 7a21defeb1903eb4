// A morphology compare reached through the data type manager, from a
// definition that names it: the manager hands over the reference texts whole.
#include <gtest/gtest.h>

#include "core/interfaces/datatypes.h"
#include "datatypes/manager/qel_data_type_manager.h"
#include "support/data_type_library.h"
#include "support/temp_home.h"

namespace {

using DataTypeManager::CQelDataTypeManager;
using vestamar::test::DataTypeDefinition;

// Compares morphology reference texts through a data type manager that reads two definitions kept
// in a temporary home. SetUp writes the definitions and gives the manager their file manager; the
// test then passes full texts and expects the relation bits or the agreement answer of the compare
// class named in the matching definition.
class MorphCompareThroughManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataTypeDefinition hvr;
    hvr.metadata = {{"he", nullptr, {}, {}}, {"el", nullptr, {}, {}}};
    hvr.compareProgId = "DataTypeStockImpl.QelDataTypeHvrMorphCompare";
    vestamar::test::addDefinition(home_.root(), files_, u"hvr-morph", hvr);
    DataTypeDefinition af;
    af.metadata = {{"", nullptr, {}, {}}, {"he", nullptr, {}, {}}};
    af.compareProgId = "DataTypeStockImpl.QelDataTypeAfMorphCompare";
    vestamar::test::addDefinition(home_.root(), files_, u"af-morph", af);
    manager_.SetFileManager(&files_);
  }

  // Members are destroyed in reverse order, so the manager goes before the file manager it was
  // given a pointer to, and the home goes last.
  vestamar::test::TempHome home_;
  vestamar::test::FakeFileManager files_;
  CQelDataTypeManager manager_;
};

TEST_F(MorphCompareThroughManagerTest, CompareAndAgreementReachTheSchemeCompare) {
  uint32_t relations = 0;
  ASSERT_EQ(manager_.Compare(u"hvr-morph+he.ncmsa", u"hvr-morph+he.ncmsa", 0xFFF, &relations), S_OK);
  EXPECT_EQ(relations, kCompareOrderedEqual);
  // The codes differ only in the last letter, and n comes after g, so the left text is ordered
  // after the right.
  ASSERT_EQ(manager_.Compare(u"hvr-morph+el.Nmsn", u"hvr-morph+el.Nmsg", 0xFFF, &relations), S_OK);
  EXPECT_EQ(relations, kCompareOrderedAfter);
  ASSERT_EQ(manager_.Compare(u"af-morph+he.Ncxpmad", u"af-morph+he.Ncxsmad", 0xFFF, &relations), S_OK);
  EXPECT_EQ(relations, kCompareOrderedBefore);

  bool holds = false;
  ASSERT_EQ(manager_.CompareEx(u"af-morph+he.Ncxsmad", u"af-morph+he.Ncxpmcd", u"agree:gender", &holds), S_OK);
  EXPECT_TRUE(holds);
  ASSERT_EQ(manager_.CompareEx(u"af-morph+he.Ncxsmad", u"af-morph+he.Ncxpmcd", u"agree:number", &holds), S_OK);
  EXPECT_FALSE(holds);
  // Gender is read from the main codes, f against f, and agrees. The suffix word then makes number
  // read the left suffix S3mp, plural against the singular ncfsa, so the whole operation fails.
  ASSERT_EQ(manager_.CompareEx(u"hvr-morph+he.ncfsc+S3mp", u"hvr-morph+he.ncfsa",
                               u"agree:gender:left-use-suffix:number", &holds),
            S_OK);
  EXPECT_FALSE(holds);
}

}  // namespace
