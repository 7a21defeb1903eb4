// A catalogue held in memory: records with an ID, a sort title, types, a
// metadata document and rated data types, and nothing on disk. What the Bible tools and the
// morphology service read of the catalogue, and no more.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/shell.h"

namespace vestamar::test {

// Answers resource manager queries from a map of IDs to records, so a test decides exactly what
// its caller finds. A test fills MemoryCatalogue through add, which builds one MemoryRecord per
// ID, and the lookups hand out shared references to those records. Type questions go through the
// record's own prefix test, which looks at either the first type or the whole list. The remaining
// queries give fixed empty, false or null answers without consulting the map.
class MemoryRecord final : public shell::Resource {
 public:
  MemoryRecord(std::string id, std::string sortTitle, std::vector<std::string> types, std::string metadata,
               std::vector<shell::VResourceDataType> dataTypes = {})
      : id_(std::move(id)),
        sortTitle_(std::move(sortTitle)),
        types_(std::move(types)),
        metadata_(std::move(metadata)),
        dataTypes_(std::move(dataTypes)) {}
  const platform::ScriptClass& scriptClass() const override {
    static const platform::ScriptClass kClass{"MemoryRecord", {}, {}};
    return kClass;
  }
  const std::string& resourceID() const override { return id_; }
  const std::string& version() const override { return none_; }
  const std::string& fullPathToFile() const override { return none_; }
  const std::string& preferredTitle() const override { return sortTitle_; }
  const std::string& preferredSortTitle() const override { return sortTitle_; }
  const std::string& abbreviatedResourceTitle() const override { return none_; }
  const std::vector<std::string>& resourceTypes() const override { return types_; }
  const std::vector<shell::VResourceDataType>& supportedDataTypes() const override { return dataTypes_; }
  const std::string& metadataXML() const override { return metadata_; }
  // With searchAllTypes false the first type alone decides. For types {"text.analysis.morphology",
  // "text.monograph.bible"} the prefix "text.monograph.bible" gives false, but true when all types
  // are searched. A record without types matches nothing.
  bool hasResourceTypeWithPrefix(std::string_view prefix, bool searchAllTypes) const override {
    for (const std::string& type : types_) {
      if (type.starts_with(prefix)) return true;
      if (!searchAllTypes) break;
    }
    return false;
  }

 private:
  std::string id_;
  std::string sortTitle_;
  std::vector<std::string> types_;
  std::string metadata_;
  // Stays empty for the record's whole life. The accessors return references, so those with
  // nothing to tell need a member to refer to, not a temporary.
  std::string none_;
  std::vector<shell::VResourceDataType> dataTypes_;
};

class MemoryCatalogue final : public shell::ResourceManager {
 public:
  // Adds or replaces the record of the ID.
  void add(const std::string& id, const std::string& sortTitle, std::vector<std::string> types,
           std::string metadata = {}) {
    // Replacing an ID makes a new object, so a reference handed out earlier keeps the old record
    // alive and unchanged. No data types are passed on, so supportedDataTypes is empty for records
    // added here.
    records_[id] = std::make_shared<MemoryRecord>(id, sortTitle, std::move(types), std::move(metadata));
  }
  shell::ResourceRef resourceForResourceID(const std::string& id) const override {
    const auto found = records_.find(id);
    return found == records_.end() ? nullptr : found->second;
  }
  std::vector<shell::ResourceRef> installedResources() const override {
    std::vector<shell::ResourceRef> all;
    // The map is ordered by ID, so the result is too, whatever the order of the add calls.
    for (const auto& [id, record] : records_) all.push_back(record);
    return all;
  }
  std::vector<shell::ResourceRef> openResources() const override { return {}; }
  std::vector<shell::ResourceRef> lastInstalledResources() const override { return {}; }
  bool resourcesHaveChanged() const override { return false; }
  bool cachesHaveBeenCleared() const override { return false; }
  bool isBibleResource(const std::string& id) const override {
    const auto found = records_.find(id);
    // Passing false means a Bible type listed second does not count; resourceIDsWithTypePrefix
    // below would still find that record.
    return found != records_.end() && found->second->hasResourceTypeWithPrefix("text.monograph.bible", false);
  }
  std::vector<shell::ResourceRef> allPathsForResourceID(const std::string&) const override { return {}; }
  std::vector<std::string> resourceIDsWithTypePrefix(const std::string& typePrefix) const override {
    std::vector<std::string> ids;
    for (const auto& [id, record] : records_) {
      if (record->hasResourceTypeWithPrefix(typePrefix, true)) ids.push_back(id);
    }
    return ids;
  }
  std::vector<std::string> allOfType(const std::string&) const override { return {}; }
  std::vector<std::string> bibleResourceIDs() override { return {}; }
  std::shared_ptr<platform::ScriptHostObject> librarian() override { return nullptr; }

 private:
  std::map<std::string, std::shared_ptr<MemoryRecord>> records_;
};

}  // namespace vestamar::test
