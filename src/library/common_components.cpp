#include "library/common_components.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/file_manager.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/library.h"
#include "core/log/log.h"
#include "core/log/loglib.h"
#include "core/util/describe_thrown.h"
#include "library/filemanager/qel_file_manager.h"
#include "library/librarian/qel_librarian.h"
#include "library/system/qel_library_system.h"
#include "library/system/qel_library_user.h"

namespace {

constexpr char kLogFacility[] = "CommonComponents";
constexpr char kSystemCacheFeature[] = "SystemCache";

// The shared objects. Members are destroyed in reverse order of declaration,
// so the library system goes first (with the features it made) and the data
// type manager last.
struct CommonComponents {
  std::unique_ptr<IUnknown> dataTypeManager;
  std::unique_ptr<IUnknown> usableDataTypes;
  std::unique_ptr<IUnknown> resourceDriver;
  std::unique_ptr<Librarian::CQelLibrarian> librarian;
  std::unique_ptr<FileManager::CQelFileManager> fileManager;
  std::unique_ptr<LibrarySystem::CQelLibraryUser> libraryUser;
  std::unique_ptr<LibrarySystem::CQelLibrarySystem> librarySystem;

  // Owned by the library system, which keeps its features until it goes.
  IUnknown* systemCache = nullptr;
  // The interfaces the accessors hand out, looked up once.
  IQelDataTypeManager* dataTypeManagerInterface = nullptr;
};

CommonComponents& Shared() {
  static CommonComponents objects;
  return objects;
}

// Never destroyed: a static destructor may still reach an accessor.
std::recursive_mutex& SetUpMutex() {
  static auto* mutex = new std::recursive_mutex;
  return *mutex;
}

// Set by the thread that runs the set-up, before any object is made.
bool g_setUpStarted = false;
// Set when the set-up is over, so later calls need no lock.
std::atomic<bool> g_setUpDone{false};

void LogFailure(const char* step) {
  const std::string reason = util::DescribeCurrentException();
  if (LogLevelEnabled(kLogError)) LogMessage(kLogError, kLogFacility, "%s: %s", step, reason.c_str());
}

// Runs one step of the set-up; a failure is logged and the set-up goes on
// with what it has.
template <class Step>
void RunStep(const char* description, Step&& step) {
  try {
    step();
  } catch (...) {
    LogFailure(description);
  }
}

std::unique_ptr<IUnknown> MakeByProgId(const char* progId) {
  std::unique_ptr<IUnknown> object;
  RunStep(progId, [&] { object.reset(CreateObjectByName(GetClassRegistry(), progId)); });
  if (object == nullptr && LogLevelEnabled(kLogWarning)) {
    LogMessage(kLogWarning, kLogFacility, "No shared %s: the class is not registered or could not be made", progId);
  }
  return object;
}

template <class T>
std::unique_ptr<T> Make(const char* description) {
  std::unique_ptr<T> object;
  RunStep(description, [&] { object = std::make_unique<T>(); });
  return object;
}

// The parent links are written as SetParent writes them. The resource
// driver does not answer the link by QueryInterface, so a cast comes first.
void LinkParent(IUnknown* child, IUnknown* parent) {
  if (child == nullptr || parent == nullptr) return;
  IQelHasParentInit* init = dynamic_cast<IQelHasParentInit*>(child);
  if (init == nullptr) init = InterfaceCast<IQelHasParentInit>(child);
  if (init != nullptr) init->SetParent(parent);
}

void MakeObjects(CommonComponents& objects) {
  objects.dataTypeManager = MakeByProgId(CLSID_DataTypeManager_QelDataTypeManager);
  objects.usableDataTypes = MakeByProgId(CLSID_DataTypeManager_UsableDataTypesImpl);
  objects.resourceDriver = MakeByProgId(CLSID_KardoRes_KardoResourceDriver);
  objects.librarian = Make<Librarian::CQelLibrarian>("the shared librarian");
  objects.fileManager = Make<FileManager::CQelFileManager>("the shared file manager");
  objects.libraryUser = Make<LibrarySystem::CQelLibraryUser>("the shared library user");
  objects.librarySystem = Make<LibrarySystem::CQelLibrarySystem>("the shared library system");
  objects.dataTypeManagerInterface = InterfaceCast<IQelDataTypeManager>(objects.dataTypeManager.get());
}

// The IUnknown of an object made here; null when it was left out.
template <class Interface, class T>
IUnknown* UnknownOf(const std::unique_ptr<T>& object) {
  if (object == nullptr) return nullptr;
  Interface* primary = object.get();
  return primary;
}

void OpenSystemCache(CommonComponents& objects) {
  if (objects.librarySystem == nullptr) return;
  try {
    void* cache = nullptr;
    objects.librarySystem->OpenFeature(u"SystemCache", IID_IUnknown, &cache);
    objects.systemCache = static_cast<IUnknown*>(cache);
  } catch (...) {
    objects.systemCache = nullptr;
  }
  if (objects.systemCache == nullptr && LogLevelEnabled(kLogError)) {
    LogMessage(kLogError, kLogFacility,
               "The library system's feature \"%s\" cannot be opened (is a \"LibraryFeatures/System\" list installed "
               "in the data root?); the librarian stays uninitialised",
               kSystemCacheFeature);
  }
}

// The links, in the order the components rely on them. The flag is already
// set, so the library system's reading of its feature lists through
// GetFileManager finds the file manager without starting the set-up again.
void LinkObjects(CommonComponents& objects) {
  IUnknown* system = UnknownOf<IQelLibrarySystem>(objects.librarySystem);
  IUnknown* fileManager = UnknownOf<IQelFileManager>(objects.fileManager);
  IUnknown* user = UnknownOf<IQelLibraryUser>(objects.libraryUser);
  IUnknown* librarian = UnknownOf<IQelLibrarian>(objects.librarian);
  LinkParent(user, system);
  OpenSystemCache(objects);
  LinkParent(librarian, objects.systemCache);
  LinkParent(fileManager, system);
  LinkParent(objects.resourceDriver.get(), librarian);
  if (objects.dataTypeManager != nullptr && fileManager != nullptr) {
    RunStep("Loading the data type definitions", [&] {
      if (auto* consumer = InterfaceCast<IQelFileManagerConsumer>(objects.dataTypeManager.get())) {
        consumer->SetFileManager(fileManager);
      }
    });
  }
  if (objects.usableDataTypes != nullptr && objects.dataTypeManager != nullptr) {
    if (auto* consumer = InterfaceCast<IQelDataTypeManagerConsumer>(objects.usableDataTypes.get())) {
      consumer->SetDataTypeManager(objects.dataTypeManager.get());
    }
  }
  if (objects.librarian == nullptr) return;
  if (objects.usableDataTypes != nullptr) objects.librarian->SetServiceProvider(objects.usableDataTypes.get());
  // Without the system cache the librarian would have no catalogue to answer
  // from: it stays uninitialised and its queries fail.
  if (user != nullptr && objects.systemCache != nullptr) {
    RunStep("Initialising the librarian", [&] { ThrowIfFailed(objects.librarian->Initialize(user)); });
  }
  if (objects.resourceDriver != nullptr) {
    RunStep("Readying the resource driver", [&] {
      ThrowIfFailed(objects.librarian->InitializeResourceDriver(objects.resourceDriver.get()));
    });
  }
}

// Marks the set-up done however it ends.
struct SetUpDoneOnExit {
  ~SetUpDoneOnExit() { g_setUpDone.store(true, std::memory_order_release); }
};

// The trace line of the accessor that ran the set-up, under that accessor's
// own name, written only while tracing is on.
void AnnounceSetUp(const char* function) {
  if (!InitializeCommonCOMFactory() || !loglib::Logger::instance().traceOn()) return;
  loglib::Entry entry(loglib::Logger::instance(), loglib::Entry::kTrace, __FILE__, __LINE__, function);
  entry.writeHeader(kLogFacility);
  if (entry.enabled()) {
    entry.stream() << "CommonCOMFactory initialized prematurely. This is an error unless you are running unit tests.\n";
  }
}

}  // namespace

bool InitializeCommonCOMFactory() {
  if (g_setUpDone.load(std::memory_order_acquire)) return false;
  std::lock_guard<std::recursive_mutex> lock(SetUpMutex());
  if (g_setUpStarted) return false;
  g_setUpStarted = true;
  SetUpDoneOnExit done;
  CommonComponents& objects = Shared();
  MakeObjects(objects);
  LinkObjects(objects);
  return true;
}

IQelFileManager* GetFileManager() {
  AnnounceSetUp(__func__);
  return Shared().fileManager.get();
}

IQelLibrarian* GetLibrarian() {
  AnnounceSetUp(__func__);
  return Shared().librarian.get();
}

IUnknown* GetUsableDataTypesImpl() {
  AnnounceSetUp(__func__);
  return Shared().usableDataTypes.get();
}

IQelDataTypeManager* GetDataTypeManager() {
  AnnounceSetUp(__func__);
  return Shared().dataTypeManagerInterface;
}
