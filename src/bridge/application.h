// The application object of pages (`VApplication`): the Shell folder's
// tables, per-path preferences, command strings, deferred calls, objects by
// class name, the window lists, the script log and the shared script objects
// of the engine's components. Pages see it as `Application`; the front end
// reaches it through frontend/bridge.h.
//
// Start-up reads "NamedFileTable.xml" and "StringTable.xml" from the Shell
// folder (script::ShellFolder()); a missing or broken table leaves its part
// empty. Shared objects whose classes are not built yet read as null.
//
// Sleep runs the event loop, so timers, posted work, notifications and
// deferred calls run inside it. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bridge/application_seams.h"
#include "bridge/deferred_calls.h"
#include "bridge/script_windows.h"
#include "bridge/shell_tables.h"
#include "bridge/user_preferences.h"
#include "frontend/bridge.h"

class VScriptLog;

namespace platform {
class EventLoop;
class UserDefaults;
}  // namespace platform

namespace bridge {

class VScriptUtil;
class VBibleDataTypeReferenceConverter;
class VBibleTools;
class VCitationFormats;
class VCompanies;
class VDataFileManager;
class VIndexedXml;
class VMSXML;
class VPericopeSets;

class VApplication final : public Application, public std::enable_shared_from_this<VApplication> {
 public:
  // Everything given outlives the object.
  static std::shared_ptr<VApplication> create(platform::EventLoop& loop, platform::UserDefaults& defaults,
                                              ApplicationNeighbours& neighbours);
  VApplication(platform::EventLoop& loop, platform::UserDefaults& defaults, ApplicationNeighbours& neighbours);
  ~VApplication() override;

  const platform::ScriptClass& scriptClass() const override;

  // Application
  std::shared_ptr<platform::ScriptHostObject> pageObject() override { return shared_from_this(); }
  std::optional<std::string> pathForNamedFile(const std::string& name) const override;
  std::shared_ptr<UserPreferences> userPreferences(const std::string& path) override;
  std::shared_ptr<Report> makeReport(std::string name, std::string path) const override;
  void windowControllerActivated(frontend::WindowController& controller) override;
  void windowControllerClosed(frontend::WindowController& controller) override;
  std::vector<frontend::WindowController*> recentWindowControllers() const override;
  std::vector<frontend::WindowController*> windowControllers() const override { return windows_->allControllers(); }
  void processAllCallSoons() override { callSoonCallbacks_.processAll(); }
  CitationFormats* citationFormats() override;
  PericopeSets* pericopeSets() override;
  Companies* companyList() override { return companyList_.get(); }
  std::string sanitizeHtml(const std::string& html) const override;
  std::vector<std::string> getAssociatedResources(const std::string& associationType, const std::string& resourceID,
                                                  int* resourceIndex = nullptr) override;

  // Script methods.
  // Evaluates the named file's script in the engine of `windowScriptObject`;
  // only regular files inside the Shell folder are read.
  void importScript(const std::string& name, const platform::ScriptValue& windowScriptObject);
  std::int32_t callSoon(platform::ScriptValue callback) { return callSoonCallbacks_.callSoon(std::move(callback)); }
  void cancelCallSoon(std::int32_t cookie) { callSoonCallbacks_.cancelCallSoon(cookie); }
  // The text under the name; "" (with a warning) for a name not held.
  std::string stringTable(const std::string& name) const;
  // A new object of the class name, compared exactly; none otherwise.
  platform::ScriptValue createActiveXObject(const std::string& name);
  // The first window of Windows whose key is the name, or null.
  frontend::WindowController* windowNamed(const std::string& name) const;
  void sleep(std::int32_t milliseconds);
  // A "jump" command's resource title, with its position described when it
  // has one; "" for other verbs; none when the catalogue lacks the resource.
  std::optional<std::string> describeCommand(const std::string& commandString);

  ApplicationNeighbours& neighbours() const { return neighbours_; }
  const std::shared_ptr<VNamedFileTable>& namedFileTable() const { return namedFileTable_; }
  const std::shared_ptr<VUserInterfaceData>& userInterfaceData() const { return userInterfaceData_; }
  const std::shared_ptr<VApplicationOptions>& applicationOptions() const { return applicationOptions_; }
  const std::shared_ptr<VScriptLog>& scriptLog() const { return scriptLog_; }
  const std::shared_ptr<VMSXML>& msxml() const { return msxml_; }
  const std::shared_ptr<VScriptUtil>& scriptUtil() const { return scriptUtil_; }
  // Made with the object, over the program's data and the registered
  // catalogue.
  const std::shared_ptr<VBibleTools>& bibleTools() const { return bibleTools_; }
  // Made at the first request; null, logged, when it cannot be made.
  std::shared_ptr<VBibleDataTypeReferenceConverter> bibleDataTypeReferenceConverter();
  // Made with the object over the data root: the company files are read
  // then, once.
  const std::shared_ptr<VCompanies>& companies() const { return companies_; }
  const std::shared_ptr<VDataFileManager>& dataFileManager() const { return dataFileManager_; }
  // Made at the first request, opening files below the neighbours' data
  // roots only; null, logged, when it cannot be made.
  std::shared_ptr<VIndexedXml> indexedXml();
  // Made at the first request over the engine's shared file manager, the
  // user defaults and the registered catalogue; its making shows the splash
  // text.
  const std::shared_ptr<VCitationFormats>& sharedCitationFormats();
  const std::shared_ptr<VWindows>& windows() const { return windows_; }
  const std::shared_ptr<VWindows>& recentWindows() const { return recentWindows_; }
  std::size_t pendingCallSoons() const { return callSoonCallbacks_.pending(); }

 private:
  platform::EventLoop& loop_;
  platform::UserDefaults& defaults_;
  ApplicationNeighbours& neighbours_;

  DeferredCalls callSoonCallbacks_;
  std::map<std::string, std::string> stringTable_;
  std::shared_ptr<VNamedFileTable> namedFileTable_;
  std::map<std::string, std::shared_ptr<VUserPreferences>> userPreferencesMap_;
  std::map<std::string, std::vector<std::string>> m_dictResourceAssociations_;
  std::shared_ptr<VUserInterfaceData> userInterfaceData_;
  std::shared_ptr<VApplicationOptions> applicationOptions_;
  std::shared_ptr<VScriptLog> scriptLog_;
  std::shared_ptr<VMSXML> msxml_;
  std::shared_ptr<VScriptUtil> scriptUtil_;
  std::shared_ptr<VBibleTools> bibleTools_;
  std::shared_ptr<VBibleDataTypeReferenceConverter> bibleDataTypeReferenceConverter_;
  std::shared_ptr<VCompanies> companies_;
  std::unique_ptr<Companies> companyList_;
  std::shared_ptr<VDataFileManager> dataFileManager_;
  std::shared_ptr<VIndexedXml> indexedXml_;
  std::shared_ptr<VCitationFormats> citationFormats_;
  std::shared_ptr<VWindows> windows_;
  std::shared_ptr<VWindows> recentWindows_;
};

}  // namespace bridge
