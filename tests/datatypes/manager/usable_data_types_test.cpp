// The names under which per-data-type settings are kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "datatypes/manager/qel_data_type_manager.h"
#include "datatypes/manager/usable_data_types.h"
#include "support/data_type_library.h"
#include "support/temp_home.h"

namespace {

using DataTypeManager::CQelDataTypeManager;
using DataTypeManager::CUsableDataTypes;
using vestamar::test::DataTypeDefinition;
using vestamar::test::FakeFileManager;

// usable_ gets no manager in SetUp, because when the manager arrives is part of what the tests
// examine. It is declared after manager_ and so is destroyed before it.
class UsableDataTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataTypeDefinition bible;
    // The last value is unify-subtypes, set on the entry without subtype. It speaks for the whole
    // type, so bhs needs no value of its own.
    bible.metadata = {{"", nullptr, {}, {}, "yes"}, {"bhs", nullptr, {}, {}}};
    vestamar::test::addDefinition(home_.root(), files_, u"bible", bible);
    DataTypeDefinition strongs;
    strongs.metadata = {{"", nullptr, {}, {}, "no"}, {"h", nullptr, {}, {}}};
    vestamar::test::addDefinition(home_.root(), files_, u"strongs", strongs);
    manager_.SetFileManager(&files_);
  }

  // Copies the text before the temporary that holds it is destroyed.
  std::u16string usable(const char16_t* name) { return std::u16string(usable_.GetUsableDataType(name).view()); }

  vestamar::test::TempHome home_;
  FakeFileManager files_;
  CQelDataTypeManager manager_;
  CUsableDataTypes usable_;
};

TEST_F(UsableDataTypesTest, UnifiedSubtypesShareTheirTypesName) {
  ASSERT_EQ(usable_.SetDataTypeManager(static_cast<IQelDataTypeManager*>(&manager_)), S_OK);
  EXPECT_EQ(usable(u"bible+bhs"), u"bible");
  // Decided once: later names of the type do not read the definition.
  std::filesystem::remove(home_.root() / "bible.dtp");
  EXPECT_EQ(usable(u"bible+bhs.64"), u"bible");
  // The definition has no kjv entry, yet the name becomes "bible": the decision is kept per type
  // and not per subtype. What follows the first dot is dropped.
  EXPECT_EQ(usable(u"bible+kjv.64.3.16"), u"bible");

  struct Case {
    const char16_t* name;
    const char16_t* usable;
  };
  const Case cases[] = {
      {u"strongs+h", u"strongs+h"},          // unify-subtypes is not "yes"
      {u"strongs+h.430", u"strongs+h"},
      {u"bible", u"bible"},
      {u"bible.64.3.16", u"bible"},
      {u"unknown+x.1", u"unknown+x"},        // no definition
      {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    EXPECT_EQ(usable(c.name), c.usable);
  }
}

TEST_F(UsableDataTypesTest, AnUnreadableDefinitionGivesNoNameAndIsNotAskedAgain) {
  ASSERT_EQ(usable_.SetDataTypeManager(static_cast<IQelDataTypeManager*>(&manager_)), S_OK);
  std::filesystem::remove(home_.root() / "bible.dtp");
  // The definition is first read here, at the first name with a subtype, and not when the manager
  // was set. The failed read gives an empty name once and is then remembered as "does not unify",
  // so the next call returns the full name.
  EXPECT_EQ(usable(u"bible+bhs"), u"");
  EXPECT_EQ(usable(u"bible+bhs"), u"bible+bhs");
}

TEST_F(UsableDataTypesTest, ATypeFirstMetWithoutAManagerNeverUnifies) {
  EXPECT_EQ(usable(u"bible+bhs"), u"bible+bhs");
  ASSERT_EQ(usable_.SetDataTypeManager(static_cast<IQelDataTypeManager*>(&manager_)), S_OK);
  // The decision made without a manager stays, so setting one later does not reopen it. Set the
  // manager before the first name with a subtype is asked for.
  EXPECT_EQ(usable(u"bible+bhs"), u"bible+bhs");
}

TEST_F(UsableDataTypesTest, ANameWithoutQualifierDecidesNothing) {
  // "bible" alone needs no decision, so none is made before the manager comes.
  EXPECT_EQ(usable(u"bible"), u"bible");
  EXPECT_EQ(usable(u"bible.64.3.16"), u"bible");
  ASSERT_EQ(usable_.SetDataTypeManager(static_cast<IQelDataTypeManager*>(&manager_)), S_OK);
  // Follows from the two calls above having stored nothing: the first subtype is met only now,
  // with the manager in place.
  EXPECT_EQ(usable(u"bible+bhs"), u"bible");
}

TEST_F(UsableDataTypesTest, PassesItsManagerOn) {
  std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), CLSID_DataTypeManager_UsableDataTypesImpl));
  ASSERT_NE(object, nullptr);
  auto* provider = InterfaceCast<IQelDataTypeManagerProvider>(object.get());
  auto* consumer = InterfaceCast<IQelDataTypeManagerConsumer>(object.get());
  ASSERT_NE(provider, nullptr);
  ASSERT_NE(consumer, nullptr);

  void* out = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(provider->QueryDataTypeManager(IID_IQelDataTypeManager, &out), S_FALSE);
  // Without a manager the out pointer is left untouched, not cleared, so callers must go by the
  // result code.
  EXPECT_EQ(out, reinterpret_cast<void*>(0x1));
  ASSERT_EQ(consumer->SetDataTypeManager(static_cast<IQelDataTypeManager*>(&manager_)), S_OK);
  // The manager was set through one interface and can be asked for another. The cast below gives
  // the address of exactly that base.
  ASSERT_EQ(provider->QueryDataTypeManager(IID_IQelDataTypeManager3, &out), S_OK);
  EXPECT_EQ(out, static_cast<IQelDataTypeManager3*>(&manager_));
  EXPECT_EQ(provider->QueryDataTypeManager(IID_IQelHasOwner, &out), S_FALSE);

  // A refused object also drops the manager set before, as the next query shows; the old one does
  // not stay in use.
  EXPECT_EQ(consumer->SetDataTypeManager(&files_), S_FALSE) << "no manager interface";
  EXPECT_EQ(provider->QueryDataTypeManager(IID_IQelDataTypeManager, &out), S_FALSE);
  EXPECT_EQ(consumer->SetDataTypeManager(nullptr), S_FALSE);
}

}  // namespace
