// What the resource installer offers (`VResourceInstallerItem`: one resource
// file on a medium) and the rules that decide it, apart from any window so
// that tests and the scan thread use them directly:
//
//   std::vector<VResourceInstallerItem> offered;
//   for (const auto& path : candidates)
//     offerResourceFile(offered, VResource::initWithPath(path, {}), installed);
//
// Items are plain values; the scan thread builds its list and hands it to
// the main thread whole.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/resources/resource_record.h"

namespace shell {

class VResourceInstallerItem {
 public:
  // Keeps the record, reads the file's size (a symbolic link not followed;
  // 0 when it cannot be read), ticks the item. `resource` must not be null.
  VResourceInstallerItem(std::shared_ptr<const VResource> resource, bool willReplaceExistingResource);
  // With a size already known (tests, fuzzing).
  VResourceInstallerItem(std::shared_ptr<const VResource> resource, bool willReplaceExistingResource,
                         std::uint64_t fileSize);

  bool toInstall() const { return toInstall_; }
  void setToInstall(bool toInstall) { toInstall_ = toInstall; }
  std::uint64_t fileSize() const { return fileSize_; }
  bool resourceAlreadyExists() const { return resourceAlreadyExists_; }
  const VResource& resource() const { return *resource_; }

  const std::string& resourcePreferredTitleWithAuthors() const { return resource_->preferredTitleWithAuthors(); }
  const std::string& resourcePreferredTitle() const { return resource_->preferredTitle(); }
  const std::string& resourceSortTitle() const { return resource_->preferredSortTitle(); }
  const std::string& resourceID() const { return resource_->resourceID(); }
  const std::string& version() const { return resource_->version(); }
  const std::string& fullPathToFile() const { return resource_->fullPathToFile(); }
  // "<title with authors>  [<file name>]".
  std::string toolTipForName() const;
  // Case-insensitive order of the sort titles: < 0, 0 or > 0.
  int sortTitleCompare(const VResourceInstallerItem& other) const;

 private:
  std::shared_ptr<const VResource> resource_;
  bool toInstall_ = true;
  std::uint64_t fileSize_ = 0;
  bool resourceAlreadyExists_ = false;
};

using InstallerItems = std::vector<VResourceInstallerItem>;
// The catalogue's record of a resource ID (alternate IDs match too); null
// when it is not installed.
using InstalledLookup = std::function<std::shared_ptr<const VResource>(const std::string& resourceID)>;

// Decides whether the file of `record` is offered, and adds it to `offered`:
// - its resource is installed: offered, as replacing the installed one, only
//   when its version text compares greater; files of installed resources are
//   not compared with one another;
// - not installed: offered unless an offered file of the same ID has an
//   equal or greater version; an offered older one leaves the list.
// A null record (a file that is no resource) is not offered. `size` is the
// file's size when known already. Answers whether the file was offered.
bool offerResourceFile(InstallerItems& offered, std::shared_ptr<const VResource> record,
                       const InstalledLookup& installed, std::optional<std::uint64_t> size = std::nullopt);

// The offered items in display order (sort titles, case-insensitive; equal
// ones keep their scan order).
InstallerItems sortedForDisplay(const InstallerItems& items);

// The selection line and whether Install may start.
struct SelectionSummary {
  int count = 0;
  std::uint64_t bytes = 0;
  std::string text;
  bool installEnabled = false;
};

// `freeBytes` is the destination's free space, nothing when there is no
// destination selected, 0 when its space cannot be read. Install needs a
// destination, a ticked item and more than 1.0 MB free beyond the selection.
SelectionSummary summarizeSelection(const InstallerItems& rows, std::optional<std::uint64_t> freeBytes);

}  // namespace shell
