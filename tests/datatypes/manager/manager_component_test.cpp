// The manager as a component: creation by ProgID, its interfaces, the
// catalogue of data types it answers about, and the manager holder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/utility.h"
#include "datatypes/manager/qel_data_type_manager.h"
#include "support/data_type_library.h"
#include "support/english_default_locale.h"
#include "support/taken_text.h"
#include "support/temp_home.h"

namespace {

using DataTypeManager::CQelDataTypeManager;
using vestamar::test::DataTypeDefinition;
using vestamar::test::FakeFileManager;

// The name of a handed-out definition object, which is deleted; "(none)"
// when nothing was handed out.
std::u16string NameOfHandedOut(void* out) {
  // Takes ownership of the object. The cast from void* is right only for a pointer that was
  // requested as DIQelDataType; one obtained through another interface could have a different
  // address.
  if (out == nullptr) return u"(none)";
  std::unique_ptr<DIQelDataType> dataType(static_cast<DIQelDataType*>(out));
  char16_t* name = nullptr;
  EXPECT_EQ(dataType->Name(&name), S_OK);
  return vestamar::test::TakeText(name);
}

// Follows the path a host program takes: create by name, find the consumer interface, give the
// file manager, then ask the manager. No concrete class is named, so this also covers the
// registration of the class.
TEST(ManagerComponentTest, CreatedByProgIdAndLoadedThroughTheFileManager) {
  vestamar::test::TempHome home;
  FakeFileManager files;
  // The stamp and the library are in place before SetFileManager, so the manager finds them when
  // it is connected.
  files.setStamp(u"DataTypes", 1000);
  vestamar::test::writeDataTypeLibrary(home.root() / "DataTypes", files, 10);

  // The caller owns the created object. It is declared after the file manager and the directory,
  // so it is destroyed before both of them.
  std::unique_ptr<IUnknown> loaded(CreateObjectByName(GetClassRegistry(), CLSID_DataTypeManager_QelDataTypeManager));
  ASSERT_NE(loaded, nullptr);
  // InterfaceCast gives another view of the same object and no ownership; only the unique_ptr
  // deletes it.
  auto* consumer = InterfaceCast<IQelFileManagerConsumer>(loaded.get());
  ASSERT_NE(consumer, nullptr);
  ASSERT_EQ(consumer->SetFileManager(&files), S_OK);
  auto* manager = InterfaceCast<IQelDataTypeManager>(loaded.get());
  uint32_t count = 0;
  ASSERT_EQ(manager->GetDataTypeCount(&count), S_OK);
  // The 10 requested fillers come on top of a fixed number of entries that the test library adds
  // itself.
  EXPECT_EQ(count, 10u + vestamar::test::DataTypeLibrary::kEntriesBesideFillers);

  // One never given a file manager has no data types and answers by itself.
  std::unique_ptr<IUnknown> empty(CreateObjectByName(GetClassRegistry(), CLSID_DataTypeManager_QelDataTypeManager));
  ASSERT_EQ(InterfaceCast<IQelDataTypeManager>(empty.get())->GetDataTypeCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  char16_t* reference = nullptr;
  int32_t score = 0;
  ASSERT_EQ(InterfaceCast<IQelDataTypeParseRender>(empty.get())->Parse(u"vp", u"vp.1", u"en", &reference, &score),
            S_OK);
  EXPECT_EQ(vestamar::test::TakeText(reference), u"vp.1");
  EXPECT_EQ(score, 100);
}

// Each row pins three outcomes: an interface the manager has, a known one it lacks (S_OK with
// null) and a foreign one (E_NOINTERFACE with null). A caller must therefore test the pointer as
// well as the result code.
TEST(ManagerComponentTest, QueryInterfaceTable) {
  CQelDataTypeManager manager;
  struct Case {
    InterfaceId iid;
    void* expected;
    HRESULT result;
  };
  const Case cases[] = {
      {IID_IUnknown, static_cast<IUnknown*>(&manager), S_OK},
      {IID_DIQelDataTypeManager, static_cast<DIQelDataTypeManager*>(&manager), S_OK},
      {IID_DIQelDataTypeManager2, static_cast<DIQelDataTypeManager2*>(&manager), S_OK},
      {IID_DIQelDataTypeManager3, static_cast<DIQelDataTypeManager3*>(&manager), S_OK},
      {IID_DIQelDataTypeManager4, static_cast<DIQelDataTypeManager4*>(&manager), S_OK},
      {IID_IQelDataTypeManager, static_cast<IQelDataTypeManager*>(&manager), S_OK},
      {IID_IQelDataTypeManager2, static_cast<IQelDataTypeManager2*>(&manager), S_OK},
      {IID_IQelDataTypeManager3, static_cast<IQelDataTypeManager3*>(&manager), S_OK},
      {IID_IQelDataTypeCompare, static_cast<IQelDataTypeCompare*>(&manager), S_OK},
      {IID_IQelDataTypeCompareEx, static_cast<IQelDataTypeCompareEx*>(&manager), S_OK},
      {IID_IQelDataTypeParseRender, static_cast<IQelDataTypeParseRender*>(&manager), S_OK},
      {IID_IQelDataTypeScanText, static_cast<IQelDataTypeScanText*>(&manager), S_OK},
      {IID_IQelDataTypeImplementations, static_cast<IQelDataTypeImplementations*>(&manager), S_OK},
      {IID_IQelDataTypeIndexing, static_cast<IQelDataTypeIndexing*>(&manager), S_OK},
      {IID_IQelFileManagerConsumer, static_cast<IQelFileManagerConsumer*>(&manager), S_OK},
      {IID_IQelHasParent, static_cast<IQelHasParent*>(&manager), S_OK},
      {IID_IQelHasParentInit, static_cast<IQelHasParentInit*>(&manager), S_OK},
      {IID_IQelDataTypeImplInit, nullptr, S_OK},  // callers test the pointer
      {IID_IQelCycleChild, nullptr, S_OK},
      {IID_IQelHasOwner, nullptr, E_NOINTERFACE},
      {IID_IQelDataTypeManagerProvider, nullptr, E_NOINTERFACE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iid);
    // Starts as an address no row expects, so the null rows pass only if QueryInterface cleared
    // it.
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(manager.QueryInterface(c.iid, &out), c.result);
    // The expected values are casts to the very base asked for. With several bases, an address
    // belonging to another one would be a wrong pointer even though the object is the same.
    EXPECT_EQ(out, c.expected);
  }

  // The named compare of the interface is the manager's own, which asks an
  // implementation first and knows the twelve relations.
  auto* named = InterfaceCast<IQelDataTypeCompareEx>(static_cast<IQelDataTypeManager*>(&manager));
  // Reached through a cast from another interface, the compare behaves as it does on the manager
  // directly: the text order decides for "a.1" and "a.2", while "a" without a '.' has no data type
  // and equals nothing.
  EXPECT_EQ(named->CompareEx(u"a.1", u"a.2", u"less-than"), S_OK);
  EXPECT_EQ(named->CompareEx(u"a", u"a", u"equal"), S_FALSE) << "the manager's check for a data type";
}

// SetParent stores what it is given, and only Parent asks it for the script interface. A parent
// that lacks that interface is therefore accepted at first and later reported like no parent at
// all, with S_FALSE.
TEST(ManagerComponentTest, ScriptParentAsksForTheScriptInterface) {
  CQelDataTypeManager manager;
  IUnknown* parent = reinterpret_cast<IUnknown*>(0x1);
  EXPECT_EQ(manager.Parent(&parent), S_FALSE) << "no parent";
  EXPECT_EQ(parent, nullptr);
  CQelDataTypeManager outer;
  ASSERT_EQ(manager.SetParent(static_cast<IQelDataTypeManager*>(&outer)), S_OK);
  ASSERT_EQ(manager.Parent(&parent), S_OK);
  // The parent was handed over as IQelDataTypeManager but comes back as DIQelDataTypeManager, so
  // the pointer differs in type and possibly in address.
  EXPECT_EQ(parent, static_cast<DIQelDataTypeManager*>(&outer));
  FakeFileManager notAManager;
  ASSERT_EQ(manager.SetParent(&notAManager), S_OK);
  EXPECT_EQ(manager.Parent(&parent), S_FALSE);
}

class CatalogueTest : public ::testing::Test {
 protected:
  // Two files give three data types, because each subtype in the metadata is an entry of its own.
  // "h" is listed before "g" on purpose, so that the order of the file and the order of the table
  // can be told apart.
  void SetUp() override {
    DataTypeDefinition bible;
    bible.metadata = {{"", nullptr, {{"Bible", "en"}, {"Bibel", "de"}}, {}}};
    add(u"bible", bible);
    DataTypeDefinition strongs;
    strongs.metadata = {{"h", nullptr, {{"Strong's Hebrew", "en"}, {"Strong hebräisch", "de"}}, {}},
                        {"g", nullptr, {{"Strong's Greek", "en"}}, {}}};
    add(u"strongs", strongs);
    manager_.SetFileManager(&files_);
  }
  void add(const std::u16string& name, const DataTypeDefinition& definition) {
    vestamar::test::addDefinition(home_.root(), files_, name, definition);
  }

  // The manager is declared last and so destroyed first, before the file manager it was given.
  vestamar::test::TempHome home_;
  FakeFileManager files_;
  CQelDataTypeManager manager_;
};

// The table is sorted by full name: "strongs+g" stands before "strongs+h" although the definition
// lists them the other way round. Positions are counted from 0 in the same order.
TEST_F(CatalogueTest, NamesAndPositionsFollowTheTableOrder) {
  uint32_t count = 0;
  ASSERT_EQ(manager_.GetDataTypeCount(&count), S_OK);
  ASSERT_EQ(count, 3u);
  void* names = nullptr;
  ASSERT_EQ(manager_.GetDataTypeNames(IID_IQelStrings, &names, &count), S_OK);
  // The list is handed out to the caller, who deletes it; the texts fetched from it belong to the
  // holder declared next.
  std::unique_ptr<IQelStrings> list(static_cast<IQelStrings*>(names));
  EXPECT_EQ(count, 3u);
  WideStrListHolder texts;
  ASSERT_EQ(list->GetStrings(0, 3, texts.textsSlot(), texts.countSlot()), S_OK);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(std::u16string(texts.get()[0]), u"bible");
  EXPECT_EQ(std::u16string(texts.get()[1]), u"strongs+g");
  EXPECT_EQ(std::u16string(texts.get()[2]), u"strongs+h");
  EXPECT_EQ(manager_.GetDataTypeNames(IID_IQelHasOwner, &names, &count), E_FAIL) << "a list lacks that interface";

  struct Case {
    uint32_t index;
    const char16_t* name;
  };
  // With three entries the last position is 2. Position 3 and the largest 32-bit value are no
  // failure: the call gives S_OK and a null object.
  for (const Case c : {Case{0, u"bible"}, Case{1, u"strongs+g"}, Case{2, u"strongs+h"}, Case{3, u"(none)"},
                       Case{0xFFFFFFFF, u"(none)"}}) {
    SCOPED_TRACE(c.index);
    // A preset address shows that a position out of range really sets the pointer to null.
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(manager_.GetDataTypeByIndex(c.index, IID_DIQelDataType, &out), S_OK);
    EXPECT_EQ(NameOfHandedOut(out), c.name);
  }
}

// Only the part from '.' on is cut off before the search, so "strongs+h.430" finds "strongs+h".
// Nothing else is adapted: "strongs" has only subtypes and no entry of its own, "bible+kjv" does
// not fall back to "bible", and a capital letter is enough to miss.
TEST_F(CatalogueTest, DataTypesAreFoundByExactNameOnly) {
  struct Case {
    const char16_t* name;
    const char16_t* found;
  };
  const Case cases[] = {
      {u"strongs+h", u"strongs+h"},   {u"strongs+h.430", u"strongs+h"}, {u"strongs", u"(none)"},
      {u"Strongs+h", u"(none)"},      {u"bible+kjv", u"(none)"},        {u"", u"(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    void* out = nullptr;
    EXPECT_EQ(manager_.GetDataType(c.name, IID_DIQelDataType, &out), S_OK);
    EXPECT_EQ(NameOfHandedOut(out), c.found);
  }
  void* out = nullptr;
  // A data type that is found but cannot offer the interface is E_FAIL, whereas one that is not
  // found is S_OK with null.
  EXPECT_EQ(manager_.GetDataType(u"bible", IID_IQelHasOwner, &out), E_FAIL) << "the object lacks that interface";
  EXPECT_EQ(out, nullptr);
}

TEST_F(CatalogueTest, AliasesMatchWithoutCaseOrAccentsAndChooseByLanguage) {
  // One case passes no language and so depends on ICU's default locale. This object fixes it to
  // English for as long as the test runs, so the result does not vary with the machine.
  const vestamar::test::EnglishDefaultLocale english;
  struct Case {
    const char16_t* alias;
    const char16_t* language;
    const char16_t* found;
  };
  // The whole alias must match, apart from case and accents: "STRONG HEBRAISCH" finds the spelling
  // with "ä", but "Bibles" does not find "Bible".
  const Case cases[] = {
      {u"Strong hebräisch", u"de", u"strongs+h"},
      {u"STRONG HEBRAISCH", u"de", u"strongs+h"},
      {u"strong's greek", nullptr, u"strongs+g"},  // no language: ICU's default
      {u"bibel", u"en", u"bible"},                  // an alias of any language matches
      {u"Bibles", u"en", u"(none)"},
      {u"", u"en", u"(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.alias, c.alias + std::char_traits<char16_t>::length(c.alias)));
    void* out = nullptr;
    EXPECT_EQ(manager_.GetDataTypeFromAlias(c.alias, c.language, IID_DIQelDataType, &out), S_OK);
    EXPECT_EQ(NameOfHandedOut(out), c.found);
  }
  // The overload for scripts takes no interface id and hands out a typed pointer, which the caller
  // deletes as well.
  DIQelDataType* script = nullptr;
  ASSERT_EQ(manager_.GetDataTypeFromAlias(u"bible", u"en", &script), S_OK);
  EXPECT_EQ(NameOfHandedOut(script), u"bible");
  EXPECT_EQ(manager_.GetDataTypeFromAlias(u"nothing", u"en", &script), S_OK) << "nothing found is no failure";
  // The variable still held the address of the object deleted two lines earlier, so null proves
  // that the call cleared it.
  EXPECT_EQ(script, nullptr);

  struct AliasCase {
    const char16_t* name;
    const char16_t* language;
    const char16_t* alias;  // null: none
  };
  // The language picks the closest alias and never rules all of them out: "strongs+g" has only an
  // English one, so "de" gets that. "de-CH" finds the alias for "de", and a null alias means that
  // the name itself has no entry.
  const AliasCase aliases[] = {
      {u"strongs+h", u"fr", u"Strong's Hebrew"},  // equal scores keep the first
      {u"strongs+h", u"de-CH", u"Strong hebräisch"},
      {u"strongs+h.430", u"de", u"Strong hebräisch"},
      {u"strongs+g", u"de", u"Strong's Greek"},
      {u"strongs", u"en", nullptr},
  };
  for (const AliasCase& c : aliases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    char16_t* alias = nullptr;
    ASSERT_EQ(manager_.GetAlias(c.name, c.language, &alias), S_OK);
    if (c.alias == nullptr) {
      EXPECT_EQ(alias, nullptr);
    } else {
      EXPECT_EQ(vestamar::test::TakeText(alias), c.alias);
    }
  }
}

// The manager below is a local object, so a holder that tried to delete it would break the
// program. The code that sets a manager has to keep it alive while the holder may be asked for it.
TEST(ManagerHolderTest, HoldsAManagerWithoutOwningIt) {
  std::unique_ptr<IUnknown> object(
      CreateObjectByName(GetClassRegistry(), CLSID_DataTypeManager_IQelHasDataTypeManagerImpl));
  ASSERT_NE(object, nullptr);
  auto* provider = InterfaceCast<IQelDataTypeManagerProvider>(object.get());
  auto* consumer = InterfaceCast<IQelDataTypeManagerConsumer>(object.get());
  ASSERT_NE(provider, nullptr);
  ASSERT_NE(consumer, nullptr);
  void* out = nullptr;
  // The holder passes a manager on but is not one itself, so callers must go through the provider
  // interface.
  EXPECT_EQ(object->QueryInterface(IID_IQelDataTypeManager, &out), E_NOINTERFACE);

  // Never given a manager: 1, and the out pointer as the caller left it.
  void* sentinel = reinterpret_cast<void*>(0x1);
  // S_FALSE counts as success and the pointer stays unwritten here, so a caller has to compare
  // with S_OK or set the pointer to null beforehand.
  EXPECT_EQ(provider->QueryDataTypeManager(IID_IQelDataTypeManager, &sentinel), S_FALSE);
  EXPECT_EQ(sentinel, reinterpret_cast<void*>(0x1));
  EXPECT_EQ(provider->QueryDataTypeManager(IID_IQelDataTypeManager, nullptr), E_POINTER);

  CQelDataTypeManager manager;
  ASSERT_EQ(consumer->SetDataTypeManager(static_cast<IQelDataTypeManager*>(&manager)), S_OK);
  // The holder asks the held manager for the interface requested, which need not be the one it was
  // set with.
  ASSERT_EQ(provider->QueryDataTypeManager(IID_DIQelDataTypeManager, &out), S_OK);
  EXPECT_EQ(out, static_cast<DIQelDataTypeManager*>(&manager));
  // A manager without the requested interface gives the same S_FALSE as no manager, not an error
  // code.
  EXPECT_EQ(provider->QueryDataTypeManager(IID_IQelHasOwner, &out), S_FALSE);

  // An object without the manager interface leaves none held.
  FakeFileManager notAManager;
  // The refused object still ends the earlier setting: the manager held until now is dropped, as
  // the next query shows. Passing null is answered in the same way.
  EXPECT_EQ(consumer->SetDataTypeManager(&notAManager), S_FALSE);
  EXPECT_EQ(provider->QueryDataTypeManager(IID_IQelDataTypeManager, &out), S_FALSE);
  EXPECT_EQ(consumer->SetDataTypeManager(nullptr), S_FALSE);
}

}  // namespace
