// Fixture records for the resource tree: titles, authors and subjects given
// as metadata texts and normalized as the catalogue normalizes them, a
// catalogue that lists them in the order added, and a collections store of
// named lists. Header-only, so the fuzz program and the benchmark use the
// same records as the tests.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/catalogue_stub.h"
#include "frontend/searchui.h"
#include "frontend/shell.h"
#include "platform/script_value.h"
#include "shell/resources/resource_record.h"

namespace outline_testing {

using searchui::VResourceNormalizedStrings;

inline std::vector<VResourceNormalizedStrings> Normalized(const std::vector<std::string>& texts, const char* key = "") {
  std::vector<VResourceNormalizedStrings> strings;
  for (const std::string& text : texts) {
    strings.push_back(shell::VResource::normalizeString(text));
    strings.back().keyString = key;
  }
  return strings;
}

class OutlineRecord final : public shell::Resource {
 public:
  // The first title is the best one; a record without titles has empty ones.
  OutlineRecord(std::string id, const std::vector<std::string>& titles, const std::vector<std::string>& authors = {},
                const std::vector<std::string>& subjects = {})
      : OutlineRecord(std::move(id), Normalized(titles), Normalized(authors, "dc.creator"), Normalized(subjects)) {}
  // Strings as they are, for inputs the catalogue would never make.
  OutlineRecord(std::string id, std::vector<VResourceNormalizedStrings> titles,
                std::vector<VResourceNormalizedStrings> authors, std::vector<VResourceNormalizedStrings> subjects)
      : id_(std::move(id)), titles_(std::move(titles)), authors_(std::move(authors)), subjects_(std::move(subjects)) {
    if (!titles_.empty()) best_ = titles_.front();
  }

  const platform::ScriptClass& scriptClass() const override {
    static const platform::ScriptClass kClass{"OutlineRecord", {}, {}};
    return kClass;
  }
  const std::string& resourceID() const override { return id_; }
  const std::string& version() const override { return none_; }
  const std::string& fullPathToFile() const override { return none_; }
  const std::string& preferredTitle() const override { return best_.displayString; }
  const std::string& preferredSortTitle() const override { return best_.sortString; }
  const std::string& abbreviatedResourceTitle() const override { return none_; }
  const std::vector<std::string>& resourceTypes() const override { return types_; }
  const std::vector<shell::VResourceDataType>& supportedDataTypes() const override { return dataTypes_; }
  const std::string& metadataXML() const override { return none_; }
  bool hasResourceTypeWithPrefix(std::string_view, bool) const override { return false; }
  const std::vector<VResourceNormalizedStrings>& normalizedTitles() const override { return titles_; }
  const std::vector<VResourceNormalizedStrings>& normalizedSubjects() const override { return subjects_; }
  const std::vector<VResourceNormalizedStrings>& normalizedAuthors() const override { return authors_; }
  const VResourceNormalizedStrings& bestNormalizedTitle() const override { return best_; }

 private:
  std::string id_;
  std::vector<VResourceNormalizedStrings> titles_;
  std::vector<VResourceNormalizedStrings> authors_;
  std::vector<VResourceNormalizedStrings> subjects_;
  VResourceNormalizedStrings best_;
  std::string none_;
  std::vector<std::string> types_;
  std::vector<shell::VResourceDataType> dataTypes_;
};

// Lists its records in the order they were added.
class OutlineCatalogue final : public vestamar::test::CatalogueStub {
 public:
  shell::ResourceRef add(std::shared_ptr<const shell::Resource> record) {
    records_.push_back(record);
    return record;
  }
  template <class... Texts>
  shell::ResourceRef add(std::string id, Texts&&... texts) {
    return add(std::make_shared<OutlineRecord>(std::move(id), std::forward<Texts>(texts)...));
  }
  void clear() { records_.clear(); }

  shell::ResourceRef resourceForResourceID(const std::string& id) const override {
    for (const auto& record : records_) {
      if (record->resourceID() == id) return record;
    }
    return nullptr;
  }
  std::vector<shell::ResourceRef> installedResources() const override { return records_; }

 private:
  std::vector<shell::ResourceRef> records_;
};

// Named lists of records; only what the tree reads answers.
class OutlineCollections final : public searchui::Collections {
 public:
  std::map<std::string, Resources> stored;

  std::vector<std::string> userDefinedCollectionsList() const override {
    std::vector<std::string> names;
    for (const auto& entry : stored) names.push_back(entry.first);
    return names;
  }
  std::size_t userDefinedCollectionCount() const override { return stored.size(); }
  std::optional<std::vector<std::string>> resourceIDsInCollection(const std::string& name) const override {
    const auto found = stored.find(name);
    if (found == stored.end()) return std::nullopt;
    std::vector<std::string> ids;
    for (const auto& record : found->second) ids.push_back(record->resourceID());
    return ids;
  }
  Resources resourcesInCollection(const std::string& name) const override {
    const auto found = stored.find(name);
    return found == stored.end() ? Resources{} : found->second;
  }
  std::string resourceNameInCollection(const std::string&, int) const override { return {}; }
  std::string resourceIDInCollection(const std::string&, int) const override { return {}; }
  bool collectionNameExists(const std::string& name) const override { return stored.contains(name); }
  bool addCollection(const std::string& name, const Resources& resources) override {
    stored[name] = resources;
    return true;
  }
  bool modifyCollection(const std::string& oldName, const std::string& newName, const Resources& resources) override {
    stored.erase(oldName);
    return addCollection(newName, resources);
  }
  bool replaceCaseInsensitiveCollection(const std::string& name, const Resources& resources) override {
    return addCollection(name, resources);
  }
  bool removeCollection(const std::string& name) override { return stored.erase(name) > 0; }
  bool removeCaseInsensitiveCollection(const std::string& name) override { return removeCollection(name); }
};

}  // namespace outline_testing
