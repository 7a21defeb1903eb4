// The catalogue's small objects for pages: `VLibrarianInformation` (the
// catalogue's Information: an entry by ID), `VLibrarianLocations` (an
// entry's Locations: every file of its ID, asked again at each Count and
// Item, so an installation shows at once), `VLibrarianResources` (a list of
// entries with their titles, from the catalogue's kind lists) and
// `VLibrarianSortableResourceTitle` (a title with its sort title).
//
// A page that lists many resources reads them a slice at a time with
// GetRecords(start, count), one question for the slice rather than a dozen
// for each resource: each record is a list of its ID, title, sort title,
// file, authors (the metadata's creators), cover (the front cover picture's
// entry) and every file of its ID; null for a missing record.
//
// They reach the catalogue registered in the front end's registry when they
// are asked; without one they find nothing. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "frontend/shell.h"
#include "platform/script_value.h"

namespace bridge {

class VLibrarianInformation final : public platform::ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override;
};

class VLibrarianLocations final : public platform::ScriptHostObject {
 public:
  explicit VLibrarianLocations(std::string resourceID) : m_resourceID(std::move(resourceID)) {}
  const platform::ScriptClass& scriptClass() const override;

  // The full path of every file of the ID, the catalogue entry first.
  std::vector<std::string> allResourcesWithThisResourceID() const;

 private:
  std::string m_resourceID;
};

class VLibrarianSortableResourceTitle final : public platform::ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override;
  void setTitle(std::string title) { title_ = std::move(title); }
  void setSortTitle(std::string sortTitle) { sortTitle_ = std::move(sortTitle); }
  const std::optional<std::string>& title() const { return title_; }
  const std::optional<std::string>& sortTitle() const { return sortTitle_; }

 private:
  std::optional<std::string> title_;
  std::optional<std::string> sortTitle_;
};

class VLibrarianResources final : public platform::ScriptHostObject {
 public:
  explicit VLibrarianResources(std::vector<shell::ResourceRef> resources) : resources_(std::move(resources)) {}
  const platform::ScriptClass& scriptClass() const override;

  const std::vector<shell::ResourceRef>& resources() const { return resources_; }
  void setResources(std::vector<shell::ResourceRef> resources) { resources_ = std::move(resources); }
  // The entry at the index; null outside the list.
  const shell::Resource* at(std::int32_t index) const;
  // The entries from `start`, at most `count` of them (none past the end);
  // a negative start or count fails the parameter check.
  std::span<const shell::ResourceRef> slice(std::int32_t start, std::int32_t count) const;

 private:
  std::vector<shell::ResourceRef> resources_;
};

}  // namespace bridge
