#include "bridge/wordlink/wordlink_handler.h"

#include <exception>
#include <mutex>
#include <system_error>
#include <vector>

#include "bridge/wordlink/wordlink_cache.h"
#include "bridge/wordlink/wordlink_detail.h"
#include "core/script/script_arguments.h"
#include "core/script/script_lists.h"
#include "core/script/script_xml.h"
#include "core/unicode/utf8.h"
#include "core/util/describe_thrown.h"
#include "platform/atomic_save.h"
#include "platform/folders.h"

namespace bridge {

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptValue;
using wordlink_detail::Log;

namespace {

namespace fs = std::filesystem;

// The handlers made by create that have not gone yet, oldest first: when
// the newest goes, the one made before it (the program's, under a test's or
// benchmark's) is shared again rather than none.
struct LivingHandler {
  const VWordLinkHandler* address;
  std::weak_ptr<VWordLinkHandler> handler;
};
std::mutex sharedMutex;
std::vector<LivingHandler> livingHandlers;

// Under sharedMutex.
std::shared_ptr<VWordLinkHandler> NewestLivingHandler() {
  for (auto at = livingHandlers.rbegin(); at != livingHandlers.rend(); ++at)
    if (auto handler = at->handler.lock()) return handler;
  return nullptr;
}

WordLinkVerb FaceVerb(const VWordLinkVerb& verb) {
  return {verb.name(), verb.title(), verb.resourceID(), verb.enabled()};
}

WordLinkDataType FaceDataType(const VWordLinkDataType& dataType) {
  WordLinkDataType face{dataType.name(),
                        dataType.overAction().value_or(""),
                        dataType.hoverAction().value_or(""),
                        dataType.title(),
                        {},
                        {}};
  const auto orders = dataType.orders();
  for (const auto& verb : orders->defaultVerbOrder) face.defaultVerbs.push_back(FaceVerb(*verb));
  for (const auto& verb : orders->userPromotedVerbOrder) face.userPromotedVerbs.push_back(FaceVerb(*verb));
  return face;
}

VWordLinkHandler& HandlerOf(ScriptHostObject& self) { return static_cast<VWordLinkHandler&>(self); }

const ScriptMethod kWordlinkHandlerMethods[] = {
    {"DataTypes", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       const std::string& reference = script::RequiredText(arguments, 0, "ref != nil");
       WordLinkDataTypeRef dataType = HandlerOf(self).dataTypeNamed(reference);
       return dataType ? ScriptValue::hostObject(std::move(dataType)) : ScriptValue::null();
     }},
    {"WordLink", 4,
     [](ScriptHostObject& self, script::Arguments arguments) {
       const std::string& reference = script::RequiredText(arguments, 0, "ref != nil");
       const shell::VVestamarParameters options(script::OptionalText(arguments, 1));
       const std::int32_t count = script::ClampedInt32(arguments[2]);
       // Only a string list names preferred resources.
       std::vector<std::string> preferred;
       if (const auto* strings = arguments[3].hostObjectAs<VStrings>()) preferred = strings->items;
       const auto commands = HandlerOf(self).runWordLink(
           reference, options, count < 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(count), preferred, nullptr);
       if (!commands) return ScriptValue::null();
       std::vector<ScriptValue> items;
       for (const auto& command : *commands)
         items.push_back(ScriptValue::hostObject(std::make_shared<shell::VVestamarParameters>(command)));
       return ScriptValue::list(std::move(items));
     }},
    {"MakeResourceVerb", 1, [](ScriptHostObject&, script::Arguments arguments) { return arguments[0]; }},
};
const ScriptClass kWordlinkHandlerClass{"VWordLinkHandler", kWordlinkHandlerMethods, {}};

}  // namespace

WordLinkHandlerServices WordLinkHandlerServices::standard(shell::ResourceManager* catalogue,
                                                          platform::NotificationCenter* notifications,
                                                          std::function<void(const std::string&)> splash) {
  WordLinkHandlerServices services;
  services.model = WordLinkServices::standard();
  services.verbFile = VWordLinkDataTypes::defaultVerbFile();
  services.cacheFile = platform::Folders::caches() / kWordLinkCacheFileName;
  services.catalogue = catalogue;
  services.notifications = notifications;
  services.splash = std::move(splash);
  services.runs = WordLinkRunServices::standard();
  return services;
}

std::shared_ptr<VWordLinkHandler> VWordLinkHandler::create(WordLinkHandlerServices services) {
  auto handler = std::make_shared<VWordLinkHandler>(std::move(services));
  {
    const std::lock_guard lock(sharedMutex);
    livingHandlers.push_back({handler.get(), handler});
  }
  handler->start();
  RegisterWordLinkDataTypes(handler.get());
  return handler;
}

std::shared_ptr<VWordLinkHandler> VWordLinkHandler::sharedInstance() {
  const std::lock_guard lock(sharedMutex);
  return NewestLivingHandler();
}

VWordLinkHandler::VWordLinkHandler(WordLinkHandlerServices services) : services_(std::move(services)) {
  services_.cacheFile = services_.cacheFile.lexically_normal();
}

VWordLinkHandler::~VWordLinkHandler() {
  observing_.remove();
  std::shared_ptr<VWordLinkHandler> previous;
  {
    const std::lock_guard lock(sharedMutex);
    std::erase_if(livingHandlers, [this](const LivingHandler& living) { return living.address == this; });
    previous = NewestLivingHandler();
  }
  if (GetWordLinkDataTypes() == this) RegisterWordLinkDataTypes(previous.get());
}

const ScriptClass& VWordLinkHandler::scriptClass() const { return kWordlinkHandlerClass; }

void VWordLinkHandler::splash(const char* text) const {
  if (services_.splash) services_.splash(text);
}

void VWordLinkHandler::start() {
  Log(kLogNotice, "Initializing WordLink Handler.");
  splash("Initializing WordLink Handler...");
  shell::ResourceManager* catalogue = services_.catalogue;
  bool rebuild = catalogue != nullptr && catalogue->cachesHaveBeenCleared();
  if (!rebuild && !readCacheFromDisk()) {
    Log(kLogWarning, "Deserialization of WordLink Data Types structure failed.");
    rebuild = true;
  }
  if (!dataTypes_) {
    Log(kLogNotice, "Recreating WordLink Data Types structure.");
    dataTypes_ = std::make_unique<VWordLinkDataTypes>(services_.model, services_.verbFile);
  }
  if (rebuild) {
    splash("Rebuilding WordLink Cache...");
    if (catalogue != nullptr) dataTypes_->addResourceInfo(catalogue->installedResources());
    writeCacheToDisk();
  } else if (catalogue != nullptr && catalogue->resourcesHaveChanged()) {
    splash("Updating WordLink Cache...");
    dataTypes_->addResourceInfo(catalogue->lastInstalledResources());
    writeCacheToDisk();
  }
  dataTypes_->loadUserPrefs();
  if (services_.notifications != nullptr) {
    observing_ = services_.notifications->addObserver(
        kResourcesHaveChangedNotificationName, std::nullopt, platform::NotificationDelivery::MainThread,
        [this](const platform::Notification&) { resourcesHaveChanged(); });
  }
}

void VWordLinkHandler::resourcesHaveChanged() {
  // A resource kept open may have been replaced or removed.
  if (services_.runs.scorer) services_.runs.scorer->release();
  if (services_.catalogue == nullptr) return;
  dataTypes_->addResourceInfo(services_.catalogue->lastInstalledResources());
  writeCacheToDisk();
}

bool VWordLinkHandler::readCacheFromDisk() {
  Log(kLogNotice, "Reading WordLink cache from disk.");
  splash("Reading WordLink cache from disk...");
  dataTypes_.reset();
  const fs::path& file = services_.cacheFile;
  std::error_code error;
  if (!fs::exists(file, error)) return false;
  std::string reason;
  std::optional<std::string> bytes;
  if (fs::is_regular_file(file, error)) bytes = script::ReadFileBytes(file);
  std::optional<DecodedWordLinkCache> decoded;
  if (!bytes) {
    reason = "cannot be read";
  } else {
    decoded = DecodeWordLinkCache(*bytes, services_.model, &reason);
    if (decoded && decoded->stamps != StampWordLinkSources(services_.verbFile, services_.model.dataTypes.get())) {
      reason = "built from other data type files";
      decoded.reset();
    }
  }
  if (!decoded) {
    Log(kLogWarning, "WordLink cache not used (%s): %s", reason.c_str(), file.string().c_str());
    return false;
  }
  dataTypes_ = std::move(decoded->model);
  return true;
}

void VWordLinkHandler::writeCacheToDisk() {
  Log(kLogNotice, "Writing WordLink cache to disk.");
  splash("Writing WordLink cache to disk...");
  const std::string bytes =
      EncodeWordLinkCache(*dataTypes_, StampWordLinkSources(services_.verbFile, services_.model.dataTypes.get()));
  const fs::path& file = services_.cacheFile;
  const fs::path folder = file.parent_path();
  std::error_code error;
  if (!fs::exists(folder, error)) {
    fs::create_directories(folder, error);
  } else if (!fs::is_directory(folder, error)) {
    Log(kLogError, "WordLink cache directory already exists as normal file: %s", folder.string().c_str());
  }
  try {
    platform::saveFileAtomically(file, bytes);
  } catch (const std::exception&) {
    Log(kLogError, "Could not write WordLink cache to: %s", file.string().c_str());
  }
}

WordLinkDataTypeRef VWordLinkHandler::dataTypeNamed(const std::string& reference) const {
  return dataTypes_->dataTypeForReference(reference);
}

std::optional<std::vector<shell::VVestamarParameters>> VWordLinkHandler::runWordLink(
    const std::string& reference, const shell::VVestamarParameters& options, std::uint32_t count,
    const std::vector<std::string>& preferred, std::shared_ptr<shell::JobCallback> job) {
  WordLinkDataTypeRef dataType = dataTypeNamed(reference);
  if (!dataType) return std::nullopt;
  VWordLinker linker(std::move(dataType), options, count, preferred, std::move(job), services_.runs);
  return linker.performWordLink(reference);
}

std::optional<shell::VVestamarParameters> VWordLinkHandler::executeCommandForReference(const std::string& reference,
                                                                                       const std::string& verb) const {
  const WordLinkDataTypeRef dataType = dataTypeNamed(reference);
  if (!dataType) return std::nullopt;
  shell::VVestamarParameters command;
  if (dataType->verbForResourceID(verb)) {
    command.setValue("jump", "");
    command.setValue(verb, "res");
  } else {
    const WordLinkVerbRef named = dataType->verbNamed(verb);
    if (!named || !named->command()) return std::nullopt;
    command.parse(*named->command());
  }
  command.setValue(reference, "ref");
  return command;
}

std::optional<std::string> VWordLinkHandler::verbForDataType(const std::string& reference, std::size_t index) const {
  const WordLinkDataTypeRef dataType = dataTypeNamed(reference);
  if (!dataType) return std::nullopt;
  const auto orders = dataType->orders();
  if (index >= orders->defaultVerbOrder.size()) return std::nullopt;
  return orders->defaultVerbOrder[index]->name();
}

std::optional<WordLinkDataType> VWordLinkHandler::dataTypeForReference(const std::string& reference) {
  const WordLinkDataTypeRef dataType = dataTypeNamed(reference);
  if (!dataType) return std::nullopt;
  return FaceDataType(*dataType);
}

std::optional<std::string> VWordLinkHandler::getExecuteCommandForReference(const std::string& reference,
                                                                           const std::string& verb) {
  const auto command = executeCommandForReference(reference, verb);
  if (!command) return std::nullopt;
  return command->render();
}

std::vector<shell::VVestamarParameters> VWordLinkHandler::wordLink(const std::string& reference,
                                                                   const shell::VVestamarParameters& options, int count,
                                                                   const std::vector<std::string>& preferredResourceIDs,
                                                                   const std::shared_ptr<shell::JobCallback>& job) {
  const std::uint32_t limit = count < 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(count);
  return runWordLink(reference, options, limit, preferredResourceIDs, job)
      .value_or(std::vector<shell::VVestamarParameters>{});
}

std::vector<WordLinkDataType> VWordLinkHandler::sortedDataTypes() {
  std::vector<WordLinkDataType> sorted;
  for (const auto& dataType : dataTypes_->sortedDataTypes()) sorted.push_back(FaceDataType(*dataType));
  return sorted;
}

std::optional<std::string> VWordLinkHandler::defaultBibleResourceID() {
  const WordLinkDataTypeRef bible = dataTypeNamed("bible");
  if (!bible) return std::nullopt;
  const auto orders = bible->orders();
  if (orders->userPromotedVerbOrder.empty()) return std::nullopt;
  return orders->userPromotedVerbOrder.front()->name();
}

void VWordLinkHandler::setDefaultBibleResourceID(const std::string& resourceID) {
  const WordLinkDataTypeRef bible = dataTypeNamed("bible");
  if (!bible) {
    Log(kLogWarning, "Could not set preferred Bible because 'bible' data type could not be found.");
    return;
  }
  bible->setResourceIDAsTopUserPromotion(resourceID);
}

bool VWordLinkHandler::FindDataType(std::u16string_view name, WordLinkDataTypeInfo& info) {
  const WordLinkDataTypeRef dataType = dataTypeNamed(unicode::Utf8(name));
  if (!dataType) return false;
  info.isHyperlink = dataType->isHyperlink();
  const std::u16string color = unicode::Utf16(dataType->textColor());
  info.textColor = unicode::ustring(color.data(), color.size());
  return true;
}

}  // namespace bridge
