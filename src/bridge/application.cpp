#include "bridge/application.h"

#include <algorithm>
#include <stdexcept>

#include "bridge/bible_reference_converter.h"
#include "bridge/bible_tools.h"
#include "bridge/citation_formats.h"
#include "bridge/companies.h"
#include "bridge/data_files.h"
#include "bridge/data_type_bridge.h"
#include "bridge/html_sanitizer.h"
#include "bridge/indexed_xml.h"
#include "bridge/pericope_sets.h"
#include "bridge/script_util.h"
#include "bridge/script_xslt.h"
#include "bridge/wordlink/wordlink_handler.h"
#include "core/log/log.h"
#include "core/params/parameter_text.h"
#include "core/script/script_arguments.h"
#include "core/script/script_lists.h"
#include "core/script/script_log.h"
#include "core/script/script_xml.h"
#include "core/unicode/utf8.h"
#include "frontend/window_controller.h"
#include "platform/event_loop.h"
#include "platform/script_engine.h"

namespace bridge {

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;
using script::Arguments;

namespace {

constexpr const char* kFacility = "Application";
constexpr const char* kSplashText = "Initializing COM...";

// Errors, warnings and information whenever logging is on; debug lines only
// at the debug level.
void Log(int level, const std::string& message) {
  const bool enabled = level >= kLogDebug ? LogLevelEnabled(kLogDebug) : LogLevelEnabled(kLogError);
  if (enabled) VLogMessage(level, kFacility, message);
}

VApplication& AppOf(ScriptHostObject& self) { return static_cast<VApplication&>(self); }

using script::IsNone;

ScriptValue HostValue(const std::shared_ptr<ScriptHostObject>& object) {
  return object ? ScriptValue::hostObject(object) : ScriptValue::null();
}

std::string Utf8(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.view()); }

const ScriptMethod kMethods[] = {
    {"ImportScript", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& name = script::RequiredText(arguments, 0, "scriptName != nil");
       script::CheckParameter(arguments[1].isObject(), "wso != nil");
       AppOf(self).importScript(name, arguments[1]);
       return ScriptValue();
     }},
    {"UserPreferences", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& path = script::RequiredText(arguments, 0, "prefsPath != nil");
       return ScriptValue::hostObject(AppOf(self).userPreferences(path));
     }},
    {"CreateParameters", 0,
     [](ScriptHostObject& self, Arguments) { return HostValue(AppOf(self).neighbours().createParameters()); }},
    {"CallSoon", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::number(AppOf(self).callSoon(arguments[0]));
     }},
    {"CancelCallSoon", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       AppOf(self).cancelCallSoon(script::IntegerArgument(arguments[0]));
       return ScriptValue();
     }},
    {"StringTable", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::string(AppOf(self).stringTable(script::OptionalText(arguments, 0)));
     }},
    {"ExecuteCommand", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& command = script::RequiredText(arguments, 0, "commandString != nil");
       return ScriptValue::boolean(AppOf(self).neighbours().executeCommandString(command));
     }},
    {"ExecuteCommandParamsObject", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       script::CheckParameter(!IsNone(arguments[0]), "params != nil");
       return ScriptValue::boolean(AppOf(self).neighbours().executeCommand(arguments[0]));
     }},
    {"CreateActiveXObject", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return AppOf(self).createActiveXObject(script::RequiredText(arguments, 0, "objectString != nil"));
     }},
    {"GetWindow", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       auto& application = AppOf(self);
       frontend::WindowController* controller =
           application.windowNamed(script::RequiredText(arguments, 0, "windowName != nil"));
       return controller ? application.neighbours().windowScriptObject(*controller) : ScriptValue::null();
     }},
    {"CreateSearchAgent", 0,
     [](ScriptHostObject& self, Arguments) { return HostValue(AppOf(self).neighbours().createSearchAgent()); }},
    {"Sleep", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       AppOf(self).sleep(script::IntegerArgument(arguments[0]));
       return ScriptValue();
     }},
    {"DescribeCommand", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const auto description = AppOf(self).describeCommand(script::RequiredText(arguments, 0, "commandString != nil"));
       return description ? ScriptValue::string(*description) : ScriptValue::null();
     }},
};

const ScriptProperty kProperties[] = {
    {"NamedFileTable", [](ScriptHostObject& self) { return HostValue(AppOf(self).namedFileTable()); }},
    {"UserInterfaceData", [](ScriptHostObject& self) { return HostValue(AppOf(self).userInterfaceData()); }},
    {"ScriptUtil", [](ScriptHostObject& self) { return HostValue(AppOf(self).scriptUtil()); }},
    {"Options", [](ScriptHostObject& self) { return HostValue(AppOf(self).applicationOptions()); }},
    {"ScriptLog", [](ScriptHostObject& self) { return HostValue(AppOf(self).scriptLog()); }},
    {"Librarian", [](ScriptHostObject& self) { return HostValue(AppOf(self).neighbours().librarian()); }},
    {"DataTypeManager", [](ScriptHostObject&) { return HostValue(SharedDataTypeManager()); }},
    {"MSXML", [](ScriptHostObject& self) { return HostValue(AppOf(self).msxml()); }},
    {"CitationFormats", [](ScriptHostObject& self) { return HostValue(AppOf(self).sharedCitationFormats()); }},
    {"MetadataConverter", [](ScriptHostObject&) { return HostValue(VMetadataConverter::sharedInstance()); }},
    {"Companies", [](ScriptHostObject& self) { return HostValue(AppOf(self).companies()); }},
    {"Application", [](ScriptHostObject& self) { return ScriptValue::hostObject(AppOf(self).shared_from_this()); }},
    {"Windows", [](ScriptHostObject& self) { return HostValue(AppOf(self).windows()); }},
    {"RecentWindows", [](ScriptHostObject& self) { return HostValue(AppOf(self).recentWindows()); }},
    {"SystemFileManager", [](ScriptHostObject&) { return HostValue(VFileManager::sharedInstance()); }},
    {"IndexedXml", [](ScriptHostObject& self) { return HostValue(AppOf(self).indexedXml()); }},
    {"PericopeSets", [](ScriptHostObject&) { return HostValue(VPericopeSets::sharedInstance()); }},
    {"DataFileManager", [](ScriptHostObject& self) { return HostValue(AppOf(self).dataFileManager()); }},
    {"WordLinkHandler", [](ScriptHostObject&) { return HostValue(VWordLinkHandler::sharedInstance()); }},
    {"BibleTools", [](ScriptHostObject& self) { return HostValue(AppOf(self).bibleTools()); }},
    {"BibleDataTypeReferenceConverter",
     [](ScriptHostObject& self) { return HostValue(AppOf(self).bibleDataTypeReferenceConverter()); }},
};
const ScriptClass kClass{"VApplication", kMethods, kProperties};

}  // namespace

std::shared_ptr<VApplication> VApplication::create(platform::EventLoop& loop, platform::UserDefaults& defaults,
                                                   ApplicationNeighbours& neighbours) {
  auto application = std::make_shared<VApplication>(loop, defaults, neighbours);
  // Pages reach the application again through the data type manager's Parent.
  SetDataTypeManagerParent(application);
  return application;
}

VApplication::VApplication(platform::EventLoop& loop, platform::UserDefaults& defaults,
                           ApplicationNeighbours& neighbours)
    : loop_(loop),
      defaults_(defaults),
      neighbours_(neighbours),
      callSoonCallbacks_(loop),
      scriptLog_(std::make_shared<VScriptLog>()),
      msxml_(std::make_shared<VMSXML>()),
      scriptUtil_(std::make_shared<VScriptUtil>()),
      bibleTools_(std::make_shared<VBibleTools>()),
      // Start-up reads every company file, once.
      companies_(std::make_shared<VCompanies>(VCompanies::defaultFolder())),
      dataFileManager_(std::make_shared<VDataFileManager>(VDataFileManager::defaultFolder())) {
  companyList_ = std::make_unique<CompanyList>(companies_);
  applicationOptions_ = std::make_shared<VApplicationOptions>(defaults_);
  ShellTables tables = ReadShellTables(script::ShellFolder());
  namedFileTable_ = std::move(tables.namedFileTable);
  userInterfaceData_ = std::move(tables.userInterfaceData);
  stringTable_ = std::move(tables.stringTable);
  neighbours_.setSplashStatusText(kSplashText);
  auto surface = [&neighbours](frontend::WindowController& controller) {
    return neighbours.windowScriptObject(controller);
  };
  windows_ = std::make_shared<VWindows>(surface);
  recentWindows_ = std::make_shared<VWindows>(surface);
}

VApplication::~VApplication() = default;

const ScriptClass& VApplication::scriptClass() const { return kClass; }

std::optional<std::string> VApplication::pathForNamedFile(const std::string& name) const {
  return namedFileTable_->fileForName(name);
}

std::shared_ptr<VBibleDataTypeReferenceConverter> VApplication::bibleDataTypeReferenceConverter() {
  if (!bibleDataTypeReferenceConverter_) bibleDataTypeReferenceConverter_ = VBibleDataTypeReferenceConverter::create();
  return bibleDataTypeReferenceConverter_;
}

std::shared_ptr<VIndexedXml> VApplication::indexedXml() {
  // The neighbours outlive every object a page may still hold.
  if (!indexedXml_)
    indexedXml_ = VIndexedXml::create([&neighbours = neighbours_] { return neighbours.libraryDataRoots(); });
  return indexedXml_;
}

const std::shared_ptr<VCitationFormats>& VApplication::sharedCitationFormats() {
  if (!citationFormats_) {
    IQelFileManager* files = neighbours_.citationFileManager();
    citationFormats_ = std::make_shared<VCitationFormats>(VCitationFormats::Services{
        files != nullptr ? files : VFileManager::sharedInstance()->qelFileManager(), &defaults_, RegisteredCatalogue(),
        VMetadataConverter::sharedInstance(),
        [&neighbours = neighbours_](const std::string& text) { neighbours.setSplashStatusText(text); }});
  }
  return citationFormats_;
}

std::string VApplication::sanitizeHtml(const std::string& html) const { return SanitizeHtml(html); }

CitationFormats* VApplication::citationFormats() { return sharedCitationFormats().get(); }

PericopeSets* VApplication::pericopeSets() { return VPericopeSets::sharedInstance().get(); }

std::shared_ptr<UserPreferences> VApplication::userPreferences(const std::string& path) {
  auto& preferences = userPreferencesMap_[path];
  if (!preferences) preferences = std::make_shared<VUserPreferences>(defaults_, path);
  return preferences;
}

std::shared_ptr<Report> VApplication::makeReport(std::string name, std::string path) const {
  return std::make_shared<VReport>(std::move(name), std::move(path));
}

void VApplication::windowControllerActivated(frontend::WindowController& controller) {
  windows_->addWindowControllerToTail(controller);
  recentWindows_->moveWindowControllerToHead(controller);
}

void VApplication::windowControllerClosed(frontend::WindowController& controller) {
  windows_->removeWindowController(controller);
  recentWindows_->removeWindowController(controller);
}

std::vector<frontend::WindowController*> VApplication::recentWindowControllers() const {
  return recentWindows_->allControllers();
}

std::vector<std::string> VApplication::getAssociatedResources(const std::string& associationType,
                                                              const std::string& resourceID, int* resourceIndex) {
  if (associationType != "parallel") {
    throw std::invalid_argument("Only parallel resource associations are supported.");
  }
  std::vector<std::string> result;
  if (const auto cached = m_dictResourceAssociations_.find(resourceID); cached != m_dictResourceAssociations_.end()) {
    result = cached->second;
  } else {
    const std::vector<std::string> types = neighbours_.resourceTypes(resourceID);
    std::string type = types.empty() ? std::string() : types.front();
    if (const std::size_t cut = type.find(".x-"); cut != std::string::npos) type.resize(cut);
    result = neighbours_.resourcesOfType(type);
    for (const std::string& member : result) m_dictResourceAssociations_[member] = result;
  }
  if (resourceIndex != nullptr) {
    const auto found = std::find(result.begin(), result.end(), resourceID);
    *resourceIndex = found == result.end() ? -1 : static_cast<int>(found - result.begin());
  }
  return result;
}

void VApplication::importScript(const std::string& name, const ScriptValue& windowScriptObject) {
  const auto entry = namedFileTable_->fileForName(name);
  if (!entry) {
    Log(kLogError, "No script file for requested name to import: " + name);
    return;
  }
  const std::string fullPath = (script::ShellFolder() / *entry).lexically_normal().string();
  const auto file = script::ShellFile(*entry);
  if (!file) {
    Log(kLogError, "Could not fild script to import: " + fullPath);
    return;
  }
  const auto text = script::ReadFileBytes(*file);
  platform::ScriptEngine* engine = windowScriptObject.asObject().engine();
  if (!text || engine == nullptr) {
    Log(kLogError, "Failed to load script from file during import: " + fullPath);
    return;
  }
  const auto result = engine->evaluate(*text, *entry);
  if (result.failed()) {
    Log(kLogError, "Imported script " + *entry + " failed at line " + std::to_string(result.failure().line) + ": " +
                       result.failure().message);
    return;
  }
  Log(kLogInfo, "Imported Script: " + *entry);
}

std::string VApplication::stringTable(const std::string& name) const {
  const auto found = stringTable_.find(name);
  if (found != stringTable_.end()) return found->second;
  Log(kLogWarning, "Could not find item in string table: " + name);
  return {};
}

ScriptValue VApplication::createActiveXObject(const std::string& name) {
  if (name == "Utility.QelParameters") {
    if (auto parameters = neighbours_.createParameters()) return ScriptValue::hostObject(std::move(parameters));
  } else if (name == "Utility.QelStrings") {
    return ScriptValue::hostObject(std::make_shared<VStrings>());
  } else if (name == "Utility.QelIntegers") {
    return ScriptValue::hostObject(std::make_shared<VIntegers>());
  } else if (name == "LibraryTools.QelSearchResultsGrid" || name == "LibraryTools.QelSearchResultsReferenceGrid") {
    // The search windows make the results grids.
    if (auto grid = neighbours_.createResultsGrid(name)) return ScriptValue::hostObject(std::move(grid));
  }
  Log(kLogError, "Attempt to create ActiveXObject(" + name + ") failed!");
  return ScriptValue::null();
}

frontend::WindowController* VApplication::windowNamed(const std::string& name) const {
  for (frontend::WindowController* controller : windows_->allControllers()) {
    if (controller->windowKey() == name) return controller;
  }
  return nullptr;
}

void VApplication::sleep(std::int32_t milliseconds) {
  loop_.runFor(std::chrono::milliseconds(std::max<std::int32_t>(milliseconds, 0)));
}

std::optional<std::string> VApplication::describeCommand(const std::string& commandString) {
  NameValueMap parameters;
  ParseNameValuePairs(parameters, UTF8ToUString(commandString.data(), commandString.size()));
  if (Utf8(LookupNameValue(parameters, u"")) != "jump") {
    Log(kLogError, "Cannot describe command: " + commandString);
    return std::string();
  }
  const std::string resourceID = Utf8(LookupNameValue(parameters, u"res"));
  const auto title = neighbours_.resourceTitle(resourceID);
  if (!title) return std::nullopt;
  const std::string position = Utf8(LookupNameValue(parameters, u"pos"));
  if (position.empty()) return title;
  const std::string description = neighbours_.describePosition(resourceID, position);
  return description.empty() ? *title : *title + ": " + description;
}

}  // namespace bridge
