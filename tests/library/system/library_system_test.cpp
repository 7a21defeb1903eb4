// The library system, its users and the factory: features made from feature
// lists and kept, the two built-in features, the settings file and folders.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/cycle_child.h"
#include "core/com/has_parent_impl.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/file_manager.h"
#include "core/interfaces/library.h"
#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "library/common_components.h"
#include "library/preferences/qel_preferences.h"
#include "library/system/qel_library_system.h"
#include "library/system/qel_library_system_factory.h"
#include "library/system/qel_library_user.h"
#include "platform/folders.h"
#include "platform/login.h"
#include "support/data_file_tree.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace vestamar::test {
namespace {

using LibrarySystem::CQelLibrarySystem;
using LibrarySystem::CQelLibraryUser;

// A feature that counts how it was made and initialised.
class ProbeFeature final
    : public Component<ProbeFeature, IQelFeatureInit, IQelCycleChild, IQelHasParent, IQelHasParentInit>,
      public CObjectRootCycleChild<ProbeFeature>,
      public IQelHasParentImpl {
 public:
  // Counted in statics because the class registry makes the object, so a test has no hand in the
  // construction. The fixture's constructor sets both counts back to zero, which makes "exactly
  // one" mean one within the running test.
  ProbeFeature() { ++constructed; }
  HRESULT InitializeFeature(IUnknown* parent, XmlDom::XmlElement* feature) override {
    ++initialized;
    initParent = parent;
    // The element's text is copied out here, so a test can compare it later without holding the
    // element. A null text is recorded as an empty string, since a std::string cannot be built
    // from a null pointer.
    const XmlDom::XmlString xml = feature->GetXml();
    featureXml = xml.IsNull() ? "" : xml.chars();
    return S_OK;
  }
  using IQelHasParentImpl::GetParent;
  // Makes the parent link readable from outside, so a test can compare the link with the parent
  // handed to InitializeFeature. The two reach the feature by separate ways.
  IUnknown* ParentLink() const { return Parent(); }

  static inline int constructed = 0;
  static inline int initialized = 0;
  // Kept only for comparing addresses. The fixture clears it, so a pointer from an earlier test
  // cannot satisfy a later one.
  static inline IUnknown* initParent = nullptr;
  static inline std::string featureXml;
};

// A feature that cannot take its <feature> element.
class PlainFeature final : public Component<PlainFeature, IQelCycleChild, IQelHasParentInit>,
                           public CObjectRootCycleChild<PlainFeature>,
                           public IQelHasParentImpl {};

// A feature without an agent.
class AgentlessFeature final : public Component<AgentlessFeature, IQelFeatureInit> {
 public:
  // Succeeds, so the E_FAIL expected for this feature comes from its lacking IQelCycleChild and
  // not from a failed initialisation.
  HRESULT InitializeFeature(IUnknown*, XmlDom::XmlElement*) override { return S_OK; }
};

// A feature whose constructor fails.
class FailingFeature final : public Component<FailingFeature> {
 public:
  // OpenSystemFeature catches only long and const char*, so this exception would end the test if
  // it left OpenFeature. The E_FAIL expected for "Failing" therefore also shows that it is turned
  // into one of the handled failures on the way.
  FailingFeature() { throw std::runtime_error("cannot be made"); }
};

// 5 + 295 = 300 characters, to show that a long ProgID is looked up whole. It has to stand above
// its registration, because objects at namespace scope in one file are initialised in the order
// they are written.
const std::string kLongProgId = "Test." + std::string(295, 'L');

const ClassRegistration<ProbeFeature> kRegisterProbe("Test.ProbeFeature");
const ClassRegistration<PlainFeature> kRegisterPlain("Test.PlainFeature");
// The same class under a second name. If the long name were cut short on the way from the list to
// the registry, "Long" could not be opened.
const ClassRegistration<PlainFeature> kRegisterLong(kLongProgId.c_str());
const ClassRegistration<AgentlessFeature> kRegisterAgentless("Test.AgentlessFeature");
const ClassRegistration<FailingFeature> kRegisterFailing("Test.FailingFeature");

// A feature list document.
DataFileDocument FeatureList(const std::string& category, const std::string& features,
                             const std::string& root = "qel-library-features") {
  // The category decides which folder the list goes to, and the root element decides whether it is
  // accepted. A root other than the default gives a well-formed file whose features are not taken
  // up.
  DataFileDocument document;
  document.element = root;
  document.category = category;
  document.content = "<features>" + features + "</features>";
  return document;
}

// OpenFeature of a library system, whose failures are thrown.
HRESULT OpenSystemFeature(CQelLibrarySystem& system, const char16_t* name, void** out) {
  // CQelLibrarySystem::OpenFeature reports failure by throwing, either a result code as a long or
  // a plain text. Both become an HRESULT here, with E_FAIL for a text, so tests can compare
  // results. What was written to the out pointer before the throw is left as it is.
  try {
    return system.OpenFeature(name, IID_IUnknown, out);
  } catch (long code) {
    return ResultFromThrownCode(code);
  } catch (const char*) {
    return E_FAIL;
  }
}

// Each test gets its own home and its own data tree. A test first adds its lists, then calls
// Catalogue, then makes the system or user, because the file manager has to find the lists when it
// reads the tree.
class LibrarySystemTest : public testing::Test {
 protected:
  LibrarySystemTest() : tree(home.dataHome() / "vestamar") {
    // Both category folders exist even when a test adds no list, so the tests without lists meet
    // empty folders and not missing ones.
    tree.makeFolder("LibraryFeatures/System");
    tree.makeFolder("LibraryFeatures/User");
    // The counters are static and outlive a test, so they start afresh here.
    ProbeFeature::constructed = ProbeFeature::initialized = 0;
    ProbeFeature::initParent = nullptr;
    ProbeFeature::featureXml.clear();
  }

  // The shared file manager reads this test's tree.
  void Catalogue() {
    // The shared file manager lives longer than one test and may still know the tree of an earlier
    // one, so it is pointed at the current home again. An ASSERT that fails in here leaves only
    // this helper, and the calling test goes on.
    IUnknown* shared = GetFileManager();
    ASSERT_EQ(InterfaceCast<IQelFileManagerCache>(shared)->InitCacheFolder(), S_OK);
    ASSERT_EQ(InterfaceCast<IQelHasRootFolderInit>(shared)->InitRootFolder(), S_OK);
  }

  // Only writes the file. The list has to be added before Catalogue is called for the features in
  // it to be found.
  void AddSystemList(const std::string& fileName, const std::string& features,
                     const std::string& root = "qel-library-features") {
    tree.add(fileName, FeatureList("LibraryFeatures/System", features, root));
  }

  // Must stay above tree, which is built from home.dataHome(). Members are made in this order and
  // destroyed in reverse, so the tree goes before the home that holds it.
  TempHome home;
  DataFileTree tree;
};

TEST_F(LibrarySystemTest, AListedFeatureIsMadeOnceWithItsElement) {
  AddSystemList("probe.qeladd", R"(<feature name="Probe" progid="Test.ProbeFeature" extra="1"><option/></feature>)");
  Catalogue();
  CQelLibrarySystem system;
  // The class has several interfaces and could be converted to IUnknown by more than one route.
  // Going through IQelLibrarySystem picks one definite address, the one the parent checks below
  // compare with.
  IUnknown* self = static_cast<IQelLibrarySystem*>(&system);
  void* first = nullptr;
  ASSERT_EQ(OpenSystemFeature(system, u"Probe", &first), S_OK);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ProbeFeature::constructed, 1);
  EXPECT_EQ(ProbeFeature::initialized, 1);
  EXPECT_EQ(ProbeFeature::initParent, self);
  // The feature receives its whole element, including the attribute and the child that the feature
  // table has no use for, so a feature can keep settings of its own there.
  EXPECT_EQ(ProbeFeature::featureXml,
            R"(<feature name="Probe" progid="Test.ProbeFeature" extra="1"><option/></feature>)");
  // The cast from void* is valid because IID_IUnknown was asked for, so the pointer was stored as
  // an IUnknown*. Casting it to another interface first would give a wrong address.
  auto* probe = dynamic_cast<ProbeFeature*>(static_cast<IUnknown*>(first));
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->ParentLink(), self);

  // The second open must answer from the kept object: the same pointer, with both counters still
  // at 1.
  void* again = nullptr;
  ASSERT_EQ(OpenSystemFeature(system, u"Probe", &again), S_OK);
  EXPECT_EQ(again, first);
  EXPECT_EQ(ProbeFeature::constructed, 1);
  EXPECT_EQ(ProbeFeature::initialized, 1);
}

TEST_F(LibrarySystemTest, FeatureListsAndFeaturesThatCannotBeHad) {
  // The first two entries have no usable name and must be passed over without spoiling the rest.
  // The others each break, or stretch, one step of making a feature: the name look-up, the ProgID,
  // the agent or the constructor.
  AddSystemList("a.qeladd",
                R"(<feature progid="Test.PlainFeature"/>)"
                R"(<feature name="" progid="Test.PlainFeature"/>)"
                R"(<feature name="Plain" progid="Test.PlainFeature"/>)"
                R"(<feature name="Long" progid=")" + kLongProgId + R"("/>)"
                R"(<feature name="Unknown" progid="Test.NoSuchFeature"/>)"
                R"(<feature name="Empty"/>)"
                R"(<feature name="Agentless" progid="Test.AgentlessFeature"/>)"
                R"(<feature name="Failing" progid="Test.FailingFeature"/>)");
  AddSystemList("b.qeladd", R"(<feature name="Other" progid="Test.PlainFeature"/>)", "other-root");
  tree.addRaw("LibraryFeatures/System", "c.qeladd", "not a data file");
  Catalogue();
  CQelLibrarySystem system;
  // Capturing starts after the system is constructed, so the messages about the lists found below
  // show that they are read on the first OpenFeature. Opening "Plain" later in the test would miss
  // them.
  testing::internal::CaptureStdout();
  void* out = nullptr;
  const HRESULT plain = OpenSystemFeature(system, u"Plain", &out);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(plain, S_OK);
  EXPECT_NE(out, nullptr);
  EXPECT_NE(log.find("ReadFeatureInfo Element <feature> has no 'name' attribute."), std::string::npos) << log;
  EXPECT_NE(log.find(" has root element asother-rootshould be qel-library-features"), std::string::npos) << log;
  // Lacking IQelFeatureInit is only logged. "Plain" is still opened with S_OK, unlike "Agentless",
  // where the missing interface is a failure.
  EXPECT_NE(log.find("SystemOpenFeature New library system feature doesn't implement IQelFeatureInit."),
            std::string::npos)
      << log;

  struct Case {
    const char16_t* name;
    HRESULT expected;
  };
  // Only "Long" can be made. "Empty" has no ProgID, "Unknown" has one that is not registered,
  // "Other" stands in the list with the wrong root element, "Missing" is in no list, and the empty
  // name must not reach the entry written with name="".
  for (const Case& c : {Case{u"Long", S_OK}, Case{u"Unknown", E_FAIL}, Case{u"Empty", E_FAIL},
                        Case{u"Agentless", E_FAIL}, Case{u"Failing", E_FAIL}, Case{u"Other", E_FAIL},
                        Case{u"Missing", E_FAIL}, Case{u"", E_FAIL}}) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    // The second round shows that a failure leaves nothing behind: the feature fails again in the
    // same way and still does not count as created. For "Long" it shows that the kept object is
    // found again.
    for (int attempt = 0; attempt < 2; ++attempt) {
      // Starts out non-null, so a null after a failure proves that OpenFeature cleared it.
      out = &system;
      EXPECT_EQ(OpenSystemFeature(system, c.name, &out), c.expected);
      EXPECT_EQ(out != nullptr, c.expected == S_OK);
      EXPECT_EQ(system.Features().IsCreated(c.name), c.expected == S_OK);
    }
  }
  // Called without the helper, because the point is that a null out pointer leads to a thrown long
  // and not to a returned code. A normal return lands on ADD_FAILURE.
  try {
    system.OpenFeature(u"Plain", IID_IUnknown, nullptr);
    ADD_FAILURE() << "a null out pointer was accepted";
  } catch (long code) {
    EXPECT_EQ(ResultFromThrownCode(code), E_POINTER);
  }
}

TEST_F(LibrarySystemTest, WithoutListsOnlyTheBuiltInFeaturesExist) {
  Catalogue();
  CQelLibrarySystem system;
  void* out = nullptr;
  // Test.ProbeFeature is registered, but that alone does not make it a feature: without a list
  // entry the name is unknown.
  EXPECT_EQ(OpenSystemFeature(system, u"Probe", &out), E_FAIL);
  ASSERT_EQ(OpenSystemFeature(system, u"FileManager", &out), S_OK);
  EXPECT_NE(InterfaceCast<IQelFileManager>(static_cast<IUnknown*>(out)), nullptr);
  EXPECT_NE(static_cast<IUnknown*>(out), static_cast<IUnknown*>(GetFileManager())) << "a file manager of its own";
  // Only the file manager was asked for, yet the preferences manager exists as well. Opening the
  // one brings up the other, so code that changes the order of creation has to keep this
  // dependency.
  EXPECT_TRUE(system.Features().IsCreated(u"PreferencesManager")) << "made before the file manager";
  void* preferences = nullptr;
  ASSERT_EQ(OpenSystemFeature(system, u"PreferencesManager", &preferences), S_OK);
  EXPECT_NE(InterfaceCast<IQelPreferencesManager>(static_cast<IUnknown*>(preferences)), nullptr);
  // Here out still holds the file manager. Its parent must be the system, reached through the
  // interface that is asked for and compared at that interface's own address.
  IQelHasParent* parent = InterfaceCast<IQelHasParent>(static_cast<IUnknown*>(out));
  ASSERT_NE(parent, nullptr);
  void* parentObject = nullptr;
  EXPECT_EQ(parent->GetParent(IID_IQelLibrarySystem, &parentObject), S_OK);
  EXPECT_EQ(parentObject, static_cast<IQelLibrarySystem*>(&system));
}

TEST_F(LibrarySystemTest, AListReadAfterAFeatureWasMadeLeavesItsEntry) {
  // The table is used directly, without a system, so that a second list can be read after a
  // feature has been made. A system offers no such moment in these tests.
  LibrarySystem::FeatureTable table;
  table.EnterBuiltIns();
  // The outer element is called <r> because ReadFeatureInfo takes the <features> child of the
  // element it is given. The name of the root is checked elsewhere, as the test with "other-root"
  // shows.
  std::string firstText = R"(<r><features><feature name="Plain" progid="Test.PlainFeature"/></features></r>)";
  XmlDom::XmlDocument first = XmlDom::ParseXmlMemory(firstText.data(), static_cast<int>(firstText.size()), 1);
  table.ReadFeatureInfo(first.GetDocumentElement());
  const LibrarySystem::FeatureMessages messages = {"invalid", "attach", "init"};
  void* out = nullptr;
  // Create makes the object and Keep stores it in the entry. Only after this does "Plain" count as
  // created, which is what protects its entry from the next list.
  table.Keep(u"Plain", table.Create(u"Plain", messages), nullptr, IID_IUnknown, &out, messages);
  std::string text = R"(<r><features><feature name="Plain" progid="Test.ProbeFeature"/></features>)"
                     R"(<features><feature name="Ignored" progid="Test.ProbeFeature"/></features></r>)";
  XmlDom::XmlDocument later = XmlDom::ParseXmlMemory(text.data(), static_cast<int>(text.size()), 1);
  testing::internal::CaptureStdout();
  table.ReadFeatureInfo(later.GetDocumentElement());
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("ReadFeatureInfo Feature info for Plainnot updated, as it has already been created."),
            std::string::npos)
      << log;
  // The later list gives "Plain" the ProgID of ProbeFeature. Taking it over would leave an entry
  // that no longer describes the object already made from it.
  EXPECT_EQ(table.Find(u"Plain")->progId, "Test.PlainFeature");
  EXPECT_EQ(table.Find(u"Ignored"), nullptr) << "only the first <features> element counts";
}

TEST_F(LibrarySystemTest, QueryInterfaceAndFolders) {
  CQelLibrarySystem system;
  IUnknown* self = static_cast<IQelLibrarySystem*>(&system);
  // Preset to a non-null value, so the null below must have been written by QueryInterface. For
  // this interface the answer is S_OK with a null pointer, so a caller has to look at the pointer
  // and not only at the result.
  void* answer = self;
  EXPECT_EQ(self->QueryInterface(IID_IQelHasRootFolder, &answer), S_OK);
  EXPECT_EQ(answer, nullptr);
  EXPECT_NE(InterfaceCast<IQelCycleChildAgent>(self), nullptr);
  EXPECT_NE(InterfaceCast<IQelLibraryFeatures>(self), nullptr);
  EXPECT_NE(InterfaceCast<DIQelLibrarySystem>(self), nullptr);
  // An interface the system does not know gives E_NOINTERFACE, in contrast to IQelHasRootFolder
  // above.
  EXPECT_EQ(self->QueryInterface(IID_IQelPreferences, &answer), E_NOINTERFACE);

  WideStrArrayHolder text;
  ASSERT_EQ(system.GetSystemFolder(text.receive()), S_OK);
  EXPECT_EQ(text.view(), unicode::Utf16(platform::Folders::systemData().string()));
  ASSERT_EQ(system.GetCacheFolder(text.receive()), S_OK);
  EXPECT_EQ(text.view(), unicode::Utf16((home.cacheHome() / "vestamar").string()));
  ASSERT_EQ(system.GetReservedFolder(text.receive()), S_OK);
  EXPECT_EQ(text.view(), u"");
  // The folder getters return E_FAIL for a null pointer, whereas OpenFeature throws for one.
  EXPECT_EQ(system.GetSystemFolder(nullptr), E_FAIL);
  IUnknown* parent = self;
  // This system was made without a factory, so it has no parent. The call fails and also clears
  // the pointer, which was set beforehand to make that visible.
  EXPECT_EQ(system.GetParentObject(&parent), E_GENERALFAILURE);
  EXPECT_EQ(parent, nullptr);

  IUnknown* features = nullptr;
  ASSERT_EQ(system.CreateFeatures(&features), S_OK);
  // CreateFeatures hands over a new object that the caller must delete. Being declared after
  // system, it is destroyed before it.
  std::unique_ptr<IUnknown> owned(features);
  void* other = features;
  EXPECT_EQ(features->QueryInterface(IID_IQelHasParent, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(InterfaceCast<IUnknown>(features), features);
}

TEST_F(LibrarySystemTest, TheSettingsFileHoldsOnlyTheRootFolder) {
  const std::filesystem::path file = home.configHome() / "vestamar" / "LibrarySystemSettings.qelprf";
  // Written before the system exists. That "Old" is gone afterwards shows that the constructor
  // writes the file anew and does not merge with what it finds.
  writeFile(file, "<preferences><value name=\"Old\">x</value></preferences>");
  CQelLibrarySystem system;
  Preferences::CQelPreferences settings;
  // Load closes the stream, so no fclose follows.
  ASSERT_EQ(settings.Load(std::fopen(file.c_str(), "r")), S_OK);
  std::uint32_t count = 0;
  char16_t** names = nullptr;
  ASSERT_EQ(static_cast<IQelPreferences&>(settings).GetValueNames(u"", &count, &names), S_OK);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(std::u16string(names[0]), u"RootFolder");
  // GetValueNames allocates each name and the array around them, and the caller frees both.
  // Deleting one name is enough because the count was just asserted to be 1.
  delete[] names[0];
  delete[] names;
  WideStrArrayHolder root;
  ASSERT_EQ(static_cast<IQelPreferences&>(settings).GetValue(u"", u"RootFolder", root.receive()), S_OK);
  EXPECT_EQ(root.view(), unicode::Utf16(tree.root().string()));
}

TEST_F(LibrarySystemTest, ASettingsFileThatCannotBeSavedIsLogged) {
  const std::filesystem::path folder = home.configHome() / "vestamar";
  std::filesystem::create_directories(folder / "LibrarySystemSettings.qelprf");  // a folder in its place
  // The folder standing in the file's place makes opening it for writing fail. The system is made
  // and destroyed while output is captured, which shows that the failure ends in a log line and
  // does not stop the construction.
  testing::internal::CaptureStdout();
  { CQelLibrarySystem system; }
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("Unable to write the settings file"), std::string::npos) << log;
}

TEST_F(LibrarySystemTest, UsersByLoginName) {
  Catalogue();
  CQelLibrarySystem system;
  const std::u16string login = unicode::Utf16(platform::loginName());
  void* first = nullptr;
  void* second = nullptr;
  ASSERT_EQ(system.OpenUser(login.c_str(), IID_IQelLibraryUser, &first), S_OK);
  ASSERT_EQ(system.OpenUser(login.c_str(), IID_IQelLibraryUser, &second), S_OK);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  // An empty login name is not used as a key: each call gives a new user, while the same real
  // login name gives the same one.
  void* anonymous1 = nullptr;
  void* anonymous2 = nullptr;
  ASSERT_EQ(system.OpenUser(u"", IID_IQelLibraryUser, &anonymous1), S_OK);
  ASSERT_EQ(system.OpenUser(u"", IID_IQelLibraryUser, &anonymous2), S_OK);
  EXPECT_NE(anonymous1, anonymous2);
  EXPECT_NE(anonymous1, second);

  auto* user = static_cast<IQelLibraryUser*>(second);
  WideStrArrayHolder text;
  ASSERT_EQ(user->GetLoginName(text.receive()), S_OK);
  EXPECT_EQ(text.view(), login);
  // The user has no such text itself and asks its parent system, so the empty answer matches
  // GetReservedFolder. Without a parent the same call fails.
  ASSERT_EQ(user->GetSystemText(text.receive()), S_OK);
  EXPECT_EQ(text.view(), u"") << "the system's reserved folder";
  void* scriptUser = nullptr;
  ASSERT_EQ(system.OpenUser(login.c_str(), &scriptUser), S_OK);
  // The two overloads hand out different interfaces of one object, whose addresses may differ.
  // Each void* is first cast back to the interface it was stored as, and only then are the
  // IUnknown pointers compared.
  EXPECT_EQ(static_cast<IUnknown*>(static_cast<DIQelLibraryUser*>(scriptUser)),
            static_cast<IUnknown*>(user));
}

TEST_F(LibrarySystemTest, AUserMakesItsFoldersAndItsFeatures) {
  tree.add("user.qeladd",
           FeatureList("LibraryFeatures/User", R"(<feature name="Probe" progid="Test.ProbeFeature"/>)"));
  Catalogue();
  // Removed after Catalogue, which sets up a cache folder itself. Whatever is found below was
  // therefore made by constructing the system or opening the user.
  std::filesystem::remove_all(home.cacheHome());
  std::filesystem::remove_all(home.configHome());
  CQelLibrarySystem system;
  void* object = nullptr;
  ASSERT_EQ(system.OpenUser(u"", IID_IQelLibraryFeatures, &object), S_OK);
  auto* user = static_cast<IQelLibraryFeatures*>(object);
  EXPECT_TRUE(std::filesystem::is_directory(home.cacheHome() / "vestamar"));
  EXPECT_TRUE(std::filesystem::is_directory(home.configHome() / "vestamar"));

  void* probe = nullptr;
  ASSERT_EQ(user->OpenFeature(u"Probe", IID_IUnknown, &probe), S_OK);
  ASSERT_NE(probe, nullptr);
  // The parent of a user's feature is the user and not the system, and the feature comes from a
  // list under LibraryFeatures/User.
  EXPECT_EQ(ProbeFeature::initParent, InterfaceCast<IUnknown>(user));
  void* missing = user;
  // A user returns its failures where the system throws them, so OpenSystemFeature is not needed
  // here. The out pointer is cleared all the same.
  EXPECT_EQ(user->OpenFeature(u"Missing", IID_IUnknown, &missing), E_FAIL);
  EXPECT_EQ(missing, nullptr);
  void* fileManager = nullptr;
  ASSERT_EQ(user->OpenFeature(u"FileManager", IID_IQelFileManager, &fileManager), S_OK);
  EXPECT_NE(fileManager, nullptr);
}

TEST_F(LibrarySystemTest, AStoredRootFolderNamingNoFolderIsRemoved) {
  Catalogue();
  struct Case {
    const char* name;
    std::string stored;  // empty: no value
    bool kept;
  };
  const std::string existing = tree.root().string();
  // A stored folder is kept only if it exists. In the last row there is nothing to keep, so the
  // value is absent from the start.
  for (const Case& c : {Case{"missing folder", "/no/such/folder", false}, Case{"existing folder", existing, true},
                        Case{"no value", "", false}}) {
    SCOPED_TRACE(c.name);
    // The user's settings lie in Settings.qelprf inside a LibrarySystem folder. The system's own
    // file, LibrarySystemSettings.qelprf, is a different one.
    const std::filesystem::path file = home.configHome() / "vestamar" / "LibrarySystem" / "Settings.qelprf";
    // Takes away what the previous row left, or the "no value" row would still find the existing
    // folder stored.
    std::filesystem::remove(file);
    if (!c.stored.empty()) {
      writeFile(file, "<preferences><value name=\"RootFolder\">" + c.stored + "</value></preferences>");
    }
    // A new user for each row, because features are kept once made: a second open on the same user
    // would not look at the stored folder again.
    CQelLibraryUser user;
    testing::internal::CaptureStdout();
    void* out = nullptr;
    const HRESULT opened = user.OpenFeature(u"FileManager", IID_IUnknown, &out);
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_EQ(opened, S_OK);
    void* manager = nullptr;
    ASSERT_EQ(user.OpenFeature(u"PreferencesManager", IID_IQelPreferencesManager, &manager), S_OK);
    void* document = nullptr;
    // Read through the user's own preferences manager, so the check sees the document as the user
    // now holds it, whether or not it has been written to disk. The path is given without the
    // .qelprf ending.
    ASSERT_EQ(static_cast<IQelPreferencesManager*>(manager)->OpenPreferences(u"LibrarySystem/Settings",
                                                                             IID_IQelPreferences, &document),
              S_OK);
    auto* settings = static_cast<IQelPreferences*>(document);
    EXPECT_EQ(settings->ValueExists(u"", u"RootFolder"), c.kept ? S_OK : S_FALSE);
    EXPECT_EQ(log.find("Unable to create library user file manager folder"), std::string::npos) << log;
  }
}

TEST_F(LibrarySystemTest, AUserWithoutASystemParentStillMakesBuiltIns) {
  Catalogue();
  CQelLibraryUser user;
  testing::internal::CaptureStdout();
  void* out = nullptr;
  // A missing parent is logged and then put up with: the built-in features need no list from a
  // system, so they are still made.
  const HRESULT opened = user.OpenFeature(u"PreferencesManager", IID_IUnknown, &out);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(opened, S_OK);
  EXPECT_NE(log.find(" Could not get library system interface from parent."), std::string::npos) << log;
  EXPECT_EQ(user.OpenFeature(u"FileManager", IID_IUnknown, &out), S_OK);

  void* answer = &user;
  EXPECT_EQ(static_cast<IUnknown*>(static_cast<IQelLibraryUser*>(&user))->QueryInterface(IID_IQelCycleChildAgent, &answer),
            S_OK);
  EXPECT_EQ(answer, nullptr);
  WideStrArrayHolder root;
  // No root folder is provided even though the file manager is open, and Validate below still
  // succeeds, so this result does not mark the user as broken.
  EXPECT_EQ(user.GetRootFolder(root.receive()), E_NOTPROVIDED);
  EXPECT_EQ(user.Validate(), S_OK);
  WideStrArrayHolder text;
  EXPECT_EQ(user.GetSystemText(text.receive()), E_FAIL) << "no parent to ask";
}

TEST_F(LibrarySystemTest, TheFactoryKeepsOneSystemPerPath) {
  // Owns the factory. The systems opened below are kept by the factory, so the test must not
  // delete them.
  std::unique_ptr<IUnknown> made(CreateObjectByName(GetClassRegistry(), CLSID_LibrarySystem_QelLibrarySystemFactory));
  ASSERT_NE(made, nullptr);
  auto* factory = InterfaceCast<IQelLibrarySystemFactory>(made.get());
  ASSERT_NE(factory, nullptr);
  void* a1 = nullptr;
  void* a2 = nullptr;
  void* b = nullptr;
  ASSERT_EQ(factory->OpenLibrarySystem(u"/a", IID_IQelLibrarySystem, &a1), S_OK);
  ASSERT_EQ(factory->OpenLibrarySystem(u"/a", IID_IQelLibrarySystem, &a2), S_OK);
  ASSERT_EQ(factory->OpenLibrarySystem(u"/b", IID_IQelLibrarySystem, &b), S_OK);
  EXPECT_EQ(a1, a2);
  EXPECT_NE(a1, b);
  IUnknown* parent = nullptr;
  ASSERT_EQ(InterfaceCast<DIQelLibrarySystem>(static_cast<IQelLibrarySystem*>(a1))->GetParentObject(&parent), S_OK);
  EXPECT_EQ(parent, made.get());
  WideStrArrayHolder first;
  WideStrArrayHolder second;
  static_cast<IQelLibrarySystem*>(a1)->GetSystemFolder(first.receive());
  static_cast<IQelLibrarySystem*>(b)->GetSystemFolder(second.receive());
  // The path only tells the systems apart. "/a" and "/b" give two objects, but both report the
  // same system folder.
  EXPECT_EQ(first.view(), second.view());

  WideStrArrayHolder folder;
  ASSERT_EQ(factory->GetSystemFolder(folder.receive()), S_OK);
  // The factory's answer ends in a slash, while a system's GetSystemFolder gives the same folder
  // without one. Callers that append a file name have to know which they asked.
  EXPECT_EQ(folder.view(), unicode::Utf16(platform::Folders::systemData().string()) + u"/");
  std::int32_t id = 0;
  auto* process = InterfaceCast<IQelLibrarySystemFactoryProcess>(made.get());
  ASSERT_EQ(process->GetProcessId(&id), S_OK);
  EXPECT_EQ(id, static_cast<std::int32_t>(::getpid()));
  EXPECT_EQ(process->GetProcessId(nullptr), E_POINTER);
  void* script = nullptr;
  ASSERT_EQ(InterfaceCast<DIQelLibrarySystemFactory>(made.get())->OpenLibrarySystem(u"/a", &script), S_OK);
  // The script overload finds the system already open for "/a", so the path is shared by both
  // interfaces. The comparison goes through IUnknown because the two pointers have different
  // types.
  EXPECT_EQ(static_cast<IUnknown*>(static_cast<DIQelLibrarySystem*>(script)),
            static_cast<IUnknown*>(static_cast<IQelLibrarySystem*>(a1)));
}

TEST(LibrarySystemComponents, AreRegistered) {
  // Making a library system writes a settings file, so even this test needs a home of its own.
  TempHome home;
  for (const char* progId : {CLSID_LibrarySystem_QelLibrarySystem, CLSID_LibrarySystem_QelLibraryUser,
                             CLSID_LibrarySystem_QelLibrarySystemFactory}) {
    SCOPED_TRACE(progId);
    std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), progId));
    EXPECT_NE(object, nullptr);
  }
}

}  // namespace
}  // namespace vestamar::test
