/*
 * Catalogues the resource files found in the user's folders and answers look-ups by ID, type and
 * subject. Start-up loads the cached maps or clears them; discovery then compares them with the
 * folder listing, reads new and changed files into a copy, publishes the copy whole, writes the
 * cache and posts the change. Look-ups take one published snapshot and read it without the lock.
 * The lists per kind are built on demand from the same records and dropped when the catalogue
 * changes. Edits of the folder list are saved and announced but do not themselves start a
 * discovery.
 */
#include "shell/resources/resource_manager.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "frontend/registry.h"
#include "platform/folders.h"
#include "platform/notification_center.h"
#include "platform/user_defaults.h"
#include "shell/resources/resource_script.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

constexpr const char* kResourceManagerFacility = "ResourceManager";
// Must stay in lower case and keep its dot, because a file's extension is lowered, dot included,
// before the two are compared.
constexpr const char* kResourceExtension = ".qelhvr";
// Room reserved for the listing up front, not a limit: a longer listing makes the vector grow.
constexpr std::size_t kScanCapacity = 5000;

// The caller has built the text before the level is tested here, so costly messages are guarded
// with LogLevelEnabled() where they are put together.
void logLine(int level, std::string_view facility, const std::string& text) {
  if (LogLevelEnabled(level)) VLogMessage(level, facility, text);
}

// Changes A to Z and nothing else, whatever the locale, so the bytes of multi-byte UTF-8
// characters pass through intact.
std::string asciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}


// One entry per line; blank lines and lines starting with "#" say nothing.
std::set<std::string> readList(const fs::path& file, bool lowerCase) {
  std::set<std::string> entries;
  // A file that cannot be opened yields no lines, and so an empty set rather than an error.
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::size_t last = line.find_last_not_of(" \t\r");
    // The carriage return counts as blank, so files with CRLF line ends read the same. For two
    // spaces, "Foo Bar", a space and a carriage return, first is 2 and last is 8, which gives the
    // 7 characters of the entry.
    std::string entry = line.substr(first, last - first + 1);
    entries.insert(lowerCase ? asciiLower(entry) : entry);
  }
  return entries;
}

// A file path made safe for a URL: UTF-8 bytes outside the characters a URL
// may carry as they are become %XX.
std::string addPercentEscapes(std::string_view text) {
  // The slash is kept so that the path keeps its separators. The percent sign is missing on
  // purpose of the scheme: a literal one becomes %25 and cannot be taken for an escape.
  static constexpr std::string_view kKept = "!$&'()*+,-./:;=?@_~";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  // The byte must be unsigned, or the shift below would give a negative index for values above
  // 127. The two bytes C3 A9 of an accented e become "%C3%A9".
  for (unsigned char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 kKept.find(static_cast<char>(c)) != std::string_view::npos;
    if (plain) {
      escaped += static_cast<char>(c);
    } else {
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 15];
    }
  }
  return escaped;
}

void sortBySortTitle(ResourceList& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const ResourceRecord& a, const ResourceRecord& b) { return a->comparePreferredSortTitle(*b) < 0; });
}

std::vector<std::string> idsOf(const ResourceList& list) {
  std::vector<std::string> ids;
  ids.reserve(list.size());
  for (const auto& record : list) ids.push_back(record->resourceID());
  return ids;
}

// A case-sensitive prefix test on the display form; either prefix is enough, so "Homiletic" also
// takes in a subject that begins "Homiletical".
bool anySubjectStartsWith(const VResource& record, std::string_view a, std::string_view b) {
  for (const auto& subject : record.normalizedSubjects()) {
    const std::string_view display = subject.displayString;
    if (display.starts_with(a) || display.starts_with(b)) return true;
  }
  return false;
}

}  // namespace

// Size and modification time stand in for the contents, with the time in nanoseconds: 12 s and 5
// ns become 12000000005. A file that cannot be examined has no stamp, and as an empty optional
// differs from any recorded stamp, discovery treats such a file as changed.
std::optional<FileStamp> FileStamp::of(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(info.st_size),
                   static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// The names are lowered but the grammar IDs stay as written, because belongs() looks an ID up by
// its exact spelling.
ResourceConfiguration ResourceConfiguration::load() {
  fs::path folder = platform::Folders::systemData() / "ResourceCatalogue";
  ResourceConfiguration configuration;
  configuration.ignoredNames = readList(folder / "ignored-resource-names.txt", true);
  configuration.grammarResourceIDs = readList(folder / "grammar-resource-ids.txt", false);
  return configuration;
}

void VResourceManager::registerDefaults(platform::UserDefaults& defaults) {
  // The closing slash matches the form addResourcePath() stores, so that adding this same folder
  // again is recognised as a duplicate.
  std::string shared = (platform::Folders::dataRoot() / "Resources").string() + "/";
  defaults.registerDefaults({{kResourcePathsKey, platform::PropertyArray{platform::PropertyValue(shared)}}});
}

VResourceManager::VResourceManager(platform::UserDefaults& defaults, platform::NotificationCenter& center,
                                   ResourceConfiguration configuration, ResourceManagerSeams seams,
                                   ResourceMetadataCache* cache)
    : defaults_(defaults),
      center_(center),
      configuration_(std::move(configuration)),
      seams_(std::move(seams)),
      cache_(cache),
      maps_(std::make_shared<ResourceMaps>()) {
  // Has to come before the paths are read below, since on a first start the registered folder is
  // the one that arrayValue() can supply.
  registerDefaults(defaults_);
  logLine(kLogNotice, kResourceManagerFacility, "Resource Manager is initializing");
  for (const auto& value : defaults_.arrayValue(kResourcePathsKey)) {
    if (const std::string* path = value.get<std::string>()) resourcePaths_.push_back(*path);
  }
  if (LogLevelEnabled(kLogInfo)) {
    std::string joined;
    for (const auto& path : resourcePaths_) joined += (joined.empty() ? "" : "; ") + path;
    VLogMessage(kLogInfo, kResourceManagerFacility, "User resource paths: " + joined);
  }
  resourceDirectoryContents_ = contentsOfResourceDirectories();

  bool haveMaps = false;
  if (defaults_.boolValue(kResourceCacheRebuildKey)) {
    logLine(kLogInfo, kResourceManagerFacility, "Forcing resource cache rebuild");
    // The request is removed and saved before the rebuild, so that it is served once and not at
    // every start. A failed save is logged and the rebuild goes ahead.
    defaults_.remove(kResourceCacheRebuildKey);
    try {
      defaults_.save();
    } catch (const std::exception&) {
      logLine(kLogError, kResourceManagerFacility,
              std::string("Could not save the user defaults: ") + util::DescribeCurrentException());
    }
  } else if (cache_ != nullptr && cache_->exists()) {
    haveMaps = readCacheFromDisk();
  }
  // Reached after a forced rebuild, without a cache or when the cache could not be read. Clearing
  // also sets the flag that makes the discovery below read the whole listing.
  if (!haveMaps) clearResourceMaps();
  discoverNewResources();

  if (LogLevelEnabled(kLogInfo)) {
    VLogMessage(kLogInfo, "InstalledResources", "All installed resources follow:");
    for (const auto& record : installedResources()) {
      VLogMessage(kLogInfo, "InstalledResources",
                  "  Filename: " + fs::path(record->fullPathToFile()).filename().string() +
                      " ; ResourceID: " + record->resourceID() + " ; Version: " + record->version());
    }
    VLogMessage(kLogInfo, "InstalledResources", "End installed resources");
  }
}

VResourceManager::~VResourceManager() = default;

// The lock covers just the copying of the pointer. The caller then reads maps that are not altered
// after publication, and its share keeps them alive when setMaps() installs others, so a method
// should call this once and use that snapshot throughout.
std::shared_ptr<const ResourceMaps> VResourceManager::maps() const {
  std::lock_guard lock(mapsMutex_);
  return maps_;
}

void VResourceManager::setMaps(std::shared_ptr<const ResourceMaps> maps) {
  std::lock_guard lock(mapsMutex_);
  maps_ = std::move(maps);
}

void VResourceManager::discoverInstalledResources() {
  // The listing is renewed first because discoverNewResources() works from the stored one and does
  // not look at the folders itself.
  resourceDirectoryContents_ = contentsOfResourceDirectories();
  discoverNewResources();
}

std::vector<std::string> VResourceManager::contentsOfResourceDirectories() const {
  std::vector<std::string> paths;
  paths.reserve(kScanCapacity);
  for (const auto& folder : resourcePaths_) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
      logLine(kLogWarning, kResourceManagerFacility, "Encountered invalid path while discovering resources: " + folder);
      continue;
    }
    std::vector<std::string> names;
    // Subfolders are not entered. An error while listing ends the loop without an exception, and
    // the names gathered so far are kept.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      std::string name = it->path().filename().string();
      if (asciiLower(it->path().extension().string()) == kResourceExtension) names.push_back(name);
    }
    // A listing's order is the file system's; sorted, a start reads the
    // files of a folder in the same order every time.
    std::sort(names.begin(), names.end());
    // Normalised, since recorded paths are compared as plain text: "/a//b" and "/a/b" would
    // otherwise count as two files.
    for (const auto& name : names) paths.push_back((fs::path(folder) / name).lexically_normal().string());
  }
  return paths;
}

void VResourceManager::discoverNewResources() {
  if (seams_.setSplashStatusText) seams_.setSplashStatusText("Discovering resources...");
  std::shared_ptr<const ResourceMaps> current = maps();
  std::vector<std::string> newPaths;
  std::vector<std::string> changedPaths;
  std::size_t unrecorded = 0;
  for (const auto& path : resourceDirectoryContents_) {
    // A file that gave no record earlier was not entered in the maps, so it counts as new and is
    // tried again at each discovery.
    if (!current->pathToResource.count(path)) {
      newPaths.push_back(path);
      ++unrecorded;
      continue;
    }
    // A recorded file whose size or modification time moved was replaced
    // under the same path: its recorded metadata may be out of date.
    auto stamp = current->pathStamps.find(path);
    if (stamp == current->pathStamps.end() || FileStamp::of(path) != stamp->second) {
      newPaths.push_back(path);
      changedPaths.push_back(path);
    }
  }
  // A recorded file is gone: start over from the files themselves. Checked
  // after a clearing too, or a removed file would stay catalogued for good.
  std::size_t known = resourceDirectoryContents_.size() - unrecorded;
  // Of 10 listed files with 2 unrecorded, 8 are known; if the maps hold 9 paths, one recorded file
  // is no longer in the listing.
  if (current->pathToResource.size() > known) {
    cachesHaveBeenCleared_ = true;
    current = std::make_shared<const ResourceMaps>();
  }
  if (cachesHaveBeenCleared_) {
    newPaths = resourceDirectoryContents_;
    changedPaths.clear();
  }

  // The list tells what this discovery has catalogued, not what earlier ones did.
  lastInstalledResources_.clear();
  auto next = std::make_shared<ResourceMaps>(*current);
  bool changed = false;
  // Every changed file is forgotten before any file is read. A stale record left in the maps could
  // otherwise win the version comparison against a file that is read earlier in the loop below.
  for (const auto& path : changedPaths) {
    // Losing a catalogue entry counts as a change by itself, whatever the second reading of the
    // file then gives.
    if (forgetChangedFile(path, *next)) changed = true;
  }
  for (const auto& path : newPaths) {
    if (discoverResourceAtPath(path, *next)) changed = true;
  }
  // Readers on other threads see the old maps or the new, never a mixture.
  setMaps(std::move(next));
  if (changed) {
    resourcesHaveChanged_ = true;
    // Both steps depend on the maps having been published above: the cache is written from maps(),
    // and observers of the notification rebuild their lists from it.
    writeCacheToDisk();
    clearCachedResourceCollections();
  } else if (!changedPaths.empty()) {
    // Only the stamps moved (a file touched, or one that lost to another
    // file of its ID): recorded, so the next start trusts them again.
    writeCacheToDisk();
  }
}

bool VResourceManager::discoverResourceAtPath(const std::string& path, ResourceMaps& maps) {
  if (seams_.readingResourceFile) seams_.readingResourceFile(path);
  // Taken before the read: a file that changes while it is read is read
  // again at the next discovery.
  std::optional<FileStamp> stamp = FileStamp::of(path);
  ResourceRecord record = VResource::initWithPath(path, configuration_.ignoredNames);
  // A path that is not in the maps yet stays out of them, so the next discovery takes it for new
  // and tries again.
  if (!record || !stamp) return false;
  maps.pathStamps[path] = *stamp;
  auto existing = maps.resourceIDToResource.find(record->resourceID());
  // Versions are compared as text, which orders ISO 8601 date-times by time: "2012-05-01" beats
  // "2011-12-31" at the fourth character. On equal versions the present entry stays, so the file
  // read first wins.
  if (existing != maps.resourceIDToResource.end() && record->version().compare(existing->second->version()) <= 0) {
    // The catalogue entry's own file read again keeps the entry, so that the
    // entry stays the record of its path.
    const bool sameFile = existing->second->fullPathToFile() == path;
    // The losing file is still recorded with its stamp; it is then not read as new next time, and
    // allPathsForResourceID() can list it.
    maps.pathToResource[path] = sameFile ? existing->second : record;
    return false;
  }
  maps.pathToResource[path] = record;
  maps.resourceIDToResource[record->resourceID()] = record;
  // An alias claimed by two resources leads to the one catalogued last.
  for (const auto& alias : record->alternateResourceIDs()) maps.aliasToResourceID[alias] = record->resourceID();
  // If a later file of the same discovery supersedes this record, both remain in the list.
  lastInstalledResources_.push_back(record);
  return true;
}

bool VResourceManager::forgetChangedFile(const std::string& path, ResourceMaps& maps) {
  auto found = maps.pathToResource.find(path);
  if (found == maps.pathToResource.end()) return false;
  // Copied before the erase, which makes the iterator invalid.
  ResourceRecord record = found->second;
  maps.pathToResource.erase(found);
  maps.pathStamps.erase(path);
  auto entry = maps.resourceIDToResource.find(record->resourceID());
  // Compares the record object, not its ID, to learn whether this very file was the catalogue
  // entry. That works because discoverResourceAtPath() puts one and the same record in both maps.
  if (entry == maps.resourceIDToResource.end() || entry->second != record) return false;
  // The file was the catalogue entry: another recorded file of the ID takes
  // its place (the greatest version; on equal versions the first path), and
  // the changed file competes with it when it is read again.
  maps.resourceIDToResource.erase(entry);
  ResourceRecord best;
  for (const auto& [otherPath, other] : maps.pathToResource) {
    if (other->resourceID() != record->resourceID()) continue;
    // Without a candidate yet, order 1 lets the first one in. The tie-break on the path makes the
    // outcome independent of the order in which the map is walked.
    const int order = best ? other->version().compare(best->version()) : 1;
    if (order > 0 || (order == 0 && otherPath < best->fullPathToFile())) best = other;
  }
  if (best) maps.resourceIDToResource[best->resourceID()] = best;
  return true;
}

void VResourceManager::clearResourceMaps() {
  // Tells discoverNewResources() to read the whole listing instead of just the differences.
  cachesHaveBeenCleared_ = true;
  setMaps(std::make_shared<const ResourceMaps>());
}

void VResourceManager::clearCachedResourceCollections() {
  // The lists go before the notification, so that an observer asking for one during the post gets
  // it rebuilt from the new maps. References handed out by kindList() end here.
  for (auto& list : kindLists_) list.reset();
  center_.post({.name = kResourcesHaveChangedNotification});
}

bool VResourceManager::readCacheFromDisk() {
  if (cache_ == nullptr) return false;
  logLine(kLogNotice, kResourceManagerFacility, "Reading resource metadata cache from disk.");
  if (seams_.setSplashStatusText) seams_.setSplashStatusText("Reading resource metadata cache from disk...");
  std::optional<ResourceMaps> cached = cache_->read();
  // The maps are left as they were; on false the constructor clears them and has the files read
  // instead.
  if (!cached) return false;
  setMaps(std::make_shared<const ResourceMaps>(std::move(*cached)));
  return true;
}

void VResourceManager::writeCacheToDisk() {
  if (cache_ == nullptr) return;
  logLine(kLogNotice, kResourceManagerFacility, "Writing resource metadata cache to disk.");
  if (seams_.setSplashStatusText) seams_.setSplashStatusText("Writing resource metadata cache to disk...");
  cache_->write(*maps());
}

// An exact ID wins over an alias of the same spelling. An alias is followed one step, within the
// same snapshot, and one whose resource is no longer catalogued gives null like an unknown ID.
ResourceRecord VResourceManager::resourceForResourceID(const std::string& resourceID) const {
  std::shared_ptr<const ResourceMaps> snapshot = maps();
  if (auto it = snapshot->resourceIDToResource.find(resourceID); it != snapshot->resourceIDToResource.end())
    return it->second;
  if (auto alias = snapshot->aliasToResourceID.find(resourceID); alias != snapshot->aliasToResourceID.end()) {
    if (auto it = snapshot->resourceIDToResource.find(alias->second); it != snapshot->resourceIDToResource.end())
      return it->second;
  }
  return nullptr;
}

// One record per ID, in the map's own order; callers that show a list sort it themselves.
ResourceList VResourceManager::installedResources() const {
  std::shared_ptr<const ResourceMaps> snapshot = maps();
  ResourceList list;
  list.reserve(snapshot->resourceIDToResource.size());
  for (const auto& [id, record] : snapshot->resourceIDToResource) list.push_back(record);
  return list;
}

ResourceList VResourceManager::allPathsForResourceID(const std::string& resourceID) const {
  std::shared_ptr<const ResourceMaps> snapshot = maps();
  ResourceList list;
  for (const auto& [path, record] : snapshot->pathToResource) {
    // Exact IDs only: an alternate ID finds nothing here, unlike in resourceForResourceID().
    if (record->resourceID() == resourceID) list.push_back(record);
  }
  // The map's order is arbitrary; by path, the order is the same every time.
  std::sort(list.begin(), list.end(),
            [](const ResourceRecord& a, const ResourceRecord& b) { return a->fullPathToFile() < b->fullPathToFile(); });
  if (list.size() >= 2) {
    auto entry = snapshot->resourceIDToResource.find(resourceID);
    auto found = entry == snapshot->resourceIDToResource.end() ? list.end()
                                                               : std::find(list.begin(), list.end(), entry->second);
    if (found == list.end()) {
      logLine(kLogWarning, kResourceManagerFacility,
              "VResourceManager -allPathsForResourceID could not find an object in a results array that it should "
              "be in (resourceID = " +
                  resourceID + ").");
    } else {
      // The catalogue entry comes first by trading places, so the rest may leave path order: a, b,
      // c with entry c becomes c, b, a.
      std::iter_swap(list.begin(), found);
    }
  }
  return list;
}

ResourceList VResourceManager::openResources() const {
  std::vector<std::string> ids;
  // The seam takes precedence over the registered application; with neither, the result is empty.
  if (seams_.listOfOpenResourceIDs) ids = seams_.listOfOpenResourceIDs();
  else if (frontend::isRegistered<AppController>()) ids = frontend::implementation<AppController>().listOfOpenResourceIDs();
  ResourceList list;
  for (const auto& id : ids) {
    // Open IDs that are not catalogued are dropped, so the result can be shorter than the list of
    // IDs.
    if (ResourceRecord record = resourceForResourceID(id)) list.push_back(record);
  }
  return list;
}

// The result runs parallel to the argument. An ID that is unknown or has an empty title stands in
// for its own title, so that positions still match.
std::vector<std::string> VResourceManager::preferredTitlesForResourceIDs(const std::vector<std::string>& resourceIDs) const {
  std::vector<std::string> titles;
  titles.reserve(resourceIDs.size());
  for (const auto& id : resourceIDs) {
    ResourceRecord record = resourceForResourceID(id);
    if (record && !record->preferredTitle().empty()) {
      titles.push_back(record->preferredTitle());
    } else {
      logLine(kLogWarning, "Resource", "Could not find preferred title for " + id);
      titles.push_back(id);
    }
  }
  return titles;
}

// Accepts an alternate ID too; an unknown ID counts as no Bible.
bool VResourceManager::isBibleResource(const std::string& resourceID) const {
  ResourceRecord record = resourceForResourceID(resourceID);
  return record && record->hasResourceTypeWithPrefix(kBibleTypePrefix, false);
}

std::vector<std::string> VResourceManager::resourceIDsWithTypePrefix(const std::string& typePrefix) const {
  std::vector<std::string> ids;
  for (const auto& record : installedResources()) {
    if (record->hasResourceTypeWithPrefix(typePrefix)) ids.push_back(record->resourceID());
  }
  return ids;
}

// Computed afresh at each call and sorted by sort title, where resourceIDsWithTypePrefix() keeps
// the map's order.
std::vector<std::string> VResourceManager::allOfType(const std::string& typePrefix) const {
  ResourceList list;
  for (const auto& record : installedResources()) {
    if (record->hasResourceTypeWithPrefix(typePrefix, false)) list.push_back(record);
  }
  sortBySortTitle(list);
  return idsOf(list);
}

// An empty optional means that the ID is unknown, which a caller can tell apart from a resource
// whose title is empty.
std::optional<std::string> VResourceManager::preferredTitleOfResource(const std::string& resourceID) const {
  ResourceRecord record = resourceForResourceID(resourceID);
  return record ? std::optional(record->preferredTitle()) : std::nullopt;
}

std::optional<std::string> VResourceManager::getSortableResourceTitle(const std::string& resourceID) const {
  ResourceRecord record = resourceForResourceID(resourceID);
  return record ? std::optional(record->preferredSortTitle()) : std::nullopt;
}

std::optional<std::string> VResourceManager::escapedPathOfResource(const std::string& resourceID) const {
  ResourceRecord record = resourceForResourceID(resourceID);
  return record ? std::optional(addPercentEscapes(record->fullPathToFile())) : std::nullopt;
}

// The kinds overlap: a reverse interlinear needs the Bible type as well, so it is also in the
// Bible list.
bool VResourceManager::belongs(Kind kind, const VResource& record) const {
  switch (kind) {
    case kBible:
      return record.hasResourceTypeWithPrefix(kBibleTypePrefix);
    case kCommentary:
      return record.hasResourceTypeWithPrefix(kCommentaryTypePrefix) ||
             record.hasResourceTypeWithPrefix(kBibleNotesTypePrefix);
    case kCrossReference:
      return record.hasResourceTypeWithPrefix(kCrossReferencesTypePrefix);
    case kBibleDictionary:
      return anySubjectStartsWith(record, "Bible--Dictionaries", "Biblia--Diccionario");
    case kGrammar:
      // Either the configured ID list or the type is enough, so a resource can be listed as a
      // grammar without carrying that type.
      return configuration_.grammarResourceIDs.count(record.resourceID()) != 0 ||
             record.hasResourceTypeWithPrefix(kGrammarTypePrefix);
    case kSermonIllustration:
      return anySubjectStartsWith(record, "Homiletic", "Anecdotes");
    case kReverseInterlinear:
      return record.hasResourceTypeWithPrefix(kReverseInterlinearTypePrefix) &&
             record.hasResourceTypeWithPrefix(kBibleTypePrefix);
    case kKindCount:
      break;
  }
  return false;
}

// Filled at the first request and kept until clearCachedResourceCollections(); the optional tells
// a list not built yet from one built and found empty. The reference points into that store, so a
// caller must copy what it needs beyond the next discovery. The map mutex does not cover these
// lists.
const ResourceList& VResourceManager::kindList(Kind kind) {
  std::optional<ResourceList>& list = kindLists_[kind];
  if (!list) {
    list.emplace();
    for (const auto& record : installedResources()) {
      if (belongs(kind, *record)) list->push_back(record);
    }
    sortBySortTitle(*list);
  }
  return *list;
}

const ResourceList& VResourceManager::bibleResources() { return kindList(kBible); }
const ResourceList& VResourceManager::commentaryResources() { return kindList(kCommentary); }
const ResourceList& VResourceManager::crossReferenceResources() { return kindList(kCrossReference); }
const ResourceList& VResourceManager::bibleDictionaryResources() { return kindList(kBibleDictionary); }
const ResourceList& VResourceManager::grammarResources() { return kindList(kGrammar); }
const ResourceList& VResourceManager::sermonIllustrationResources() { return kindList(kSermonIllustration); }
const ResourceList& VResourceManager::reverseInterlinearResources() { return kindList(kReverseInterlinear); }

std::vector<std::string> VResourceManager::bibleResourceIDs() { return idsOf(bibleResources()); }
std::vector<std::string> VResourceManager::commentaryResourceIDs() { return idsOf(commentaryResources()); }

// Walks the same stored list as bibleResourceIDs(), so row n of one belongs to row n of the other
// as long as no catalogue change falls between the two calls.
std::vector<std::string> VResourceManager::bibleResourceTitles() {
  std::vector<std::string> titles;
  for (const auto& record : bibleResources()) titles.push_back(record->preferredTitle());
  return titles;
}

std::vector<std::string> VResourceManager::commentaryResourceTitles() {
  std::vector<std::string> titles;
  for (const auto& record : commentaryResources()) titles.push_back(record->preferredTitle());
  return titles;
}

void VResourceManager::addResourcePath(const std::string& path) {
  // The caller passes the folder without a closing slash: "/Volumes/Books" is stored as
  // "/Volumes/Books/". A folder already listed changes nothing and posts nothing.
  std::string folder = path + "/";
  if (std::find(resourcePaths_.begin(), resourcePaths_.end(), folder) != resourcePaths_.end()) return;
  resourcePaths_.push_back(folder);
  savePathsToDefaults();
}

void VResourceManager::removeResourcePathAtIndex(std::size_t index) {
  if (index >= resourcePaths_.size()) return;
  resourcePaths_.erase(resourcePaths_.begin() + static_cast<std::ptrdiff_t>(index));
  savePathsToDefaults();
}

void VResourceManager::moveResourcePathUpAtIndex(std::size_t index) {
  if (index == 0 || index >= resourcePaths_.size()) return;
  // The order has an effect beyond display: discovery reads the folders in this order, and of two
  // new files with the same ID and version the one read first becomes the entry.
  std::swap(resourcePaths_[index], resourcePaths_[index - 1]);
  savePathsToDefaults();
}

void VResourceManager::moveResourcePathDownAtIndex(std::size_t index) {
  // With three folders, index 2 gives 3 >= 3 and is refused, as the last row has nothing below it.
  // Written as a sum because size() - 1 would wrap round for an empty list.
  if (index + 1 >= resourcePaths_.size()) return;
  std::swap(resourcePaths_[index], resourcePaths_[index + 1]);
  savePathsToDefaults();
}

void VResourceManager::savePathsToDefaults() {
  platform::PropertyArray paths;
  for (const auto& path : resourcePaths_) paths.emplace_back(path);
  defaults_.set(kResourcePathsKey, std::move(paths));
  try {
    defaults_.save();
  } catch (const std::exception&) {
    logLine(kLogError, kResourceManagerFacility,
            std::string("Could not save the resource folders: ") + util::DescribeCurrentException());
  }
  // Posted even when the save failed, since the list in memory has changed and its observers must
  // follow it.
  center_.post({.name = kResourcePathsChangedNotification, .object = kResourceManagerObject});
}

// The table has a single kind of value, so the column is ignored; a row past the end gives an
// empty text.
std::string VResourceManager::objectValueForTableColumn(std::string_view, std::size_t row) const {
  return row < resourcePaths_.size() ? resourcePaths_[row] : std::string();
}

const platform::ScriptClass& VResourceManager::scriptClass() const { return resourceManagerScriptClass(); }

namespace {

std::vector<ResourceRef> asRefs(const ResourceList& list) { return {list.begin(), list.end()}; }

}  // namespace

ResourceRef ResourceManagerFrontend::resourceForResourceID(const std::string& resourceID) const {
  return manager_.resourceForResourceID(resourceID);
}

std::vector<ResourceRef> ResourceManagerFrontend::installedResources() const {
  return asRefs(manager_.installedResources());
}

std::vector<ResourceRef> ResourceManagerFrontend::openResources() const { return asRefs(manager_.openResources()); }

std::vector<ResourceRef> ResourceManagerFrontend::lastInstalledResources() const {
  return asRefs(manager_.lastInstalledResources());
}

std::vector<ResourceRef> ResourceManagerFrontend::allPathsForResourceID(const std::string& resourceID) const {
  return asRefs(manager_.allPathsForResourceID(resourceID));
}

// Sharing from an empty shared_ptr gives a pointer that is not null yet counts no owners, so
// dropping the last copy deletes nothing. A weak_ptr made from it counts as expired at once.
std::shared_ptr<platform::ScriptHostObject> ResourceManagerFrontend::librarian() {
  // The manager lives as long as the program; pages hold it without owning it.
  return std::shared_ptr<platform::ScriptHostObject>(std::shared_ptr<void>(), &manager_);
}

std::shared_ptr<bridge::ResourceObject> ResourceManagerFrontend::openResource(const std::string& resourceID) const {
  // Null for an ID outside the catalogue and also while no bridge is registered. The bridge
  // receives the ID as the caller gave it, which may be an alternate one.
  if (!manager_.resourceForResourceID(resourceID) || !frontend::isRegistered<bridge::Bridge>()) return nullptr;
  return frontend::implementation<bridge::Bridge>().openResource(resourceID);
}

std::optional<CatalogueRecord> ResourceManagerCatalogue::resourceForResourceID(const std::string& resourceID) {
  ResourceRecord record = manager_.resourceForResourceID(resourceID);
  if (!record) return std::nullopt;
  // The values are matched to the fields by position: path, title, sort title.
  return CatalogueRecord{record->fullPathToFile(), record->preferredTitle(), record->preferredSortTitle()};
}

}  // namespace shell
