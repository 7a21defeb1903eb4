#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <regex>
#include <set>
#include <string>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "test_components.h"

namespace {

int g_secondCreatorCalls = 0;

IUnknown* CreateCounterAsSecond() {
  ++g_secondCreatorCalls;
  return new CQelTestCounter;
}

IUnknown* FailToAllocate() { throw std::bad_alloc(); }

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(ClassRegistry, CreatesANewObjectPerCallByExactName) {
  ClassRegistry registry;
  ASSERT_TRUE(RegisterClassName(registry, CLSID_Utility_QelStrings, &CreateInstance<CQelTestCounter>));
  std::unique_ptr<IUnknown> first(CreateObjectByName(registry, "Utility.QelStrings"));
  std::unique_ptr<IUnknown> second(CreateObjectByName(registry, CLSID_Utility_QelStrings));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first.get(), second.get());
  EXPECT_NE(InterfaceCast<IQelTestCounter>(first.get()), nullptr);

  for (const char* name : {"utility.qelstrings", "Utility.QelString", "Utility.QelStrings ",
                           "CLSID_Utility_QelStrings", "", "Utility"}) {
    EXPECT_EQ(CreateObjectByName(registry, name), nullptr) << '"' << name << '"';
  }
  EXPECT_EQ(CreateObjectByName(registry, nullptr), nullptr);
}

TEST(ClassRegistry, ASecondRegistrationKeepsTheFirstCreator) {
  ClassRegistry registry;
  g_secondCreatorCalls = 0;
  EXPECT_TRUE(RegisterClassName(registry, CLSID_Utility_QelStrings, &CreateInstance<CQelTestFeature>));
  EXPECT_FALSE(RegisterClassName(registry, CLSID_Utility_QelStrings, &CreateCounterAsSecond));
  std::unique_ptr<IUnknown> object(CreateObjectByName(registry, CLSID_Utility_QelStrings));
  EXPECT_NE(InterfaceCast<IQelCycleChild>(object.get()), nullptr);
  EXPECT_EQ(g_secondCreatorCalls, 0);
  EXPECT_EQ(RegisteredProgIds(registry), std::vector<std::string>{"Utility.QelStrings"});
}

TEST(ClassRegistry, RefusesNullArguments) {
  ClassRegistry registry;
  EXPECT_FALSE(RegisterClassName(registry, nullptr, &CreateCounterAsSecond));
  EXPECT_FALSE(RegisterClassName(registry, "A.B", nullptr));
  EXPECT_TRUE(RegisteredProgIds(registry).empty());
}

TEST(ClassRegistry, AllocationFailureInACreatorReachesTheCaller) {
  ClassRegistry registry;
  ASSERT_TRUE(RegisterClassName(registry, "Test.Failing", &FailToAllocate));
  EXPECT_THROW(CreateObjectByName(registry, "Test.Failing"), std::bad_alloc);
}

TEST(ClassRegistry, ListsNamesInByteOrder) {
  ClassRegistry registry;
  for (const char* name : {"b.B", "B.b", "a.A", "B.a"}) {
    ASSERT_TRUE(RegisterClassName(registry, name, &CreateCounterAsSecond));
  }
  EXPECT_EQ(RegisteredProgIds(registry), (std::vector<std::string>{"B.a", "B.b", "a.A", "b.B"}));
}

TEST(ProcessRegistry, StaticRegistrationsArePresentBeforeMain) {
  ClassRegistry& registry = GetClassRegistry();
  EXPECT_EQ(&registry, &GetClassRegistry());
  const std::vector<std::string> names = RegisteredProgIds(registry);
  EXPECT_TRUE(Contains(names, kTestCounterProgId));
  EXPECT_TRUE(Contains(names, kTestFeatureProgId));
  std::unique_ptr<IUnknown> counter(CreateObjectByName(registry, kTestCounterProgId));
  EXPECT_NE(InterfaceCast<IQelTestCounter>(counter.get()), nullptr);
}

// The core tests reference no code of the higher floors, yet linking the
// engine must bring every area's registrations along: a component that only
// its ProgID reaches would otherwise be missing in whichever program happens
// not to name it.
TEST(ProcessRegistry, EveryFloorsRegistrationsArePresentInAProgramThatNamesNone) {
  const std::vector<std::string> names = RegisteredProgIds(GetClassRegistry());
  for (const char* progId : {CLSID_Utility_QelStrings, CLSID_KardoRes_KardoBibleDataTypeReferenceConverter,
                             CLSID_Librarian_QelLibrarian, CLSID_DataTypeManager_QelDataTypeManager,
                             CLSID_DataTypeOptions_QelDataTypeOptions})
    EXPECT_TRUE(Contains(names, progId)) << progId;
}

TEST(ProcessRegistry, ARepeatedRegistrationLineReportsThatItLost) {
  const ClassRegistration<CQelTestFeature> again(kTestCounterProgId);
  EXPECT_FALSE(again.added());
  std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), kTestCounterProgId));
  EXPECT_NE(InterfaceCast<IQelTestCounter>(object.get()), nullptr);
}

TEST(ProgIds, EveryKnownNameIsDistinctAndWellFormed) {
  const auto known = KnownProgIds();
  EXPECT_EQ(known.size(), 147u);
  const std::regex form("[A-Za-z]+\\.[A-Za-z]+");
  std::set<std::string> seen;
  for (const char* name : known) {
    EXPECT_TRUE(std::regex_match(name, form)) << name;
    EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
  }
  EXPECT_STREQ(CLSID_Utility_QelStrings, "Utility.QelStrings");
  EXPECT_STREQ(CLSID_KardoRes_KardoResourceDriver, "KardoRes.KardoResourceDriver");
  EXPECT_STREQ(CLSID_LibraryTools_QelIndexedXmlFileSearchThreadCallback,
               "LibraryTools.QelIndexedXmlFileSearchThreadCallback");
  EXPECT_STREQ(CLSID_DataTypeManager_IQelHasDataTypeManagerImpl,
               "DataTypeManager.IQelHasDataTypeManagerImpl");
}

}  // namespace
