// Definitions that name the stock implementations reach them through the
// data type manager.
#include <gtest/gtest.h>

#include <string>

#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "datatypes/manager/qel_data_type_manager.h"
#include "support/data_type_library.h"
#include "support/fake_file_manager.h"
#include "support/temp_home.h"

namespace {

// The definition names one class for parsing and rendering and another for comparing, so the calls
// below show that the manager picks the right one for each job.
TEST(StockDispatch, ManagerParsesRendersAndComparesThroughTheStockClasses) {
  vestamar::test::TempHome home;
  vestamar::test::FakeFileManager files;
  vestamar::test::DataTypeDefinition note;
  note.metadata = {{"", nullptr, {}, {}}};
  note.parseRenderLanguages = {"en"};
  note.progId = CLSID_DataTypeStockImpl_QelDataTypeStringImpl;
  note.compareProgId = CLSID_DataTypeStockImpl_QelDataTypeStandardCompare;
  note.implementationChildren = "<start-quote>[</start-quote><end-quote>]</end-quote>";
  vestamar::test::addDefinition(home.root(), files, u"note", note);
  DataTypeManager::CQelDataTypeManager manager;
  // The manager gets a plain pointer, so the file manager is declared before it and is destroyed
  // after it.
  manager.SetFileManager(&files);

  char16_t* reference = nullptr;
  int32_t score = 0;
  // The string class turns the blank into "_" and puts the data type name in front; rendering
  // reverses this and adds the configured brackets.
  ASSERT_EQ(manager.Parse(u"note", u"two words", u"en", &reference, &score), S_OK);
  const WideStrArrayHolder parsed(reference);
  EXPECT_EQ(parsed.view(), u"note.two_words");
  EXPECT_EQ(score, 50);

  char16_t* text = nullptr;
  ASSERT_EQ(manager.Render(u"note.two_words", u"en", u"display", &text), S_OK);
  const WideStrArrayHolder rendered(text);
  EXPECT_EQ(rendered.view(), u"[two words]");

  uint32_t relations = 0;
  // Text order would only put "1.2" before "1.2.3"; containment shows that the components were
  // read as a reference.
  ASSERT_EQ(manager.Compare(u"note.1.2", u"note.1.2.3", 0x1FFF, &relations), S_OK);
  EXPECT_EQ(relations, dtCompareRightInLeft | dtCompareIntersect | dtCompareStartsBefore | dtCompareEndsAfter)
      << "the standard compare, not the text order, answers";
  EXPECT_EQ(manager.CompareEx(u"note.1-39", u"note.40", u"less-than"), S_OK);
}

}  // namespace
