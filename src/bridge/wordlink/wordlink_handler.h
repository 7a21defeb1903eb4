// `VWordLinkHandler`: the application's one WordLink service. It owns the
// WordLink model, builds it at start-up from the data type definitions and
// the installed resources or reads it from the cache file
// (wordlink_cache.h), adds the verbs of resources installed while running
// (the catalogue's "VResourcesHaveChangedNotification") and answers the rest
// of the program: a reference's data type, the verbs to offer, WordLink
// runs, the command that opens a reference with a chosen verb, and the
// preferred Bible. It also tells the text engine which data types show as
// hyperlinks and in which colour (RegisterWordLinkDataTypes).
//
// Start-up (create):
//   - the catalogue cleared its caches: rebuild;
//   - else read the cache file; a missing, damaged or stale file (built from
//     another "DataTypeVerbs.xml" or other definition files) is logged once
//     and rebuilds;
//   - a rebuild asks every installed resource; a cache read asks only the
//     resources of the latest discovery when the catalogue reports changes;
//     either writes the file again;
//   - the user's promoted and disabled verbs are applied last: they live in
//     the user defaults, never in the file.
// A resource removed from the library keeps its verbs until a rebuild.
//
// Pages see DataTypes(reference), WordLink(reference, options, count,
// preferred) and MakeResourceVerb(value). Runs from WordLink's worker thread
// read the model's snapshots; everything else belongs to the main thread.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/wordlink/wordlink_data_types.h"
#include "bridge/wordlink/wordlink_linker.h"
#include "core/interfaces/word_link_data_types.h"
#include "frontend/bridge.h"
#include "frontend/shell.h"
#include "platform/notification_center.h"
#include "platform/script_value.h"

namespace bridge {

inline constexpr const char* kResourcesHaveChangedNotificationName = "VResourcesHaveChangedNotification";

struct WordLinkHandlerServices {
  WordLinkServices model;
  std::filesystem::path verbFile;
  std::filesystem::path cacheFile;
  // Null: no resources are installed.
  shell::ResourceManager* catalogue = nullptr;
  // Null: installs while running are not observed.
  platform::NotificationCenter* notifications = nullptr;
  // The splash window's status line; may be empty.
  std::function<void(const std::string&)> splash;
  WordLinkRunServices runs;

  // The shared manager, the standard user defaults, the program's verb file
  // and cache folder, the engine's scorer.
  static WordLinkHandlerServices standard(shell::ResourceManager* catalogue,
                                          platform::NotificationCenter* notifications,
                                          std::function<void(const std::string&)> splash);
};

class VWordLinkHandler final : public WordLinkHandler,
                               public platform::ScriptHostObject,
                               public IWordLinkDataTypes,
                               public std::enable_shared_from_this<VWordLinkHandler> {
 public:
  // Starts the handler and makes it the shared instance and the engine's
  // WordLink data types; both last until it goes, then go back to the
  // newest handler made before it that still lives.
  static std::shared_ptr<VWordLinkHandler> create(WordLinkHandlerServices services);
  // The handler made last that still lives; null before start-up.
  static std::shared_ptr<VWordLinkHandler> sharedInstance();

  explicit VWordLinkHandler(WordLinkHandlerServices services);
  ~VWordLinkHandler() override;
  VWordLinkHandler(const VWordLinkHandler&) = delete;
  VWordLinkHandler& operator=(const VWordLinkHandler&) = delete;

  const platform::ScriptClass& scriptClass() const override;

  VWordLinkDataTypes& dataTypes() { return *dataTypes_; }
  // Start-up is over: later writes of the file show nothing.
  void forgetSplash() { services_.splash = nullptr; }
  // The program is ending: a page may still hold the handler, but the
  // catalogue it asks goes, and the librarian behind the resources its runs
  // keep open.
  void stopObserving() {
    observing_.remove();
    if (services_.runs.scorer) services_.runs.scorer->release();
  }
  const std::filesystem::path& cacheFile() const { return services_.cacheFile; }

  // The model's data type of the reference; null when none.
  WordLinkDataTypeRef dataTypeNamed(const std::string& reference) const;
  // One run; nothing when the reference has no data type. `count`
  // 0xFFFFFFFF: no limit.
  std::optional<std::vector<shell::VVestamarParameters>> runWordLink(const std::string& reference,
                                                                     const shell::VVestamarParameters& options,
                                                                     std::uint32_t count,
                                                                     const std::vector<std::string>& preferred,
                                                                     std::shared_ptr<shell::JobCallback> job);
  // The command that opens the reference with the verb: "jump" to the
  // resource of a resource verb, else the verb's own command; "ref" set in
  // both. Nothing for an unknown verb or reference.
  std::optional<shell::VVestamarParameters> executeCommandForReference(const std::string& reference,
                                                                       const std::string& verb) const;
  // The name of the default verb at the index; nothing outside the list.
  std::optional<std::string> verbForDataType(const std::string& reference, std::size_t index) const;

  // The cache file. A read that finds no usable model leaves none (a
  // stale one included) and says why in the log.
  bool readCacheFromDisk();
  void writeCacheToDisk();
  // The catalogue's latest discovery joins the model, and the file is
  // written; the resources runs kept open are let go.
  void resourcesHaveChanged();

  // WordLinkHandler.
  std::optional<WordLinkDataType> dataTypeForReference(const std::string& reference) override;
  std::optional<std::string> getExecuteCommandForReference(const std::string& reference,
                                                           const std::string& verb) override;
  std::vector<shell::VVestamarParameters> wordLink(const std::string& reference,
                                                   const shell::VVestamarParameters& options, int count,
                                                   const std::vector<std::string>& preferredResourceIDs,
                                                   const std::shared_ptr<shell::JobCallback>& job) override;
  std::vector<WordLinkDataType> sortedDataTypes() override;
  std::optional<std::string> defaultBibleResourceID() override;
  void setDefaultBibleResourceID(const std::string& resourceID) override;

  // IWordLinkDataTypes.
  bool FindDataType(std::u16string_view name, WordLinkDataTypeInfo& info) override;

 private:
  void start();
  void splash(const char* text) const;

  WordLinkHandlerServices services_;
  std::unique_ptr<VWordLinkDataTypes> dataTypes_;
  platform::NotificationToken observing_;
};

}  // namespace bridge
