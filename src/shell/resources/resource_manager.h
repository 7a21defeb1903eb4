// The front end's catalogue of installed resource files (`VResourceManager`):
// finds the resource files in the user's resource folders, reads each one's
// record, keeps the newest file of each resource ID as its catalogue entry,
// answers look-ups by resource ID and alternate ID, builds the sorted lists
// of each kind, keeps the folder list and announces changes.
//
// Discovery, folder editing and the kind lists belong to the main thread.
// Look-ups may come from any thread: they read an immutable snapshot of the
// three maps, which a discovery replaces whole.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/script_value.h"
#include "shell/resources/resource_record.h"
#include "shell/windows/window_seams.h"

namespace platform {
class NotificationCenter;
class UserDefaults;
}  // namespace platform

namespace shell {

inline constexpr const char* kResourcesHaveChangedNotification = "VResourcesHaveChangedNotification";
inline constexpr const char* kResourcePathsChangedNotification = "VResourcePathsChangedNotification";
inline constexpr const char* kResourceManagerObject = "VResourceManager";
inline constexpr const char* kResourcePathsKey = "ResourcePaths";
inline constexpr const char* kResourceCacheRebuildKey = "ResourceCacheRebuild";

inline constexpr const char* kBibleTypePrefix = "text.monograph.bible";
inline constexpr const char* kBibleNotesTypePrefix = "text.monograph.notes.bible";
inline constexpr const char* kCommentaryTypePrefix = "text.monograph.commentary.bible";
inline constexpr const char* kCrossReferencesTypePrefix = "text.monograph.cross-references.bible";
inline constexpr const char* kGrammarTypePrefix = "text.monograph.grammar";
inline constexpr const char* kReverseInterlinearTypePrefix = "text.monograph.reverse-interlinear";

using ResourceRecord = std::shared_ptr<const VResource>;
using ResourceList = std::vector<ResourceRecord>;

// A recorded file's size and modification time when it was read: a file
// replaced in place under the same path is read again.
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modifiedNanoseconds = 0;

  bool operator==(const FileStamp&) const = default;
  // Nothing when the file cannot be examined.
  static std::optional<FileStamp> of(const std::string& path);
};

// The three maps of the catalogue at one moment.
struct ResourceMaps {
  // Every file read successfully, by standardized path.
  std::unordered_map<std::string, ResourceRecord> pathToResource;
  // The catalogue proper: the record chosen for each resource ID.
  std::unordered_map<std::string, ResourceRecord> resourceIDToResource;
  // Alternate resource ID → resource ID.
  std::unordered_map<std::string, std::string> aliasToResourceID;
  // The stamp of each path of `pathToResource` when it was read.
  std::unordered_map<std::string, FileStamp> pathStamps;
};

// The configuration data of the catalogue: base names of resource files
// never catalogued (lower case) and the resource IDs that are grammars
// whatever their types.
struct ResourceConfiguration {
  std::set<std::string> ignoredNames;
  std::set<std::string> grammarResourceIDs;

  // Read from the program's system data; missing files give empty lists.
  static ResourceConfiguration load();
};

// Where the metadata cache plugs in (resource_metadata_cache.h has the
// file). Without one every start reads every file.
class ResourceMetadataCache {
 public:
  virtual ~ResourceMetadataCache() = default;
  virtual bool exists() = 0;
  // The maps of the cache file; nothing when it is unreadable, cut off, of
  // another version or not a cache at all.
  virtual std::optional<ResourceMaps> read() = 0;
  // Failures are logged; the catalogue runs on with its maps in memory.
  virtual void write(const ResourceMaps& maps) = 0;
};

// What the catalogue tells or asks the rest of the application.
struct ResourceManagerSeams {
  // The splash window's status line during start-up.
  std::function<void(const std::string&)> setSplashStatusText;
  // The resource IDs open in resource windows; without it, the window registry
  // when one is registered.
  std::function<std::vector<std::string>()> listOfOpenResourceIDs;
  // Told of every resource file a discovery is about to read.
  std::function<void(const std::string& path)> readingResourceFile;
};

class VResourceManager final : public platform::ScriptHostObject {
 public:
  // The start-up sequence: registers the folder default, scans the folders,
  // reads the cache unless a rebuild is asked for, and runs a discovery.
  VResourceManager(platform::UserDefaults& defaults, platform::NotificationCenter& center,
                   ResourceConfiguration configuration, ResourceManagerSeams seams = {},
                   ResourceMetadataCache* cache = nullptr);
  ~VResourceManager() override;
  VResourceManager(const VResourceManager&) = delete;
  VResourceManager& operator=(const VResourceManager&) = delete;

  // Registers the one shared folder as the "ResourcePaths" default.
  static void registerDefaults(platform::UserDefaults& defaults);

  // Rescans the folders and reads the files not read before.
  void discoverInstalledResources();
  bool resourcesHaveChanged() const { return resourcesHaveChanged_; }
  bool cachesHaveBeenCleared() const { return cachesHaveBeenCleared_; }
  const ResourceList& lastInstalledResources() const { return lastInstalledResources_; }
  void clearResourceMaps();
  void clearCachedResourceCollections();
  // Replaces the three maps by the cache's; false (maps untouched) when there
  // is no cache or it is unusable.
  bool readCacheFromDisk();
  void writeCacheToDisk();
  const std::vector<std::string>& resourceDirectoryContents() const { return resourceDirectoryContents_; }

  // Look-ups; safe from any thread.
  std::shared_ptr<const ResourceMaps> maps() const;
  ResourceRecord resourceForResourceID(const std::string& resourceID) const;
  ResourceList installedResources() const;
  // Every file of the ID (alternate IDs not included), the catalogue entry first.
  ResourceList allPathsForResourceID(const std::string& resourceID) const;
  ResourceList openResources() const;
  std::vector<std::string> preferredTitlesForResourceIDs(const std::vector<std::string>& resourceIDs) const;
  bool isBibleResource(const std::string& resourceID) const;
  std::vector<std::string> resourceIDsWithTypePrefix(const std::string& typePrefix) const;
  std::vector<std::string> allOfType(const std::string& typePrefix) const;
  // Nothing when the ID has no record.
  std::optional<std::string> preferredTitleOfResource(const std::string& resourceID) const;
  std::optional<std::string> getSortableResourceTitle(const std::string& resourceID) const;
  std::optional<std::string> escapedPathOfResource(const std::string& resourceID) const;

  // The kind lists, sorted by sort title; built on first request (main thread).
  const ResourceList& bibleResources();
  const ResourceList& commentaryResources();
  const ResourceList& crossReferenceResources();
  const ResourceList& bibleDictionaryResources();
  const ResourceList& grammarResources();
  const ResourceList& sermonIllustrationResources();
  const ResourceList& reverseInterlinearResources();
  std::vector<std::string> bibleResourceIDs();
  std::vector<std::string> bibleResourceTitles();
  std::vector<std::string> commentaryResourceIDs();
  std::vector<std::string> commentaryResourceTitles();

  // The folder list, in the user's order; changes are saved at once and read
  // at the next discovery.
  const std::vector<std::string>& resourcePaths() const { return resourcePaths_; }
  void addResourcePath(const std::string& path);
  void removeResourcePathAtIndex(std::size_t index);
  void moveResourcePathUpAtIndex(std::size_t index);
  void moveResourcePathDownAtIndex(std::size_t index);
  void savePathsToDefaults();
  // The preferences window's table of folders: one row per folder, the
  // folder's path in every column; a row past the end (a table not yet
  // reloaded after a removal) shows an empty text.
  std::size_t numberOfRowsInTableView() const { return resourcePaths_.size(); }
  std::string objectValueForTableColumn(std::string_view column, std::size_t row) const;

  const platform::ScriptClass& scriptClass() const override;

 private:
  enum Kind { kBible, kCommentary, kCrossReference, kBibleDictionary, kGrammar, kSermonIllustration,
              kReverseInterlinear, kKindCount };

  std::vector<std::string> contentsOfResourceDirectories() const;
  void discoverNewResources();
  bool discoverResourceAtPath(const std::string& path, ResourceMaps& maps);
  bool forgetChangedFile(const std::string& path, ResourceMaps& maps);
  const ResourceList& kindList(Kind kind);
  bool belongs(Kind kind, const VResource& record) const;
  void setMaps(std::shared_ptr<const ResourceMaps> maps);

  platform::UserDefaults& defaults_;
  platform::NotificationCenter& center_;
  ResourceConfiguration configuration_;
  ResourceManagerSeams seams_;
  ResourceMetadataCache* cache_;

  mutable std::mutex mapsMutex_;
  std::shared_ptr<const ResourceMaps> maps_;

  std::vector<std::string> resourcePaths_;
  std::vector<std::string> resourceDirectoryContents_;
  std::optional<ResourceList> kindLists_[kKindCount];
  bool cachesHaveBeenCleared_ = false;
  bool resourcesHaveChanged_ = false;
  ResourceList lastInstalledResources_;
};

// The catalogue as the other front-end areas reach it (frontend/shell.h).
// The program registers it; pages see the manager itself as `Librarian`.
class ResourceManagerFrontend final : public ResourceManager {
 public:
  explicit ResourceManagerFrontend(VResourceManager& manager) : manager_(manager) {}

  ResourceRef resourceForResourceID(const std::string& resourceID) const override;
  std::vector<ResourceRef> installedResources() const override;
  std::vector<ResourceRef> openResources() const override;
  std::vector<ResourceRef> lastInstalledResources() const override;
  bool resourcesHaveChanged() const override { return manager_.resourcesHaveChanged(); }
  bool cachesHaveBeenCleared() const override { return manager_.cachesHaveBeenCleared(); }
  bool isBibleResource(const std::string& resourceID) const override { return manager_.isBibleResource(resourceID); }
  std::vector<ResourceRef> allPathsForResourceID(const std::string& resourceID) const override;
  std::vector<std::string> resourceIDsWithTypePrefix(const std::string& typePrefix) const override {
    return manager_.resourceIDsWithTypePrefix(typePrefix);
  }
  std::vector<std::string> allOfType(const std::string& typePrefix) const override {
    return manager_.allOfType(typePrefix);
  }
  std::vector<std::string> bibleResourceIDs() override { return manager_.bibleResourceIDs(); }
  std::shared_ptr<platform::ScriptHostObject> librarian() override;
  std::shared_ptr<bridge::ResourceObject> openResource(const std::string& resourceID) const override;

 private:
  VResourceManager& manager_;
};

// The catalogue as the window registry asks it.
class ResourceManagerCatalogue final : public ResourceCatalogue {
 public:
  explicit ResourceManagerCatalogue(const VResourceManager& manager) : manager_(manager) {}
  std::optional<CatalogueRecord> resourceForResourceID(const std::string& resourceID) override;

 private:
  const VResourceManager& manager_;
};

}  // namespace shell
