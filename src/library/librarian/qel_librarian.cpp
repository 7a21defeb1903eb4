/*
 * Answers questions about catalogued resources and opens them through their drivers, for one
 * library user. Initialize must succeed first: it finds the system cache and the hidden-resources
 * preferences through the user and stores them for the later calls. Queries go to the cache, and
 * lists come back wrapped with the librarian as parent. Opening looks up the resource's driver ID,
 * makes that driver on first use and keeps it in a map for later calls. Filtered searches first
 * bring the list of hidden IDs up to date, which is rebuilt only when its sources have changed.
 */
#include "library/librarian/qel_librarian.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/wide_str.h"
#include "core/interfaces/resource.h"
#include "core/log/loglib.h"
#include "core/port/utf16_text.h"
#include "core/unicode/utf8.h"
#include "core/unicode/wide_text.h"
#include "core/xml/xml_dom.h"
#include "core/interfaces/file_manager.h"
#include "library/librarian/hidden_resources.h"
#include "library/librarian/librarian_collections.h"
#include "library/preferences/qel_preferences.h"
#include "library/system/feature_table.h"
#include "library/systemcache/qel_system_cache.h"

namespace Librarian {
namespace {

constexpr char kLogCategory[] = "Librarian";
constexpr char16_t kSystemCacheFeature[] = u"SystemCache";
constexpr char16_t kHiddenResourcesPreferences[] = u"Librarian/HiddenResources";

// Drivers made elsewhere need not answer every interface they have by
// QueryInterface, so a cast of the object comes first.
template <class Interface>
Interface* CastOrQuery(IUnknown* object) {
  // Null gives null, so a service provider that is not there can be passed in unchecked.
  if (object == nullptr) return nullptr;
  if (auto* cast = dynamic_cast<Interface*>(object)) return cast;
  return InterfaceCast<Interface>(object);
}

// The object a library system hands out for the feature, or null when it
// cannot be had (the system throws then).
IUnknown* OpenFeatureOrNull(IQelLibraryFeatures& features, const char16_t* name) {
  void* object = nullptr;
  try {
    // A negative result, a thrown result code and a thrown text all become null, which leaves the
    // caller one case to test. Other exceptions, such as running out of memory, pass through.
    if (features.OpenFeature(name, IID_IUnknown, &object) < 0) return nullptr;
  } catch (long) {
    return nullptr;
  } catch (const char*) {
    return nullptr;
  }
  return static_cast<IUnknown*>(object);
}

// The user's preference document "Librarian/HiddenResources"; failures are
// thrown as their result code.
IQelPreferences* OpenHiddenResourcesPreferences(IQelLibraryUser& user) {
  IQelLibraryFeatures* features = nullptr;
  ThrowIfFailed(QueryInterfaceAs(&user, &features));
  // A call can succeed and still deliver null, so each step here tests both the result code and
  // the pointer.
  if (features == nullptr) ThrowResult(E_NOINTERFACE);
  void* object = nullptr;
  ThrowIfFailed(features->OpenFeature(LibrarySystem::kPreferencesManagerFeature, IID_IQelPreferencesManager, &object));
  // Objects are handed out as the interface asked for.
  auto* manager = static_cast<IQelPreferencesManager*>(object);
  if (manager == nullptr) ThrowResult(E_NOINTERFACE);
  void* document = nullptr;
  ThrowIfFailed(manager->OpenPreferences(kHiddenResourcesPreferences, IID_IQelPreferences, &document));
  if (document == nullptr) ThrowResult(E_NOINTERFACE);
  return static_cast<IQelPreferences*>(document);
}

}  // namespace

CQelLibrarian::CQelLibrarian() = default;

CQelLibrarian::~CQelLibrarian() = default;

// --- connecting --------------------------------------------------------------

HRESULT CQelLibrarian::Initialize(IUnknown* libraryUser) {
  // Once connected, a further call succeeds without looking at its argument, and the first user
  // stays in place.
  if (m_cpLibraryUser != nullptr) return S_OK;
  IQelLibraryUser* user = InterfaceCast<IQelLibraryUser>(libraryUser);
  if (user == nullptr) {
    LOGLIB_EVENT(kLogCategory, "Librarian, Initialize: the object given is no library user.");
    return E_INVALIDARG;
  }
  IQelLibraryFeatures* system = nullptr;
  if (IQelHasParent* hasParent = InterfaceCast<IQelHasParent>(user)) {
    // The result code is ignored because the pointer starts as null and is tested next.
    hasParent->GetParent(IID_IQelLibraryFeatures, reinterpret_cast<void**>(&system));
  }
  if (system == nullptr) {
    LOGLIB_EVENT(kLogCategory, "Librarian, Initialize: the library user has no library system.");
    return E_FAIL;
  }
  // The concrete class is needed, not just an interface, because the catalogue update below is
  // called on it. The cast of a null feature is null too, so both failures end in the same branch.
  auto* cache = dynamic_cast<SystemCache::CQelSystemCache*>(OpenFeatureOrNull(*system, kSystemCacheFeature));
  if (cache == nullptr) {
    LOGLIB_EVENT(kLogCategory, "Librarian, Initialize: the library system has no system cache.");
    return E_FAIL;
  }
  // Before the catalogue changes, so that a failure here leaves everything
  // as it was.
  IQelPreferences* hidden = OpenHiddenResourcesPreferences(*user);
  cache->UpdateFromInstalledResources();

  // Only plain pointer assignments follow, which cannot fail, so the librarian is either fully
  // connected or unchanged. After a failure above, Initialize can be called again, since the user
  // is still null.
  m_systemCache = cache;
  m_resourceInfo = cache;
  m_hiddenResourcesPreferences = hidden;
  m_cpLibraryUser = user;
  return S_OK;
}

HRESULT CQelLibrarian::GetLibraryUser(InterfaceId iid, void** out) {
  return MethodFrame([&] {
    InitOutPointer(out);
    if (m_cpLibraryUser == nullptr) ThrowResult(E_FAIL);
    ThrowIfFailed(m_cpLibraryUser->QueryInterface(iid, out));
    // An interface the user lacks is reported as a failure even if the query itself succeeded.
    if (*out == nullptr) ThrowResult(E_NOINTERFACE);
  });
}

// --- drivers -----------------------------------------------------------------

HRESULT CQelLibrarian::GetResourceDriver(const char16_t* driverId, InterfaceId iid, void** out) {
  InitOutPointer(out);
  const std::u16string key(WideStrView(driverId));
  auto found = m_drivers.find(key);
  // The driver is made on the first request for its ID. MakeResourceDriver returns nothing, so the
  // second lookup is what tells whether it worked.
  if (found == m_drivers.end()) {
    MakeResourceDriver(key);
    found = m_drivers.find(key);
  }
  if (found == m_drivers.end()) {
    LOGLIB_EVENT(kLogCategory, "Librarian, Creation of resource driver with GUID " << Utf16TextToUtf8(driverId) << " failed");
    // S_FALSE is a success code, so callers have to test the out pointer as well; OpenResource
    // does so with the factory.
    return S_FALSE;
  }
  void* driver = nullptr;
  // The map keeps the agent, and the driver is asked from it on each call with the librarian as
  // parent, also when the entry is an old one.
  ThrowIfFailedSeeLog(found->second.agent->GetChild(Self(), IID_IUnknown, &driver));
  if (driver == nullptr) throw kSeeLogFileMessage;
  ThrowIfFailedSeeLog(static_cast<IUnknown*>(driver)->QueryInterface(iid, out));
  return S_OK;
}

void CQelLibrarian::MakeResourceDriver(const std::u16string& driverId) {
  // The driver ID serves as the class name in the registry. Until the entry is complete this
  // pointer owns the driver, so every early return or exception below deletes it and leaves the
  // map without an entry.
  std::unique_ptr<IUnknown> driver(CreateObjectByName(GetClassRegistry(), Utf16TextToUtf8(driverId.c_str()).c_str()));
  if (driver == nullptr) return;
  IQelCycleChild* child = nullptr;
  ThrowIfFailed(QueryInterfaceAs(driver.get(), &child));
  if (child == nullptr) ThrowResult(E_NOINTERFACE);
  // Set up before it enters the map, so a driver whose setup throws is not kept and the next
  // request tries again.
  ThrowIfFailed(InitializeResourceDriver(driver.get()));
  void* agentObject = nullptr;
  ThrowIfFailed(child->GetAgent(IID_IQelCycleChildAgent, &agentObject));
  auto* agent = static_cast<IQelCycleChildAgent*>(agentObject);
  if (agent == nullptr) return;  // handed out before: no one could reach the driver

  DriverEntry entry;
  entry.agent = agent;
  // A driver may be its own agent. Only an agent that is a different object gets its own owner,
  // otherwise the same object would be deleted twice. The comparison has to come before the move
  // below, which empties the driver pointer.
  if (InterfaceCast<IUnknown>(agent) != driver.get()) entry.ownedAgent.reset(agent);
  entry.driver = std::move(driver);
  m_drivers.emplace(driverId, std::move(entry));
}

HRESULT CQelLibrarian::InitializeResourceDriver(IUnknown* driver) {
  if (driver == nullptr) ThrowResult(E_POINTER);
  IUnknown* provider = ServiceProvider();
  // Without a service provider there is nothing to hand over, and the driver is still accepted.
  if (provider == nullptr) return S_OK;
  if (auto* consumer = CastOrQuery<IQelServiceProviderConsumer>(driver)) consumer->SetServiceProvider(provider);
  FindAndSetDriverType(driver);
  return S_OK;
}

// Looks for the resource type whose identifier equals the driver's own ID and hands it to the
// driver. This is best effort: a driver without a matching type is still used, and only a trace
// message tells of it.
void CQelLibrarian::FindAndSetDriverType(IUnknown* driver) {
  IQelResourceDriver* resourceDriver = InterfaceCast<IQelResourceDriver>(driver);
  if (resourceDriver == nullptr) return;
  const char* driverType = nullptr;
  if (resourceDriver->GetDriverID(&driverType) < 0 || driverType == nullptr) return;

  bool handedOver = false;
  auto* provider = CastOrQuery<IQelResourceTypesProvider>(ServiceProvider());
  auto* init = CastOrQuery<IQelResourceDriverInit>(driver);
  if (provider != nullptr && init != nullptr) {
    IQelResourceTypes* received = nullptr;
    provider->GetResourceTypes(&received);
    // The list of types is owned here and deleted at the end of the block, while the single types
    // are only borrowed from it.
    const std::unique_ptr<IQelResourceTypes> types(received);
    std::uint32_t count = 0;
    // A count that cannot be read is treated as 0, which skips the loop and leads to the trace
    // message.
    if (types != nullptr && types->GetCount(&count) < 0) count = 0;
    // The first match ends the search, so the driver gets at most one type even if two share an
    // identifier.
    for (std::uint32_t i = 0; i < count && !handedOver; ++i) {
      IQelResourceType* type = nullptr;
      if (types->GetItem(i, &type) < 0 || type == nullptr) continue;
      char* receivedId = nullptr;
      type->GetIdentifier(&receivedId);
      // The identifier arrives as a new array, which has to be freed in each round, matching or
      // not.
      const std::unique_ptr<char[]> id(receivedId);
      if (id != nullptr && std::strcmp(id.get(), driverType) == 0) {
        init->SetResourceType(type);
        handedOver = true;
      }
    }
  }
  if (!handedOver) {
    LOGLIB_TRACE(kLogCategory, "Librarian InitializeResourceDriver: Resource driver with GUID ["
                                   << driverType << "] could not be initialized with appropriate resource type.");
  }
}

// A resource that did not open, for whatever reason (the system could not
// read its file, a failed check), answers a failure code: the search agent
// and the grids see a resource that is not there. Only a null out pointer
// is thrown (E_POINTER), as by every opener.
HRESULT CQelLibrarian::OpenResource(const char16_t* resourceId, InterfaceId iid, void** out) {
  // Stands outside the method frame so that the exception for a null out pointer reaches the
  // caller instead of becoming a result code.
  InitOutPointer(out);
  return MethodFrame([&]() -> HRESULT {
    if (!Connected()) return E_FAIL;
    WideStrArrayHolder storedId;
    // The ID is first translated into the form the catalogue stores, and that form is used for
    // both the lookup and the driver. The holder owns the text and must live until the factory has
    // opened the resource.
    ThrowIfFailedSeeLog(m_resourceInfo->GetResourceId(resourceId, storedId.receive()));
    const char16_t* stored = storedId.get();
    const std::unique_ptr<IQelSystemCacheResources> resources = CacheResources(1, &stored);
    std::uint32_t count = 0;
    ThrowIfFailedSeeLog(resources->GetCount(&count));
    // An unknown ID is not an error of the lookup; it shows up as an empty list.
    if (count == 0) {
      LOGLIB_TRACE(kLogCategory, "Librarian, OpenResource: Resource " << Utf16TextToUtf8(resourceId) << " does not exist.");
      return S_FALSE;
    }
    WideStrArrayHolder driverId;
    ThrowIfFailedSeeLog(resources->GetResourceDriverIds(0, 1, driverId.receive()));
    void* factoryObject = nullptr;
    // The result is not needed, because a driver that could not be made leaves the factory null.
    // Exceptions thrown on the way are caught by the surrounding frame.
    GetResourceDriver(driverId.get(), IID_IQelResourceFactory, &factoryObject);
    auto* factory = static_cast<IQelResourceFactory*>(factoryObject);
    if (factory == nullptr) {
      LOGLIB_TRACE(kLogCategory, "Librarian, OpenResource: Resource driver with GUID "
                                     << Utf16TextToUtf8(driverId.get()) << " could not be created for resource "
                                     << Utf16TextToUtf8(resourceId) << ".");
      return S_FALSE;
    }
    ThrowIfFailedSeeLog(factory->Open(stored, nullptr, iid, out));
    return S_OK;
  });
}

// --- catalogue queries -------------------------------------------------------

std::unique_ptr<IQelSystemCacheResources> CQelLibrarian::CacheResources(std::uint32_t count,
                                                                        const char16_t* const* ids) {
  // Gives the caller sole ownership of a new cache list. It does not test for a connection, so
  // callers have to do that first.
  void* out = nullptr;
  ThrowIfFailedSeeLog(m_resourceInfo->GetResources(count, ids, IID_IQelSystemCacheResources, &out));
  if (out == nullptr) throw kSeeLogFileMessage;
  return std::unique_ptr<IQelSystemCacheResources>(static_cast<IQelSystemCacheResources*>(out));
}

HRESULT CQelLibrarian::GetResourceDriverId(const char16_t* resourceId, char16_t** driverId) {
  return WithoutMethodFrame([&]() -> HRESULT {
    InitOutPointer(driverId);
    if (!Connected()) return E_FAIL;
    ThrowIfFailedSeeLog(m_resourceInfo->GetResourceDriverId(resourceId, driverId));
    return S_OK;
  });
}

HRESULT CQelLibrarian::GetResourceTitles(const char16_t* resourceId, char16_t** title, char16_t** sortTitle) {
  return WithoutMethodFrame([&]() -> HRESULT {
    // Both pointers are tested before either is written, so a bad call changes nothing.
    if (title == nullptr || sortTitle == nullptr) ThrowResult(E_POINTER);
    *title = nullptr;
    *sortTitle = nullptr;
    if (!Connected()) return E_FAIL;
    const std::unique_ptr<IQelSystemCacheResources> resources = CacheResources(1, &resourceId);
    char16_t* titles[1] = {nullptr};
    char16_t* sortTitles[1] = {nullptr};
    ThrowIfFailedSeeLog(resources->GetTitles(0, 1, titles, sortTitles));
    // Both texts get an owner at once, so neither is lost if a copy made below throws. The
    // caller's pointers are set only when both titles are ready.
    WideStrArrayHolder first(titles[0]);
    WideStrArrayHolder second(sortTitles[0]);
    // A resource the catalogue does not hold has two empty titles.
    if (first.get() == nullptr) first.reset(WideStrDupOrThrow(u""));
    if (second.get() == nullptr) second.reset(WideStrDupOrThrow(u""));
    *title = first.release();
    *sortTitle = second.release();
    return S_OK;
  });
}

HRESULT CQelLibrarian::GetResourceAvailability(std::uint32_t count, const char16_t* const* ids,
                                               std::uint8_t* available) {
  return WithoutMethodFrame([&]() -> HRESULT {
    if (!Connected()) return E_FAIL;
    // Comes before the pointer test, so a request for no resources may pass null arrays.
    if (count == 0) return S_OK;
    if (ids == nullptr || available == nullptr) ThrowResult(E_POINTER);
    // Clears the flags first, so an entry the cache does not write reads as not available rather
    // than as whatever the caller's array held.
    std::fill(available, available + count, std::uint8_t{0});
    ThrowIfFailedSeeLog(m_resourceInfo->GetResourceAvailability(count, ids, available));
    return S_OK;
  });
}

HRESULT CQelLibrarian::GetResources(std::uint32_t count, const char16_t* const* ids, InterfaceId iid, void** out) {
  return WithoutMethodFrame([&]() -> HRESULT {
    InitOutPointer(out);
    // Unlike in the availability query, a null array is refused here even for a count of 0.
    if (ids == nullptr) ThrowResult(E_POINTER);
    if (!Connected()) return E_FAIL;
    return HandOutQelLibrarianResources(Self(), CacheResources(count, ids), iid, out);
  });
}

HRESULT CQelLibrarian::FindResources(XmlDom::XmlElement* filter, InterfaceId iid, void** out) {
  return WithoutMethodFrame([&]() -> HRESULT {
    InitOutPointer(out);
    if (!Connected()) return E_FAIL;
    // The hidden list has to be current before the filter is rewritten from it.
    RebuildHiddenResources();
    const std::optional<std::string> filterText = HiddenResourceFilterText(filter, m_hiddenResourceIds);
    // Stays null when there is neither a filter nor a hidden resource, and the cache is then given
    // no filter text at all.
    std::unique_ptr<char16_t[]> text;
    if (filterText) text.reset(ConvertUtf8ToNewWideString(filterText->c_str()));
    void* found = nullptr;
    ThrowIfFailedSeeLog(m_resourceInfo->GetFilteredResources(text.get(), IID_IQelSystemCacheResources, &found));
    if (found == nullptr) throw kSeeLogFileMessage;
    // The raw list gets its owner right here; the wrapper then takes it over and is deleted with
    // it if the requested interface is missing.
    return HandOutQelLibrarianResources(
        Self(), std::unique_ptr<IQelSystemCacheResources>(static_cast<IQelSystemCacheResources*>(found)), iid, out);
  });
}

// --- hidden resources --------------------------------------------------------

IQelFileManager& CQelLibrarian::FileManager() {
  // The way leads from the user to its parent, the library system, and from there to the file
  // manager feature.
  IQelHasParent* user = nullptr;
  ThrowIfFailed(QueryInterfaceAs(m_cpLibraryUser, &user));
  if (user == nullptr) ThrowResult(E_NOINTERFACE);
  void* system = nullptr;
  ThrowIfFailedSeeLog(user->GetParent(IID_IQelLibraryFeatures, &system));
  void* fileManager = nullptr;
  ThrowIfFailedSeeLog(static_cast<IQelLibraryFeatures*>(system)->OpenFeature(LibrarySystem::kFileManagerFeature,
                                                                             IID_IQelFileManager, &fileManager));
  if (fileManager == nullptr) throw kSeeLogFileMessage;
  return *static_cast<IQelFileManager*>(fileManager);
}

// Compares the two stamps kept by the last rebuild with the current ones: the change count of the
// preferences and the last change time of the related-resources category. It only ever sets the
// flag; a rebuild that gets through clears it.
void CQelLibrarian::MarkHiddenListStaleWhenChanged(IQelFileManager& fileManager) {
  const auto* document = dynamic_cast<const Preferences::CQelPreferences*>(m_hiddenResourcesPreferences);
  std::int32_t relatedResources = 0;
  ThrowIfFailedSeeLog(fileManager.GetLastChangeTime(kRelatedResourcesCategory, &relatedResources));
  // A document that cannot tell its changes is read every time.
  if (document == nullptr || m_builtFromPreferences != document->ChangeCount() ||
      m_builtFromRelatedResources != relatedResources) {
    m_hiddenListStale = true;
  }
}

void CQelLibrarian::RebuildHiddenResources() {
  IQelFileManager& fileManager = FileManager();
  MarkHiddenListStaleWhenChanged(fileManager);
  if (!m_hiddenListStale) return;

  // The set drops duplicates and keeps the IDs ascending, the order in which the filter rewriting
  // expects them.
  std::set<std::u16string> hidden;
  WideStrListHolder names;
  ThrowIfFailedSeeLog(
      m_hiddenResourcesPreferences->GetValueNames(u"ResourceIDs", names.countSlot(), names.textsSlot()));
  // The hidden IDs are the names of the values under the key, so the values themselves are not
  // read.
  for (std::uint32_t i = 0; i < names.size(); ++i) {
    if (names[i] != nullptr) hidden.emplace(names[i]);
  }
  WideStrArrayHolder hideSame;
  const HRESULT read = m_hiddenResourcesPreferences->GetValue(u"RelatedResources", u"HideSame", hideSame.receive());
  ThrowIfFailedSeeLog(read);
  std::optional<std::u16string_view> hideSameText;
  // Any other success code leaves the option empty, which counts as switched on. Only a stored
  // value such as "0" turns the group rule off.
  if (read == S_OK) hideSameText = hideSame.view();
  // Runs after the user's own choices are in the set, because the rule passes over copies already
  // hidden when it picks the one to keep.
  if (HideSameSwitchesGroupsOn(hideSameText)) HideRelatedResourceCopies(fileManager, hidden);

  // The old list is replaced only after all reading has succeeded. If something above throws, it
  // stays as it was and the flag stays set, so the next search tries again.
  m_hiddenResourceIds.assign(hidden.begin(), hidden.end());
  ++m_hiddenListRebuilds;
  m_hiddenListStale = false;
  // Read after the files were listed, which may have read the catalogue.
  const auto* document = dynamic_cast<const Preferences::CQelPreferences*>(m_hiddenResourcesPreferences);
  // Without a change count nothing is stored, and the next check marks the list stale again.
  m_builtFromPreferences = document != nullptr ? std::optional<std::uint64_t>(document->ChangeCount()) : std::nullopt;
  ThrowIfFailedSeeLog(fileManager.GetLastChangeTime(kRelatedResourcesCategory, &m_builtFromRelatedResources));
}

void CQelLibrarian::HideRelatedResourceCopies(IQelFileManager& fileManager, std::set<std::u16string>& hidden) {
  FileQueryRecord criteria;
  criteria.setText(kFileQueryCategory, WideStrDupOrThrow(kRelatedResourcesCategory));
  FileQueryResults files;
  std::int32_t date = 0;
  // Asks for the files of one category and wants only their paths back.
  const HRESULT listed = fileManager.GetFiles(FileQueryBit(kFileQueryCategory), &criteria, 0,
                                              FileQueryBit(kFileQueryPath), files.countSlot(), files.recordsSlot(),
                                              &date);
  // Clears the text copied into the criteria before the result is checked, since a failed listing
  // leaves the method at the next line.
  criteria.clearTexts();
  ThrowIfFailedSeeLog(listed);
  for (std::uint32_t i = 0; i < files.size(); ++i) {
    const char16_t* path = files[i].text(kFileQueryPath);
    if (path == nullptr) continue;
    // A file that cannot be read or parsed gives no group.
    const XmlDom::XmlElement root = LibrarySystem::GetRootElementFromFile(Utf16TextToUtf8(path), nullptr);
    const RelatedResourceGroups groups = ReadRelatedResourceGroups(root);
    // A file without groups needs no question to the catalogue.
    if (groups.ids.empty()) continue;
    // These pointers refer to the strings inside the groups, which must stay unchanged until the
    // availability call returns.
    std::vector<const char16_t*> ids;
    ids.reserve(groups.ids.size());
    for (const std::u16string& id : groups.ids) ids.push_back(id.c_str());
    std::vector<std::uint8_t> available(ids.size(), 0);
    ThrowIfFailedSeeLog(m_resourceInfo->GetResourceAvailability(static_cast<std::uint32_t>(ids.size()), ids.data(),
                                                                available.data()));
    // All files work on the same set, so an earlier file influences a later one. If the first
    // groups A with B and the second B with C, all available and none hidden, A is kept and B
    // hidden; the second file then passes over B and keeps C.
    HideRelatedCopies(groups, available, hidden);
  }
}

HRESULT CQelLibrarian::GetResourceId(const char16_t* id, char16_t** storedId) {
  return WithoutMethodFrame([&]() -> HRESULT {
    InitOutPointer(storedId);
    if (!Connected()) return E_FAIL;
    const HRESULT hr = m_resourceInfo->GetResourceId(id, storedId);
    ThrowIfFailedSeeLog(hr);
    // Returns the cache's own code rather than S_OK, so a success code such as S_FALSE reaches the
    // caller.
    return hr;
  });
}

// --- not provided ------------------------------------------------------------

HRESULT CQelLibrarian::Advise(InterfaceId, IUnknown*, std::uint32_t*) {
  return AnswerNotProvided(CLSID_Librarian_QelLibrarian, 3);
}

HRESULT CQelLibrarian::Unadvise(InterfaceId, std::uint32_t) {
  return AnswerNotProvided(CLSID_Librarian_QelLibrarian, 4);
}

HRESULT CQelLibrarian::GetApplication(InterfaceId, void**) {
  return AnswerNotProvided(CLSID_Librarian_QelLibrarian, 3);
}

HRESULT CQelLibrarian::InitializeFeature(IUnknown*, XmlDom::XmlElement*) {
  return AnswerNotProvided(CLSID_Librarian_QelLibrarian, 3);
}

HRESULT CQelLibrarian::GetAgent(InterfaceId, void**) { return AnswerNotProvided(CLSID_Librarian_QelLibrarian, 3); }

// Registers the class at program start; an object made this way is not connected until Initialize
// has been called.
const ClassRegistration<CQelLibrarian> kRegisterLibrarian(CLSID_Librarian_QelLibrarian);

}  // namespace Librarian
