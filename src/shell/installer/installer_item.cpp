/*
 * Builds the list of resource files the installer can copy and judges whether the user's selection
 * fits the destination. Each accepted record becomes an item holding the shared record, its file
 * size and a tick that starts set. Records go one at a time through offerResourceFile, whose
 * result depends on what earlier calls left in the list. sortedForDisplay then copies that list
 * into display order, and summarizeSelection totals the ticked rows.
 */
#include "shell/installer/installer_item.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"

namespace shell {

namespace fs = std::filesystem;

namespace {

constexpr double kBytesPerMegabyte = 1048576.0;

std::uint64_t sizeWithoutFollowing(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (error || !fs::is_regular_file(status)) return 0;
  // file_size would follow a link, so this relies on the check above having turned links away;
  // they count as 0, as directories do.
  const std::uintmax_t size = fs::file_size(path, error);
  return error ? 0 : static_cast<std::uint64_t>(size);
}

// The text is cut at 63 characters; the largest 64-bit byte count in megabytes, 17592186044416.0,
// needs only 16.
std::string formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

VResourceInstallerItem::VResourceInstallerItem(std::shared_ptr<const VResource> resource,
                                               bool willReplaceExistingResource, std::uint64_t fileSize)
    : resource_(std::move(resource)), fileSize_(fileSize), resourceAlreadyExists_(willReplaceExistingResource) {
  // Tests the member because the parameter has already been moved from.
  if (!resource_) throw std::invalid_argument("Passed resource must not be nil");
}

// The record is copied, not moved, since the size argument reads it too and argument order is
// unspecified. A null one gets size 0 here and is refused by the other constructor.
VResourceInstallerItem::VResourceInstallerItem(std::shared_ptr<const VResource> resource,
                                               bool willReplaceExistingResource)
    : VResourceInstallerItem(resource, willReplaceExistingResource,
                             resource ? sizeWithoutFollowing(resource->fullPathToFile()) : 0) {}

std::string VResourceInstallerItem::toolTipForName() const {
  return resource_->preferredTitleWithAuthors() + "  [" + fs::path(resource_->fullPathToFile()).filename().string() +
         "]";
}

int VResourceInstallerItem::sortTitleCompare(const VResourceInstallerItem& other) const {
  return WideStrNCompareNoCase(unicode::Utf16(resourceSortTitle()).c_str(),
                               unicode::Utf16(other.resourceSortTitle()).c_str(), 0xFFFFFFFFu);
}

bool offerResourceFile(InstallerItems& offered, std::shared_ptr<const VResource> record,
                       const InstalledLookup& installed, std::optional<std::uint64_t> size) {
  if (!record) return false;
  const auto make = [&](bool replaces) {
    return size ? VResourceInstallerItem(record, replaces, *size) : VResourceInstallerItem(record, replaces);
  };
  // An empty lookup makes every record count as not installed.
  if (std::shared_ptr<const VResource> existing = installed ? installed(record->resourceID()) : nullptr) {
    if (!(record->version() > existing->version())) return false;
    offered.push_back(make(true));
    return true;
  }
  const auto same = std::find_if(offered.begin(), offered.end(), [&](const VResourceInstallerItem& item) {
    return item.resourceID() == record->resourceID();
  });
  // With 1.0 offered, 1.2 removes it and goes to the end of the list; a later 1.1 is then refused,
  // leaving the list unchanged.
  if (same != offered.end()) {
    if (!(record->version() > same->version())) return false;
    offered.erase(same);
  }
  offered.push_back(make(false));
  return true;
}

InstallerItems sortedForDisplay(const InstallerItems& items) {
  InstallerItems sorted = items;
  std::stable_sort(sorted.begin(), sorted.end(), [](const VResourceInstallerItem& a, const VResourceInstallerItem& b) {
    return a.sortTitleCompare(b) < 0;
  });
  return sorted;
}

SelectionSummary summarizeSelection(const InstallerItems& rows, std::optional<std::uint64_t> freeBytes) {
  SelectionSummary summary;
  for (const VResourceInstallerItem& item : rows) {
    if (!item.toInstall()) continue;
    ++summary.count;
    summary.bytes += item.fileSize();
  }
  const double freeMegabytes = freeBytes ? static_cast<double>(*freeBytes) / kBytesPerMegabyte : 0.0;
  const double selectedMegabytes = static_cast<double>(summary.bytes) / kBytesPerMegabyte;
  if (summary.count == 0) {
    summary.text = "No resources selected";
  } else {
    summary.text = std::to_string(summary.count) + (summary.count == 1 ? " resource selected" : " resources selected") +
                   " (" + formatted("%.1f", selectedMegabytes) + " MB)  -  " +
                   (freeBytes ? formatted("%.1f", freeMegabytes) + " MB available on destination"
                              : std::string("No destination selected"));
  }
  // Compares unrounded values, strictly: 10.0 MB selected needs more than 11.0 MB free.
  // Replacements count at full size.
  summary.installEnabled = freeBytes.has_value() && summary.count > 0 && freeMegabytes > selectedMegabytes + 1.0;
  return summary;
}

}  // namespace shell
