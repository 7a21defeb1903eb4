/*
 * Tests how the resource driver turns an ID or a path into an open resource. The tests of opening
 * fill the fake librarian's map with files written under a temporary home, call the driver and
 * check the answer, the cache, the count of kept resources and the log on standard output. An open
 * by ID looks in the cache first; otherwise it takes the librarian's locations, orders them and
 * tries one after another until a file opens. Opening at a location also puts the result in the
 * cache, while opening at a path does not.
 */
#include "resource/driver/kardo_resource_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "core/com/wide_str.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/resource_settings.h"
#include "core/interfaces/resource_text_range.h"
#include "core/interfaces/utility.h"
#include "core/unicode/utf8.h"
#include "driver_fakes.h"
#include "files/io/exceptions.h"
#include "resource/driver/location_order.h"
#include "resource/kardo/kardo_resource.h"
#include "search/resource_search/kardo_resource_search_thread.h"
#include "support/files.h"
#include "support/minimal_resource_writer.h"
#include "support/temp_home.h"

namespace vestamar::test {
namespace {

// The fixture's description of a resource file.
using ResourceShape = decltype(kjvShapedResource());

using KardoRes::CKardoResource;
using KardoRes::CKardoResourceDriver;

std::string DriverNarrow(const unicode::ustring& text) {
  return UnicodeRangeToUTF8(text.c_str(), text.c_str() + text.size());
}

class ResourceDriverTest : public ::testing::Test {
 protected:
  // The driver reaches the librarian through its parent, so this has to come before the first
  // Open.
  void SetUp() override { driver_.SetParent(librarian_.unknown()); }

  // A minimal resource file of the ID, its path.
  std::u16string write(const std::string& name, const std::string& id) {
    ResourceShape shape;
    // The ID goes into the file itself, and an opened resource reports the ID found there, so a
    // test uses the same one as key in the librarian's map.
    shape.guid = id;
    const std::filesystem::path path = home_.root() / "resources" / name;
    std::filesystem::create_directories(path.parent_path());
    writeFile(path.string(), minimalResource(shape).build());
    return unicode::Utf16(path.string());
  }

  // A container whose manifest names entries it does not hold: opening it
  // throws.
  std::u16string writeBroken(const std::string& name) {
    const std::filesystem::path path = home_.root() / "resources" / name;
    std::filesystem::create_directories(path.parent_path());
    ResourceShape shape;
    // This kind of file fails with an exception, unlike a missing one, and the driver treats the
    // two differently: OpenAtLocation answers E_FAIL here and S_FALSE there.
    writeFile(path.string(), minimalResource(shape).withoutEntries().build());
    return unicode::Utf16(path.string());
  }

  // A resource path the system refuses to read for any user, root
  // included: a link to a device, which has no bytes to map.
  std::u16string unreadable(const std::string& name) {
    const std::filesystem::path path = home_.root() / "resources" / name;
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::create_symlink("/dev/null", path);
    return unicode::Utf16(path.string());
  }

  std::u16string missing(const std::string& name) { return unicode::Utf16((home_.root() / "absent" / name).string()); }

  CKardoResource* open(const char16_t* id, HRESULT expected = S_OK) {
    // out starts non-null, so a failed open has to set it to null itself. Null passes through both
    // casts, so the helper returns null for a failure.
    void* out = &driver_;
    EXPECT_EQ(driver_.Open(id, nullptr, IID_IUnknown, &out), expected);
    if (expected != S_OK) {
      EXPECT_EQ(out, nullptr);
    }
    return dynamic_cast<CKardoResource*>(static_cast<IUnknown*>(out));
  }

  std::string captureOpen(const char16_t* id, HRESULT expected) {
    testing::internal::CaptureStdout();
    open(id, expected);
    return testing::internal::GetCapturedStdout();
  }

  TempHome home_;
  // Declared before driver_, so the driver is destroyed first, while its parent is still there.
  DriverFakeLibrarian librarian_;
  CKardoResourceDriver driver_;
};

TEST(LocationOrder, UsableFirstThenValueThenFirstWord) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> values;
    std::vector<SystemCacheLocationState> states;
    std::vector<std::uint32_t> expected;
  };
  // Traced for the first case: location 0 has second word 0 and goes last in spite of the smallest
  // value. Locations 1 and 2 share value 5, so first words 3 and 9 decide: 1, 2, 0. In the
  // unsigned case, 0x80000000 read as signed would be negative and come before 1; unsigned it
  // comes after, giving 1, 0.
  const Case cases[] = {
      {"pairs (7,0) (3,1) (9,1), values 0 5 5", {0, 5, 5}, {{{7, 0}}, {{3, 1}}, {{9, 1}}}, {1, 2, 0}},
      {"smaller value first among usable", {9, -2, 4}, {{{1, 1}}, {{1, 1}}, {{1, 1}}}, {1, 2, 0}},
      {"first word unsigned", {0, 0}, {{{0x80000000u, 1}}, {{1, 1}}}, {1, 0}},
      {"none", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KardoRes::OrderLocations(c.values, c.states), c.expected);
  }
}

TEST_F(ResourceDriverTest, AnIdOpensOnceAndIsHandedOutAgainFromTheCache) {
  librarian_.locations[u"VM:A"] = {{write("a.qelres", "VM:A"), 0, 1, 1}};
  CKardoResource* first = open(u"VM:A");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(librarian_.resourceRequests, 1);
  EXPECT_EQ(open(u"VM:A"), first);
  EXPECT_EQ(librarian_.resourceRequests, 1) << "the second open does not ask the librarian";
  EXPECT_EQ(librarian_.locationsAlive, 0) << "the locations object is deleted";

  // The resource is ready: parented to the driver and attached to it.
  EXPECT_EQ(first->driver(), &driver_);
  void* parent = nullptr;
  EXPECT_EQ(first->GetParent(IID_IQelResourceDriver, &parent), S_OK);
  EXPECT_EQ(parent, static_cast<IQelResourceDriver*>(&driver_));
  EXPECT_EQ(driver_.LastCreatedResource(), first);
}

TEST_F(ResourceDriverTest, IdsDifferingInCaseAreDifferentResources) {
  librarian_.locations[u"VM:A"] = {{write("upper.qelres", "VM:A"), 0, 1, 1}};
  librarian_.locations[u"vm:a"] = {{write("lower.qelres", "vm:a"), 0, 1, 1}};
  CKardoResource* upper = open(u"VM:A");
  CKardoResource* lower = open(u"vm:a");
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, nullptr);
  EXPECT_NE(upper, lower);
  EXPECT_EQ(DriverNarrow(lower->GetResourceIDText()), "vm:a");
}

TEST_F(ResourceDriverTest, LocationsAreTriedUsableFirstThenByValue) {
  // (7, 0) value 0 would open, but (3, 1) and (9, 1) come first; (3, 1)
  // names no file, so (9, 1) opens.
  const std::u16string last = write("last.qelres", "VM:A");
  const std::u16string middle = write("middle.qelres", "VM:A");
  // Each entry is path, value, then the two state words. The file that must lose is complete and
  // has the smallest value, so only its second word 0 keeps it from opening first.
  librarian_.locations[u"VM:A"] = {{last, 0, 7, 0}, {missing("first.qelres"), 5, 3, 1}, {middle, 5, 9, 1}};
  CKardoResource* resource = open(u"VM:A");
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(std::u16string(resource->path().c_str()), middle);
  EXPECT_EQ(driver_.ResourceCount(), 1u) << "the object of the missing file was deleted";
}

TEST_F(ResourceDriverTest, NothingToOpenIsLoggedAndAnswersOne) {
  // Four ways to find nothing: paths that are empty or unset, an ID with an empty list, a file
  // that is missing, and VM:UNKNOWN, which has no entry in the map, so the librarian's count for
  // it is 0.
  librarian_.locations[u"VM:EMPTY"] = {{std::u16string(), 0, 1, 1}, {std::nullopt, 0, 1, 1}};
  librarian_.locations[u"VM:NONE"] = {};
  librarian_.locations[u"VM:GONE"] = {{missing("gone.qelres"), 0, 1, 1}};
  for (const char16_t* id : {u"VM:EMPTY", u"VM:NONE", u"VM:GONE", u"VM:UNKNOWN"}) {
    const std::string id8 = DriverNarrow(id);
    SCOPED_TRACE(id8);
    const std::string log = captureOpen(id, S_FALSE);
    EXPECT_NE(log.find("ResourceFactory: Could not open resource " + id8), std::string::npos) << log;
  }
  EXPECT_EQ(driver_.ResourceCount(), 0u);
  EXPECT_EQ(driver_.LastCreatedResource(), nullptr);
  EXPECT_EQ(librarian_.locationsAlive, 0);
}

TEST_F(ResourceDriverTest, ALocationThatThrowsIsLoggedAndTheNextTried) {
  const std::u16string good = write("good.qelres", "VM:A");
  librarian_.locations[u"VM:A"] = {{writeBroken("broken.qelres"), 0, 1, 1}, {good, 1, 1, 1}};
  testing::internal::CaptureStdout();
  CKardoResource* resource = open(u"VM:A");
  // The capture is ended before the ASSERT, because a failed ASSERT leaves the test and gtest
  // allows one capture at a time.
  const std::string log = testing::internal::GetCapturedStdout();
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(std::u16string(resource->path().c_str()), good);
  EXPECT_NE(log.find("broken.qelres"), std::string::npos) << log;
  EXPECT_EQ(driver_.ResourceCount(), 1u);
}

// When no location opened, the first location the system refused reaches
// the caller as the system's error; a good location after it still opens,
// and any other failure is only logged.
TEST_F(ResourceDriverTest, ASystemErrorReachesTheCallerWhenNoLocationOpened) {
  enum Kind { kUnreadable, kGood, kBroken };
  const struct {
    const char* name;
    std::vector<Kind> locations;
    bool throws;
  } cases[] = {
      {"refused", {kUnreadable}, true},
      {"refused then good", {kUnreadable, kGood}, false},
      {"another failure", {kBroken}, false},
      {"another failure then refused", {kBroken, kUnreadable}, true},
  };
  // Counts files over all cases, so no name repeats. It also makes the IDs distinct: made is 0, 1,
  // 3 and 4 when the cases begin. A repeated ID could be answered from the cache of an earlier
  // case.
  int made = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string id = u"VM:CASE" + unicode::Utf16(std::to_string(made));
    std::vector<std::string> names;
    librarian_.locations[id] = {};
    for (const Kind kind : c.locations) {
      const std::string name = "case" + std::to_string(made++) + ".qelres";
      names.push_back(name);
      const std::u16string path = kind == kUnreadable ? unreadable(name)
                                  : kind == kGood     ? write(name, DriverNarrow(id.c_str()))
                                                      : writeBroken(name);
      // The list length so far serves as the value, 0 and then 1. With equal state words the
      // driver then tries the locations in the order listed.
      const auto order = static_cast<std::int32_t>(librarian_.locations[id].size());
      librarian_.locations[id].push_back({path, order, 1, 1});
    }
    testing::internal::CaptureStdout();
    void* out = &driver_;
    bool thrown = false;
    HRESULT answer = E_UNEXPECTED;
    try {
      answer = driver_.Open(id.c_str(), nullptr, IID_IUnknown, &out);
    } catch (const io::SystemError& error) {
      thrown = true;
      const auto* file = dynamic_cast<const io::FileSysError*>(&error);
      ASSERT_NE(file, nullptr);
      // The exception must name the refused file. That is file 0 in "refused" and file 1 in
      // "another failure then refused", where the broken file comes first but its failure is not
      // passed on.
      EXPECT_NE(file->path().find(names[c.locations[0] == kUnreadable ? 0 : 1]), std::string::npos) << file->path();
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(thrown, c.throws);
    if (!c.throws) {
      // "refused then good" ends in S_OK and so drops the earlier error; "another failure" ends in
      // S_FALSE, with the log as the only trace of the cause.
      EXPECT_EQ(answer, c.locations.back() == kGood ? S_OK : S_FALSE);
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (c.locations[i] == kGood) continue;
      // Each failed location is logged once, the refused one too.
      const std::size_t first = log.find(names[i]);
      EXPECT_NE(first, std::string::npos) << log;
      EXPECT_EQ(log.find(names[i], first + 1), std::string::npos) << log;
    }
  }
}

TEST_F(ResourceDriverTest, FailuresOfTheLocationsAndANullOutPointerAreThrown) {
  librarian_.locations[u"VM:A"] = {{write("a.qelres", "VM:A"), 0, 1, 1}};
  librarian_.failTexts = true;
  void* out = nullptr;
  // The driver throws the HRESULT as a long. Handlers do not convert between number types, so
  // catching int here would miss it.
  try {
    driver_.Open(u"VM:A", nullptr, IID_IUnknown, &out);
    ADD_FAILURE() << "no exception";
  } catch (long code) {
    EXPECT_EQ(static_cast<HRESULT>(code), E_FAIL);
  }
  // The exception passes through the driver while a locations object exists, so this shows that it
  // is deleted on that path as well.
  EXPECT_EQ(librarian_.locationsAlive, 0);
  try {
    // failTexts is still set, so E_POINTER instead of E_FAIL shows that the out pointer is checked
    // before the texts are read.
    driver_.Open(u"VM:A", nullptr, IID_IUnknown, nullptr);
    ADD_FAILURE() << "no exception";
  } catch (long code) {
    EXPECT_EQ(static_cast<HRESULT>(code), E_POINTER);
  }
}

TEST_F(ResourceDriverTest, ARequestedInterfaceTheResourceLacksIsThrownAfterCaching) {
  librarian_.locations[u"VM:A"] = {{write("a.qelres", "VM:A"), 0, 1, 1}};
  void* out = nullptr;
  try {
    // The resource opens, and only the query for the interface fails. It stays cached, so the open
    // by ID below, with an interface it has, succeeds.
    driver_.Open(u"VM:A", nullptr, IID_IQelResourceContents, &out);
    ADD_FAILURE() << "no exception";
  } catch (long code) {
    EXPECT_EQ(static_cast<HRESULT>(code), E_NOINTERFACE);
  }
  EXPECT_NE(driver_.CachedAgent(u"VM:A"), nullptr);
  EXPECT_EQ(driver_.OpenResourceByID(u"VM:A", IID_IQelResource, &out), S_OK);
  EXPECT_NE(out, nullptr);
}

TEST_F(ResourceDriverTest, CloseResourceByIdClosesAndForgetsOnlyThatId) {
  librarian_.locations[u"VM:A"] = {{write("a.qelres", "VM:A"), 0, 1, 1}};
  librarian_.locations[u"VM:B"] = {{write("b.qelres", "VM:B"), 0, 1, 1}};
  CKardoResource* a = open(u"VM:A");
  CKardoResource* b = open(u"VM:B");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(driver_.LastCreatedResource(), b);

  // S_FALSE is the answer for an unknown ID and for a cached one alike, so the effect has to be
  // read from the cache instead.
  EXPECT_EQ(driver_.CloseResourceByID(u"VM:UNKNOWN"), S_FALSE);
  EXPECT_EQ(open(u"VM:B"), b) << "an uncached ID leaves the last resource open";

  EXPECT_EQ(driver_.CloseResourceByID(u"VM:A"), S_FALSE);
  EXPECT_EQ(driver_.CachedAgent(u"VM:A"), nullptr);
  EXPECT_EQ(open(u"VM:B"), b);
  // One further request after the close proves that VM:A was opened anew, as a cached answer would
  // leave the counter alone.
  const int asked = librarian_.resourceRequests;
  CKardoResource* again = open(u"VM:A");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, a);
  EXPECT_EQ(librarian_.resourceRequests, asked + 1);
}

TEST_F(ResourceDriverTest, OpenAtLocationTakesOverTheCacheEntryOfItsId) {
  const std::u16string path = write("a.qelres", "VM:A");
  librarian_.locations[u"VM:A"] = {{path, 0, 1, 1}};
  CKardoResource* cached = open(u"VM:A");
  ASSERT_NE(cached, nullptr);

  void* out = nullptr;
  // A new object is made although VM:A is already cached, and the ID then leads to the new one.
  // The earlier one is not dropped: the final count of 2 is these two, without the two failed
  // opens.
  ASSERT_EQ(driver_.OpenAtLocation(path.c_str(), nullptr, nullptr, IID_IUnknown, &out), S_OK);
  auto* further = dynamic_cast<CKardoResource*>(static_cast<IUnknown*>(out));
  ASSERT_NE(further, nullptr);
  EXPECT_NE(further, cached);
  EXPECT_EQ(further->driver(), &driver_);
  EXPECT_EQ(open(u"VM:A"), further);

  EXPECT_EQ(driver_.OpenAtLocation(missing("x.qelres").c_str(), nullptr, nullptr, IID_IUnknown, &out), S_FALSE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(driver_.OpenAtLocation(writeBroken("broken.qelres").c_str(), nullptr, nullptr, IID_IUnknown, &out),
            E_FAIL);
  EXPECT_EQ(driver_.ResourceCount(), 2u);
}

TEST_F(ResourceDriverTest, OpenResourceAtPathKeepsOnlyWhatOpened) {
  void* out = &driver_;
  EXPECT_EQ(driver_.OpenResourceAtPath(missing("x.qelres").c_str(), nullptr, nullptr, IID_IUnknown, &out), S_FALSE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(driver_.ResourceCount(), 0u);
  const std::u16string path = write("a.qelres", "VM:A");
  ASSERT_EQ(driver_.OpenResourceAtPath(path.c_str(), nullptr, nullptr, IID_IQelCycleChild, &out), S_OK);
  EXPECT_NE(out, nullptr);
  EXPECT_EQ(driver_.ResourceCount(), 1u);
  EXPECT_EQ(driver_.CachedAgent(u"VM:A"), nullptr) << "opening at a path does not cache";
}

TEST_F(ResourceDriverTest, DriverQuestions) {
  const char* id = nullptr;
  ASSERT_EQ(driver_.GetDriverID(&id), S_OK);
  EXPECT_STREQ(id, "KardoRes.KardoResourceDriver");

  void* out = &driver_;
  EXPECT_EQ(driver_.QueryAttachedObject(IID_IUnknown, &out), E_FAIL);
  EXPECT_EQ(out, nullptr);

  const char16_t* folder = nullptr;
  const char16_t* again = nullptr;
  ASSERT_EQ(driver_.GetCachesFolder(&folder), S_OK);
  ASSERT_EQ(driver_.GetCachesFolder(&again), S_OK);
  // Equal pointers, not just equal text: the driver keeps the string, so callers must not free it.
  EXPECT_EQ(folder, again) << "one text, kept";
  EXPECT_EQ(DriverNarrow(folder), (home_.cacheHome() / "vestamar").string());
}

TEST_F(ResourceDriverTest, QueryInterfaceAnswersTheFactoryBesideTheListedInterfaces) {
  const InterfaceId answered[] = {IID_IUnknown, IID_IQelResourceDriver, IID_IQelResourceFactory,
                                  IID_IQelResourceCitationRendererCallbackConsumer, IID_IQelCycleChild};
  for (InterfaceId iid : answered) {
    SCOPED_TRACE(iid);
    void* out = nullptr;
    EXPECT_EQ(driver_.QueryInterface(iid, &out), S_OK);
    EXPECT_NE(out, nullptr);
  }
  // The first two are refused although the driver has SetParent and SetServiceProvider: those are
  // reached through the class, not by a query.
  for (InterfaceId iid : {IID_IQelHasParent, IID_IQelServiceProviderConsumer, IID_IQelResource}) {
    SCOPED_TRACE(iid);
    void* out = &driver_;
    EXPECT_EQ(driver_.QueryInterface(iid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
  }
}

TEST_F(ResourceDriverTest, TheDataTypeManagerIsReachedThroughTheServiceProvider) {
  int untouched = 0;
  void* out = &untouched;
  EXPECT_EQ(driver_.QueryDataTypeManager(IID_IQelDataTypeManager, &out), S_FALSE);
  EXPECT_EQ(out, &untouched) << "without a provider the out pointer is left alone";

  DriverFakeServices services;
  driver_.SetServiceProvider(&services);
  EXPECT_EQ(driver_.QueryDataTypeManager(IID_IQelDataTypeManager, &out), S_OK);
  EXPECT_EQ(out, &services.marker);
  EXPECT_EQ(services.lastIid, IID_IQelDataTypeManager);
}

TEST_F(ResourceDriverTest, ACitationCallbackMustAnswerItsInterface) {
  EXPECT_EQ(driver_.SetCitationRendererCallback(nullptr), E_FAIL);
  DriverFakeServices notACallback;
  EXPECT_EQ(driver_.SetCitationRendererCallback(&notACallback), E_FAIL);
  EXPECT_EQ(driver_.GetCitationRendererCallback(), nullptr);
}

// A settings callback that answers every setting, and counts the questions.
class DriverFakeSettings final : public Component<DriverFakeSettings, IQelResourceSettingsCallback> {
 public:
  HRESULT GetSetting(const char16_t* name, char16_t** value) override {
    ++asked;
    lastName = name;
    *value = WideStrDup(u"fr");
    return S_OK;
  }
  int asked = 0;
  std::u16string lastName;
};

TEST_F(ResourceDriverTest, TheDriverHasNoLanguageOfItsOwn) {
  EXPECT_EQ(driver_.GetLanguage(), nullptr);
  DriverFakeSettings settings;
  EXPECT_EQ(driver_.SetSettingsCallback(&settings), S_OK);
  EXPECT_EQ(driver_.GetLanguage(), nullptr) << "the driver keeps no callback to ask";
  EXPECT_EQ(settings.asked, 0);
}

TEST_F(ResourceDriverTest, TheAgentIsHandedOutOnEveryRequest) {
  // A driver of its own, because the test destroys it before its end to see how the agent, which
  // lives longer, reacts.
  auto driver = std::make_unique<CKardoResourceDriver>();
  void* first = nullptr;
  void* second = nullptr;
  ASSERT_EQ(driver->GetAgent(IID_IQelCycleChildAgent, &first), S_OK);
  ASSERT_EQ(driver->GetAgent(IID_IQelCycleChildAgent, &second), S_OK);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second) << "one agent";
  // One keeper owns it, however often it was asked for.
  std::unique_ptr<IQelCycleChildAgent> agent(static_cast<IQelCycleChildAgent*>(first));

  void* child = nullptr;
  // Handing out the child also sets its parent to the object passed in, so the order matters:
  // GetParent below relies on it.
  ASSERT_EQ(agent->GetChild(librarian_.unknown(), IID_IUnknown, &child), S_OK);
  EXPECT_EQ(child, static_cast<IUnknown*>(driver.get()));
  void* parent = nullptr;
  driver->GetParent(IID_IUnknown, &parent);
  EXPECT_EQ(parent, librarian_.unknown()) << "the agent gives the driver its parent";

  driver.reset();
  // The agent notices that its driver is gone and answers with an error. It has its own keeper, so
  // deleting the driver must not delete it.
  EXPECT_EQ(agent->GetChild(nullptr, IID_IUnknown, &child), E_UNEXPECTED) << "the driver is gone";
}

TEST_F(ResourceDriverTest, EachSearchThreadIsANewObject) {
  const std::unique_ptr<IUnknown> first = driver_.CreateSearchThread();
  const std::unique_ptr<IUnknown> second = driver_.CreateSearchThread();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first.get(), second.get());
  for (IUnknown* thread : {first.get(), second.get()}) {
    auto* worker = dynamic_cast<KardoRes::CKardoResourceSearchThread*>(thread);
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->GetDriverLink(), &driver_);
    EXPECT_EQ(static_cast<IUnknown*>(worker->GetLibrarian()), librarian_.unknown());
  }
}

// Eight threads open and close four IDs at once; run under ThreadSanitizer
// too. Every open answers a resource of its ID.
TEST_F(ResourceDriverTest, ThreadsOpenAndCloseIdsAtOnce) {
  const std::u16string ids[] = {u"VM:T0", u"VM:T1", u"VM:T2", u"VM:T3"};
  for (int i = 0; i < 4; ++i) {
    const std::string id = "VM:T" + std::to_string(i);
    // The map is complete before any thread starts and is only read afterwards, which needs no
    // lock.
    librarian_.locations[ids[i]] = {{write("t" + std::to_string(i) + ".qelres", id), 0, 1, 1}};
  }
  constexpr int kThreads = 8;
  constexpr int kRounds = 6;
  // Holds the threads until all eight have arrived, so that the opens overlap instead of running
  // one by one.
  std::latch start(kThreads);
  std::atomic<int> wrong{0};
  {
    // A jthread joins in its destructor, so the end of this block waits for all threads before
    // wrong is read. That also keeps the locals captured by reference alive long enough.
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        start.arrive_and_wait();
        for (int round = 0; round < kRounds; ++round) {
          // Shifts the ID by one each round: thread 3 takes VM:T3, VM:T0, VM:T1 and so on, while
          // threads 4 apart, such as 3 and 7, meet on the same ID.
          const std::u16string& id = ids[(t + round) % 4];
          void* out = nullptr;
          // out is only compared with null. Another thread may close this ID at any moment, so the
          // resource must not be used here.
          if (driver_.Open(id.c_str(), nullptr, IID_IQelHasMetadata, &out) != S_OK || out == nullptr) {
            ++wrong;
            continue;
          }
          // Threads 1, 3, 5 and 7 close what they opened, so the even ones may find an ID now
          // cached, now gone.
          if (t % 2 == 1) driver_.CloseResourceByID(id.c_str());
        }
      });
    }
  }
  EXPECT_EQ(wrong, 0);
  for (const std::u16string& id : ids) {
    CKardoResource* resource = open(id.c_str());
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(std::u16string(resource->GetResourceIDText().c_str()), id);
  }
}

}  // namespace
}  // namespace vestamar::test
