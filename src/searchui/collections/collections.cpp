/*
 * Holds the user's collections in a map from exact name to resource IDs and keeps one file per
 * collection in step with it. The constructor fills the map from the folder; after that, lookups
 * of IDs read the map alone, and resources are resolved through the registered catalogue at each
 * call. Changes go through addCollection, which writes the file and then the map, and removeFile,
 * whose callers take the entry out first and put it back if the file stays. The case-insensitive
 * variants only find the stored spelling and pass it on.
 */
#include "searchui/collections/collections.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "core/log/assertion.h"
#include "core/log/log.h"
#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"
#include "frontend/registry.h"
#include "frontend/shell.h"
#include "platform/atomic_save.h"
#include "platform/error.h"
#include "platform/notification_center.h"
#include "platform/ui/toolkit.h"
#include "searchui/collections/collection_file.h"

namespace searchui {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCollectionsFacility = "Collections";

void logError(const std::string& text) {
  if (LogLevelEnabled(kLogError)) VLogMessage(kLogError, kCollectionsFacility, text);
}

// Names are compared as UTF-16, and the length bound is far above any name's length, so whole
// names are compared, not prefixes.
int compareIgnoringCase(const std::string& a, const std::string& b) {
  const std::u16string left = unicode::Utf16(a);
  const std::u16string right = unicode::Utf16(b);
  return WideStrNCompareNoCase(left.c_str(), right.c_str(), 0xFFFFFFFF);
}

// The match is exact, so a reserved name in another case is an ordinary name.
bool isReserved(const std::string& name) { return name == kAllKnownResources || name == kAllOpenResources; }

// A name whose file would not read back as the same name is never stored.
bool isStorable(const std::string& name) {
  // CollectionFileName refuses an empty name or one with NUL; the text check adds invalid UTF-8
  // and the other characters XML forbids.
  return !isReserved(name) && CollectionFileName(name) && IsWritableCollectionText(name);
}

// Nothing when the file cannot be read whole or is larger than any
// collection file.
std::optional<std::string> readFile(const fs::path& file) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  // The size is asked before opening so that a huge file is never pulled into memory. A file of
  // exactly the limit, 16 << 20 = 16777216 bytes, is still read.
  if (error || size > kLargestCollectionFile) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // The size is tested again because the file can grow between the first question and the reading.
  if (in.bad() || bytes.size() > kLargestCollectionFile) return std::nullopt;
  return bytes;
}

}  // namespace

VCollections::VCollections(CollectionsServices services) : services_(std::move(services)) {
  std::error_code error;
  fs::directory_iterator entries(services_.collectionsPath, error);
  if (error) return;
  // An error while stepping through the folder ends the loading; the collections read up to then
  // stay in the store.
  for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
    if (error) break;
    const fs::path& path = entries->path();
    // Only the file's own name decides: the folder's path has dots too.
    const std::string fileName = path.filename().string();
    // The ending has 7 characters, so a longer name is needed for anything to stand before it:
    // "a.qelcol" (8) is read, a file named just ".qelcol" (7) is not. The ending must match in
    // case.
    if (fileName.size() <= 7 || !fileName.ends_with(".qelcol")) continue;
    loadCollectionFromFile(path.lexically_normal());
  }
}

void VCollections::loadCollectionFromFile(const fs::path& file) {
  const std::optional<std::string> bytes = readFile(file);
  if (!bytes) return;
  std::optional<CollectionFile> read = ReadCollectionFile(*bytes);
  if (!read) return;
  // The key is the name inside the file, not the file's own name, so two files can bring the same
  // key. try_emplace leaves its arguments untouched when the key exists, which is why the IDs can
  // still be moved from below.
  auto [at, added] = collections_.try_emplace(read->name, std::move(read->resourceIDs));
  if (!added) {
    // Files are read in the order the folder lists them; the later wins.
    at->second = std::move(read->resourceIDs);
    logError("VCollections: " + file.string() + " replaces an earlier file of the collection " + at->first);
  }
}

std::vector<std::string> VCollections::userDefinedCollectionsList() const {
  std::vector<std::string> names;
  names.reserve(collections_.size());
  for (const auto& entry : collections_) names.push_back(entry.first);
  // Keys are in exact order already, so names equal but for case keep it.
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return compareIgnoringCase(a, b) < 0; });
  return names;
}

// Gives the IDs as stored, including those the catalogue does not know; nothing means there is no
// such collection, an empty list means it has no resources.
std::optional<std::vector<std::string>> VCollections::resourceIDsInCollection(const std::string& name) const {
  const auto found = collections_.find(name);
  if (found == collections_.end()) return std::nullopt;
  return found->second;
}

// IDs the catalogue cannot resolve are skipped, so the result can be shorter than the stored list
// and positions shift: with A, B, C stored and B unknown, index 1 is C.
Collections::Resources VCollections::resourcesInCollection(const std::string& name) const {
  Resources resources;
  const auto found = collections_.find(name);
  if (found == collections_.end() || !frontend::isRegistered<shell::ResourceManager>()) return resources;
  const shell::ResourceManager& catalogue = frontend::implementation<shell::ResourceManager>();
  for (const std::string& id : found->second)
    if (shell::ResourceRef resource = catalogue.resourceForResourceID(id)) resources.push_back(std::move(resource));
  return resources;
}

// The index counts the resolved resources of resourcesInCollection, not the stored IDs, and must
// lie within that list; an empty collection has no valid index.
std::string VCollections::resourceNameInCollection(const std::string& name, int index) const {
  const Resources resources = resourcesInCollection(name);
  VESTAMAR_ASSERT_AS(index >= 0, "index >= 0");
  VESTAMAR_ASSERT_AS(static_cast<std::size_t>(index) < resources.size(), "index < (int)[resourceArray count]");
  return resources[static_cast<std::size_t>(index)]->preferredTitle();
}

std::string VCollections::resourceIDInCollection(const std::string& name, int index) const {
  const Resources resources = resourcesInCollection(name);
  VESTAMAR_ASSERT_AS(index >= 0, "index >= 0");
  VESTAMAR_ASSERT_AS(static_cast<std::size_t>(index) < resources.size(), "index < (int)[resourceArray count]");
  return resources[static_cast<std::size_t>(index)]->resourceID();
}

fs::path VCollections::fileFor(const std::string& name) const {
  const std::optional<std::string> fileName = CollectionFileName(name);
  if (!fileName) return {};
  return services_.collectionsPath / *fileName;
}

// Asks the disk, not the map: a collection whose write failed answers false, while a file the
// reader refused still answers true.
bool VCollections::collectionNameExists(const std::string& name) const {
  const fs::path file = fileFor(name);
  std::error_code error;
  return !file.empty() && fs::exists(file, error);
}

// Tells which stored collection a file for this name would belong to. An exact match wins;
// otherwise the first collection in key order with the same file is given.
std::optional<std::string> VCollections::collectionOwningFileOf(const std::string& name) const {
  const fs::path file = fileFor(name);
  if (file.empty()) return std::nullopt;
  if (collections_.contains(name)) return name;
  std::error_code error;
  const bool exists = fs::exists(file, error);
  for (const auto& entry : collections_) {
    const fs::path other = fileFor(entry.first);
    if (other == file) return entry.first;
    // Different paths can still be one file, as "Acts" and "acts" are where the file system
    // ignores case. Only the file system can tell, and only when the file exists.
    if (exists && !other.empty() && fs::equivalent(other, file, error)) return entry.first;
  }
  return std::nullopt;
}

bool VCollections::addCollection(const std::string& name, const Resources& resources) {
  // isStorable refuses reserved names too; testing them first keeps them out of the error log.
  if (isReserved(name)) return false;
  if (!isStorable(name)) {
    logError("VCollections: Refused a collection name that cannot be saved in a file");
    return false;
  }
  const fs::path file = fileFor(name);
  std::vector<std::string> ids;
  ids.reserve(resources.size());
  for (const auto& resource : resources) {
    // An ID the file could not hold would leave the whole file unread.
    if (resource && !resource->resourceID().empty() && IsWritableCollectionText(resource->resourceID()))
      ids.push_back(resource->resourceID());
  }

  bool written = false;
  // A folder that cannot be made shows up as a failed write.
  std::error_code error;
  fs::create_directories(services_.collectionsPath, error);
  try {
    // Only platform::Error counts as a failed write. Any other exception leaves the function here,
    // before the map is changed or anything is posted.
    platform::saveFileAtomically(file, WriteCollectionFile(name, ids));
    written = true;
  } catch (const platform::Error&) {
  }
  if (!written) {
    logError("VCollections: Failed to write " + file.string());
    alert("collectionWriteAlert", "Could not save collection file.",
          "Unable to write file " + file.filename().string() + " in directory " + services_.collectionsPath.string());
  }
  // Kept in memory either way: the next successful write saves it.
  collections_[name] = std::move(ids);
  postChanged();
  return written;
}

bool VCollections::modifyCollection(const std::string& oldName, const std::string& newName,
                                    const Resources& resources) {
  // Refused before anything is removed, or the old collection would be lost.
  if (!isStorable(newName)) return false;
  // The old IDs are moved aside, not dropped, so that a failed removal can restore the entry. An
  // oldName the store does not hold is no error: its file, if there is one, is removed and the new
  // collection is added.
  std::optional<std::vector<std::string>> taken;
  if (auto found = collections_.find(oldName); found != collections_.end()) {
    taken = std::move(found->second);
    collections_.erase(found);
  }
  if (!removeFile(oldName, false)) {
    if (taken) collections_[oldName] = std::move(*taken);
    return false;
  }
  // The old file has to go before the new one is written: both names may lead to the same file,
  // and removing it afterwards would delete the fresh one. A false from here means the write
  // failed; the map then already holds the new collection in place of the old.
  const bool added = addCollection(newName, resources);
  postChanged();
  return added;
}

// The map is ordered by exact name, so every key has to be tried. The pointer refers to the key
// itself and is valid only until that entry is erased.
const std::string* VCollections::findIgnoringCase(const std::string& name) const {
  for (const auto& entry : collections_)
    if (compareIgnoringCase(entry.first, name) == 0) return &entry.first;
  return nullptr;
}

// The collection takes the spelling passed in: with "Gospels" stored, a call for "gospels" removes
// the old entry and its file and adds "gospels".
bool VCollections::replaceCaseInsensitiveCollection(const std::string& name, const Resources& resources) {
  const std::string* stored = findIgnoringCase(name);
  if (stored == nullptr) {
    logError("VCollections: Failed to find collection in replaceCaseInsensitiveCollection:ofResources: (" + name + ")");
    alert("collectionInternalErrorAlert", "An internal error prevented the collection from being saved.",
          "Contact Kardo Technical Support.");
    return false;
  }
  const std::string oldName = *stored;  // the entry goes during the call
  return modifyCollection(oldName, name, resources);
}

// A name that is not stored is not a failure: any file it has is removed, the change is posted and
// the answer is true.
bool VCollections::removeCollection(const std::string& name) {
  std::optional<std::vector<std::string>> taken;
  if (auto found = collections_.find(name); found != collections_.end()) {
    taken = std::move(found->second);
    collections_.erase(found);
  }
  if (!removeFile(name, true)) {
    if (taken) collections_[name] = std::move(*taken);
    return false;
  }
  postChanged();
  return true;
}

bool VCollections::removeCaseInsensitiveCollection(const std::string& name) {
  const std::string* stored = findIgnoringCase(name);
  if (stored == nullptr) {
    logError("VCollections: Failed to remove collection in removeCaseInsensitiveCollection: (" + name + ")");
    alert("collectionInternalErrorAlert", "An internal error prevented the collection from being removed.",
          "Contact Kardo Technical Support.");
    return false;
  }
  // Copied because removeCollection erases the entry that holds the key and goes on using the name
  // afterwards.
  const std::string storedName = *stored;
  return removeCollection(storedName);
}

bool VCollections::removeFile(const std::string& name, bool deleting) {
  const fs::path file = fileFor(name);
  // A name with no file has nothing on disk to remove.
  if (file.empty()) return true;
  // Nothing there (also a collection whose write failed) is nothing to
  // remove, not a failure.
  std::error_code error;
  // The link itself is examined, not its target, so a dangling link is still found and removed.
  // The type is tested before the error, since a missing file may set that as well.
  if (fs::symlink_status(file, error).type() == fs::file_type::not_found) return true;
  if (!error) fs::remove(file, error);
  if (!error) return true;
  logError("VCollections: Failed to delete " + file.string() + " (error: " + error.message() + ")");
  alert("collectionRemoveAlert",
        deleting ? "The collection file could not be deleted."
                 : "The previous collection file could not be removed. Your updated collection was not saved.",
        error.message());
  return false;
}

void VCollections::alert(const std::string& identifier, const std::string& message, const std::string& information) {
  platform::ui::Alert shown;
  shown.identifier = identifier;
  shown.style = platform::ui::Alert::Style::kInformational;
  shown.message = message;
  shown.information = information;
  shown.buttons = {{"OK", "okButton"}};
  services_.toolkit.runAlert(shown, nullptr);
}

// The notification does not say which collection changed, so observers read the store again; it
// must therefore be posted after the map is updated.
void VCollections::postChanged() {
  services_.notifications.post({.name = kCollectionsChangedNotification, .object = kCollectionsObject});
}

}  // namespace searchui
