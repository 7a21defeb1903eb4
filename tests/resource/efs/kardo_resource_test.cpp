/*
 * Opens generated resource files through CKardoResource and checks what each kind of file leaves
 * behind: title, search-index version, reference navigator and data type names. The fixture tests
 * describe a file with a MinimalResourceSpec, write it below a temporary home, normally give the
 * resource a parent driver, and then call OpenByPath. The parent has to be set before opening,
 * because a resource without a stock index gets its caches folder from the driver. The last two
 * tests need no file and check the interfaces an object answers and how its agent behaves once the
 * resource is gone.
 */
#include "resource/kardo/kardo_resource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/unicode/utf8.h"
#include "core/log/loglib.h"
#include "core/xml/xml_dom.h"
#include "layout/title/title.h"
#include "refs/system/bible_reference_data.h"
#include "support/files.h"
#include "support/minimal_resource_writer.h"
#include "support/stand_in_driver.h"
#include "support/temp_home.h"

namespace {

using KardoRes::CKardoResource;
using vestamar::test::MinimalResourceSpec;
using vestamar::test::TempHome;

std::string ToUtf8(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.c_str(), text.c_str() + text.size()); }
unicode::ustring ToWide(const std::string& text) { return UTF8ToUString(text.data(), text.size()); }

// Returns -1 without a metadata element. Otherwise the path is evaluated relative to that element,
// and the result is 0 both for an empty list and for no list at all, so callers who care about the
// difference must look for the list themselves.
int CountVerseTypes(const CKardoResource& resource) {
  const XmlDom::XmlElement& metadata = resource.metadataElement();
  if (metadata.IsNull()) return -1;
  return static_cast<int>(
      metadata.SelectNodes(reinterpret_cast<const XmlDom::XChar*>("navigation-types/navigation-type[@name='verse']"))
          .GetLength());
}

class KardoResourceTest : public ::testing::Test {
 protected:
  // The default name is the same on every call, so a second write in one test replaces the first
  // file. Tests that need several files side by side must pass names.
  unicode::ustring write(const MinimalResourceSpec& spec, const std::string& name = "sample.qelres") {
    const std::filesystem::path path = home_.root() / name;
    std::filesystem::create_directories(path.parent_path());
    vestamar::test::writeFile(path.string(), vestamar::test::minimalResource(spec).build());
    return ToWide(path.string());
  }

  TempHome home_;
  // Must stay declared after home_, since its initialiser reads home_.root() and members are
  // initialised in declaration order.
  vestamar::test::StandInDriver driver_{(home_.root() / "caches" / "resources").string()};
};

TEST_F(KardoResourceTest, OpensTheMinimalResource) {
  MinimalResourceSpec spec;
  spec.sortTitle = std::make_optional<std::string>("Sample, the");
  CKardoResource resource;
  // The driver belongs to the fixture and therefore outlives the resource, which is local to the
  // test.
  resource.SetParent(&driver_);
  const unicode::ustring path = write(spec);
  ASSERT_EQ(resource.OpenByPath(path.c_str()), 0);
  ASSERT_NE(resource.title(), nullptr);
  EXPECT_EQ(ToUtf8(resource.GetTitleText()), "Sample Resource");
  EXPECT_EQ(ToUtf8(resource.GetSortTitleText()), "Sample, the");
  EXPECT_EQ(ToUtf8(resource.GetResourceIDText()), "VM:SAMPLE");
  EXPECT_EQ(ToUtf8(resource.path()), ToUtf8(path));
  EXPECT_EQ(ToUtf8(resource.title()->GetStoredResourceId()), "VM:SAMPLE");
  // Without a search-index version the title answers through the navigator.
  EXPECT_EQ(resource.searchIndexVersion(), 0);
  EXPECT_NE(resource.referenceNavigator(), nullptr);
  EXPECT_NE(resource.dataTypeNames(), nullptr);
}

// A version in the manifest is taken over as it is, and then neither the navigator nor the data
// type names are created. This is the counterpart of the minimal resource above, which has no
// version and gets both.
TEST_F(KardoResourceTest, ManifestVersionSkipsTheNavigator) {
  MinimalResourceSpec spec;
  spec.searchIndexVersion = std::make_optional<std::string>("3");
  CKardoResource resource;
  resource.SetParent(&driver_);
  ASSERT_EQ(resource.OpenByPath(write(spec).c_str()), 0);
  EXPECT_EQ(resource.searchIndexVersion(), 3);
  EXPECT_EQ(resource.referenceNavigator(), nullptr);
  EXPECT_EQ(resource.dataTypeNames(), nullptr);
}

// The files that exist here hold the same content that opens under the name sample.qelres, so
// their names alone cause the refusal. The mixed case in "loose.VsF" and "addinhelp.QELHVR" shows
// that the names are matched without regard to case. A refusal is a return of 1, not an exception.
TEST_F(KardoResourceTest, Refusals) {
  const MinimalResourceSpec good;
  const struct {
    const char* what;
    unicode::ustring path;
  } cases[] = {
      {"loose file, existing", write(good, "loose.VsF")},
      {"loose file, absent", ToWide((home_.root() / "absent.vsf").string())},
      {"absent container", ToWide((home_.root() / "absent.qelres").string())},
      {"help resource", write(good, "help/addinhelp.QELHVR")},
      {"other help resource", write(good, "vzktHelp.qelhvr")},
  };
  for (const auto& c : cases) {
    CKardoResource resource;
    resource.SetParent(&driver_);
    EXPECT_EQ(resource.OpenByPath(c.path.c_str()), 1) << c.what;
    EXPECT_EQ(resource.dataTypeNames(), nullptr) << c.what;
  }
  // A bare help name without separators is its own file name.
  CKardoResource bare;
  bare.SetParent(&driver_);
  const std::filesystem::path previous = std::filesystem::current_path();
  // The relative name must resolve to the help file that the table above wrote into the home
  // folder, otherwise the refusal could come from a missing file.
  std::filesystem::current_path(home_.root());
  EXPECT_EQ(bare.OpenByPath(u"vzktHelp.qelhvr"), 1);
  // The working directory belongs to the whole process, so it is put back for later tests. The
  // check before it is an EXPECT because an ASSERT would return early and skip this line.
  std::filesystem::current_path(previous);
}

// Content that is no title file leaves the title to its book index: with a
// reference map the title opens on the index alone, without one it does not
// open and neither does the resource. The reference data are process-wide,
// so each half sets them itself.
TEST_F(KardoResourceTest, TitleThatDoesNotOpen) {
  MinimalResourceSpec broken;
  broken.brokenTitle = true;
  const unicode::ustring path = write(broken, "broken.qelres");
  {
    TempHome empty;
    // Loading from an empty folder has to fail, which leaves the process without a reference map
    // for the first half. If it succeeded, the refusal below would prove nothing.
    ASSERT_FALSE(refs::LoadBibleReferenceData(empty.root()));
  }
  CKardoResource without;
  without.SetParent(&driver_);
  EXPECT_EQ(without.OpenByPath(path.c_str()), 1);
  EXPECT_EQ(without.dataTypeNames(), nullptr);

  // The second half opens the very same file; the reference data loaded here is the only thing
  // that changed.
  ASSERT_TRUE(refs::LoadBibleReferenceData());
  CKardoResource indexOnly;
  indexOnly.SetParent(&driver_);
  ASSERT_EQ(indexOnly.OpenByPath(path.c_str()), 0);
  ASSERT_NE(indexOnly.title(), nullptr);
  // The null format list shows that the title opened without its content being read, so the
  // success above rests on the book index.
  EXPECT_EQ(static_cast<const CTitle*>(indexOnly.title())->GetFormatList(), nullptr) << "no tables were read";
}

TEST_F(KardoResourceTest, NonAsciiFoldersOpen) {
  CKardoResource resource;
  resource.SetParent(&driver_);
  EXPECT_EQ(resource.OpenByPath(write(MinimalResourceSpec(), "Écritures/Ψαλμοί.qelres").c_str()), 0);
}

// The title option adds a verse entry only where a navigation-types list exists and has none yet.
// An existing entry is not doubled, so rows one and two both end at 1. With the option off nothing
// is added, and a missing list is not created.
TEST_F(KardoResourceTest, VerseNavigationTypeAddedOnce) {
  const struct {
    const char* what;
    std::uint32_t options;
    bool types;
    bool verse;
    int expected;  // -1: no such element
  } cases[] = {
      {"option and empty list", CKardoResource::kVerseNavigationOption, true, false, 1},
      {"already there", CKardoResource::kVerseNavigationOption, true, true, 1},
      {"option off", 0, true, false, 0},
      {"no navigation-types", CKardoResource::kVerseNavigationOption, false, false, 0},
  };
  for (const auto& c : cases) {
    MinimalResourceSpec spec;
    spec.titleOptions = c.options;
    spec.navigationTypes = c.types;
    spec.verseNavigationType = c.verse;
    CKardoResource resource;
    resource.SetParent(&driver_);
    ASSERT_EQ(resource.OpenByPath(write(spec).c_str()), 0) << c.what;
    EXPECT_EQ(CountVerseTypes(resource), c.expected) << c.what;
    // A count of 0 does not tell an empty list from an absent one, so this looks for the element
    // itself.
    if (!c.types) {
      EXPECT_TRUE(resource.metadataElement()
                      .FindChildElement(reinterpret_cast<const XmlDom::XChar*>("navigation-types"))
                      .IsNull())
          << c.what;
    }
  }
}

}  // namespace

namespace {

// The search index as a stock index: a manifest version keeps the stock
// answers; without one the title's answers stay when the title asks for them
// (option 0x0002, or book index entries) and the resource moves to version 1
// otherwise.
TEST_F(KardoResourceTest, StockIndexAndTheVersion) {
  // The navigator reads the book index through the process-wide reference
  // data, which another test may have left unloaded.
  ASSERT_TRUE(refs::LoadBibleReferenceData());
  // Every row has a stock index, so the outcome depends on the other three inputs. With no
  // version, three articles keep version 0 and the navigator; with no articles and no option the
  // resource moves to version 1 and has no navigator. The option alone is enough to keep the
  // navigator even with no articles.
  const struct {
    const char* what;
    std::optional<std::string> version;
    std::uint32_t options;
    int articles;
    std::int32_t expectedVersion;
    bool navigator;
  } cases[] = {
      {"version 3", "3", 0, 3, 3, false},
      {"no version, book index entries", std::nullopt, 0, 3, 0, true},
      {"no version, title option", std::nullopt, CKardoResource::kStockNavigationOption, 0, 0, true},
      {"no version, neither", std::nullopt, 0, 0, 1, false},
  };
  for (const auto& c : cases) {
    MinimalResourceSpec spec;
    spec.stockIndex = true;
    spec.searchIndexVersion = c.version;
    spec.titleOptions = c.options;
    spec.articles = c.articles;
    CKardoResource resource;
    resource.SetParent(&driver_);
    // Each turn overwrites the same sample file; the previous resource is already destroyed by
    // then, because it is local to the loop body.
    ASSERT_EQ(resource.OpenByPath(write(spec).c_str()), 0) << c.what;
    EXPECT_EQ(resource.stockIndexes().GetIndexCount(), 1u) << c.what;
    EXPECT_EQ(resource.searchIndexVersion(), c.expectedVersion) << c.what;
    EXPECT_EQ(resource.referenceNavigator() != nullptr, c.navigator) << c.what;
    // The data type names are present exactly when the navigator is.
    EXPECT_EQ(resource.dataTypeNames() != nullptr, c.navigator) << c.what;
  }
}

// Without a stock index the driver's caches folder is made; a resource
// opened for searching does not ask for it, and a failing driver is thrown.
TEST_F(KardoResourceTest, CachesFolderFromTheDriver) {
  const unicode::ustring path = write(MinimalResourceSpec());
  const std::filesystem::path caches = home_.root() / "caches" / "resources";
  {
    CKardoResource searching;
    searching.setFlags(CKardoResource::kOptimizedForSearching);
    EXPECT_EQ(searching.OpenByPath(path.c_str()), 0) << "no parent asked";
    EXPECT_FALSE(std::filesystem::exists(caches));
  }
  {
    CKardoResource resource;
    resource.SetParent(&driver_);
    EXPECT_EQ(resource.OpenByPath(path.c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_directory(caches));
  }
  {
    CKardoResource orphan;
    // The same open without the searching flag needs the parent and throws a numeric code when
    // there is none. A driver that is present but fails gives a message string instead, as checked
    // below.
    EXPECT_THROW(orphan.OpenByPath(path.c_str()), long) << "no parent";
  }
  driver_.failing = true;
  CKardoResource resource;
  resource.SetParent(&driver_);
  try {
    resource.OpenByPath(path.c_str());
    ADD_FAILURE() << "a failing driver must throw";
  } catch (const char* message) {
    EXPECT_STREQ(message, "Please review the log file.");
  }
  driver_.failing = false;
}

// A stock index without "navindex" writes the trace entry, only with the
// debug switch on.
TEST_F(KardoResourceTest, NavigationIndexTraceEntry) {
  MinimalResourceSpec spec;
  spec.stockIndex = true;
  spec.navigationIndex = false;
  const unicode::ustring path = write(spec);
  // The path is part of the expected text, so trace lines about other resources cannot match.
  const std::string entry = "Resource [" + ToUtf8(path) + "] does not have a navigation index";
  loglib::Logger& logger = loglib::Logger::instance();
  // The logger is shared by the whole process, so its switch is remembered here and restored after
  // the loop.
  const bool before = logger.traceOn();
  for (const bool on : {false, true}) {
    logger.setTraceOn(on);
    CKardoResource resource;
    resource.SetParent(&driver_);
    testing::internal::CaptureStdout();
    // The result is kept and checked only after the capture has ended. An ASSERT between the two
    // capture calls could return early and leave standard output redirected.
    const int opened = resource.OpenByPath(path.c_str());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(opened, 0);
    // Comparing with the switch covers both directions: the entry must be absent when tracing is
    // off and present when it is on.
    EXPECT_EQ(out.find(entry) != std::string::npos, on) << out;
  }
  logger.setTraceOn(before);
}

}  // namespace

namespace {

template <class Interface>
void* AskFor(CKardoResource& resource, HRESULT expected) {
  // Starts as a non-null marker, so a refused query passes the null comparisons only if
  // QueryInterface itself clears the pointer.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(resource.QueryInterface(InterfaceIdOf<Interface>, &out), expected) << InterfaceIdOf<Interface>;
  return out;
}

// What the object answers through QueryInterface, each as its own
// interface; the rest is reached through the class.
TEST(KardoResourceObject, AnswersItsInterfaces) {
  CKardoResource resource;
  EXPECT_EQ(AskFor<IUnknown>(resource, S_OK), static_cast<IUnknown*>(&resource));
  EXPECT_EQ(AskFor<IQelHasMetadata>(resource, S_OK), static_cast<IQelHasMetadata*>(&resource));
  EXPECT_EQ(AskFor<IQelResource>(resource, S_OK), static_cast<IQelResource*>(&resource));
  EXPECT_EQ(AskFor<IQelResourcePositionInfo>(resource, S_OK), static_cast<IQelResourcePositionInfo*>(&resource));
  EXPECT_EQ(AskFor<IQelResourcePositionCompare>(resource, S_OK),
            static_cast<IQelResourcePositionCompare*>(&resource));
  EXPECT_EQ(AskFor<IQelResourceReferenceInfo>(resource, S_OK), static_cast<IQelResourceReferenceInfo*>(&resource));
  EXPECT_EQ(AskFor<IQelResourceReferenceExplore>(resource, S_OK),
            static_cast<IQelResourceReferenceExplore*>(&resource));
  EXPECT_EQ(AskFor<IQelResourceReferenceConvert>(resource, S_OK),
            static_cast<IQelResourceReferenceConvert*>(&resource));
  EXPECT_EQ(AskFor<IQelServiceProviderConsumer>(resource, S_OK),
            static_cast<IQelServiceProviderConsumer*>(&resource));
  EXPECT_EQ(AskFor<IQelCycleChild>(resource, S_OK), static_cast<IQelCycleChild*>(&resource));
  // Reached through the class only.
  EXPECT_EQ(AskFor<IQelResourceContents>(resource, E_NOINTERFACE), nullptr);
  EXPECT_EQ(AskFor<IQelHasParent>(resource, E_NOINTERFACE), nullptr);
  EXPECT_EQ(AskFor<IQelResourceTextRangeText>(resource, E_NOINTERFACE), nullptr);
  EXPECT_EQ(AskFor<IQelResourceSettingsCallbackConsumer>(resource, E_NOINTERFACE), nullptr);
  EXPECT_EQ(AskFor<IQelResourceCitationRendererCallbackConsumer>(resource, E_NOINTERFACE), nullptr);
  EXPECT_EQ(resource.QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

// One agent per resource, handed out on every request; it hands out the
// resource itself and makes the given object its parent.
TEST(KardoResourceObject, OneAgent) {
  // Held by pointer so that the resource can be destroyed in the middle of the test while the
  // agent is still alive.
  auto resource = std::make_unique<CKardoResource>();
  void* first = nullptr;
  void* second = nullptr;
  ASSERT_EQ(resource->GetAgent(IID_IQelCycleChildAgent, &first), S_OK);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(resource->GetAgent(IID_IQelCycleChildAgent, &second), S_OK);
  EXPECT_EQ(second, first) << "the same agent again";
  void* unknown = nullptr;
  EXPECT_EQ(resource->GetAgent("", &unknown), S_OK) << "an empty id is IUnknown";
  // From here the test owns the agent and deletes it at the end; the resource does not do so when
  // it is destroyed.
  std::unique_ptr<IQelCycleChildAgent> agent(static_cast<IQelCycleChildAgent*>(first));
  EXPECT_EQ(unknown, static_cast<IUnknown*>(agent.get()));
  EXPECT_EQ(resource->GetAgent(IID_IQelCycleChildAgent, nullptr), E_POINTER);

  void* other = nullptr;
  // The agent stands beside the resource and does not pass itself off as the child.
  EXPECT_EQ(agent->QueryInterface(IID_IQelCycleChild, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);

  vestamar::test::StandInDriver driver("/nowhere");
  // The ids include IQelResourceContents, which the resource refuses through QueryInterface.
  // GetChild still succeeds and returns the same IUnknown pointer each time, so callers must not
  // treat the result as the interface they named.
  for (InterfaceId iid : {IID_IUnknown, IID_IQelResource, IID_IQelResourceContents}) {
    void* child = nullptr;
    EXPECT_EQ(agent->GetChild(&driver, iid, &child), S_OK) << iid;
    EXPECT_EQ(child, static_cast<IUnknown*>(resource.get())) << "the id is not used";
    void* parent = nullptr;
    // Nothing here calls SetParent; the parent read back is the driver that was passed to
    // GetChild.
    EXPECT_EQ(resource->GetParent(IID_IQelResourceDriver, &parent), S_OK) << iid;
    EXPECT_EQ(parent, static_cast<IQelResourceDriver*>(&driver)) << iid;
  }
  EXPECT_EQ(agent->GetChild(&driver, IID_IUnknown, nullptr), E_POINTER);
  void* child = nullptr;
  // The resource goes first; the agent outlives it without it.
  resource.reset();
  // With the resource destroyed, the agent must report an error and leave the output null instead
  // of handing out a dangling pointer.
  EXPECT_EQ(agent->GetChild(&driver, IID_IUnknown, &child), E_UNEXPECTED);
  EXPECT_EQ(child, nullptr);
}

}  // namespace
