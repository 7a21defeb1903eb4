// What a removable medium holds, as the resource installer meets it. The
// first byte chooses:
// - even: the rest is one file's bytes, put on a medium twice (two names)
//   and read through the record, the offer rules (against no installed
//   resource, or against the file's own record as installed) and the
//   selection line;
// - odd: the rest builds a folder tree (folders, files, links back to the
//   medium's root and out of it, up to some hundred steps deep) that the
//   walk goes through.
// A crash, a walk that visits a file through a link or outside the medium,
// a name that is no resource file, an offer of a file that is installed at
// its own version, two offers of one resource, or a selection line that
// counts otherwise than the offers is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "entry_points.h"
#include "shell/installer/installer_item.h"
#include "shell/installer/media_walk.h"
#include "shell/resources/resource_record.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;

void writeBytes(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void offers(const fs::path& medium, const std::uint8_t* data, std::size_t size, bool installedItself) {
  writeBytes(medium / "a.qelhvr", data, size);
  writeBytes(medium / "b.QELHVR", data, size);
  std::shared_ptr<const shell::VResource> own = shell::VResource::initWithPath((medium / "a.qelhvr").string(), {});
  const shell::InstalledLookup installed = [&](const std::string& id) -> std::shared_ptr<const shell::VResource> {
    return installedItself && own && own->resourceID() == id ? own : nullptr;
  };
  shell::InstallerItems offered;
  shell::walkResourceFiles(medium, [&](const fs::path& file) {
    shell::offerResourceFile(offered, shell::VResource::initWithPath(file.string(), {}), installed);
    return true;
  });
  if (offered.size() > 1) std::abort();
  if (installedItself && !offered.empty()) std::abort();
  const shell::InstallerItems rows = shell::sortedForDisplay(offered);
  for (const auto& item : rows) (void)item.toolTipForName();
  const shell::SelectionSummary summary = shell::summarizeSelection(rows, 1u << 30);
  if (summary.count != static_cast<int>(rows.size()) || summary.text.empty()) std::abort();
}

void tree(const fs::path& medium, const std::uint8_t* data, std::size_t size) {
  static const char* const kNames[] = {"a", "b.qelhvr", "c.d", ".qelhvr", "E.QelHvr", "f.qelhvr.part", "g"};
  constexpr std::size_t kNameCount = sizeof kNames / sizeof kNames[0];
  fs::path at = medium;
  std::error_code error;
  for (std::size_t i = 0; i + 1 < size && i < 400; i += 2) {
    const fs::path name = at / kNames[data[i + 1] % kNameCount];
    switch (data[i] % 5) {
      case 0:
        if (fs::create_directory(name, error) || fs::is_directory(fs::symlink_status(name, error))) at = name;
        break;
      case 1:
        if (at != medium) at = at.parent_path();
        break;
      case 2:
        std::ofstream(name) << "x";
        break;
      case 3:
        fs::create_directory_symlink(medium, name, error);
        break;
      default:
        fs::create_directory_symlink(medium.parent_path(), name, error);
        break;
    }
  }
  std::size_t visits = 0;
  shell::walkResourceFiles(medium, [&](const fs::path& file) {
    ++visits;
    if (!shell::isResourceFileName(file.filename().string())) std::abort();
    const fs::path below = file.lexically_relative(medium);
    if (below.empty() || *below.begin() == "..") std::abort();
    // No step of the way is a link.
    fs::path step = medium;
    for (const fs::path& part : below) {
      step /= part;
      if (fs::is_symlink(fs::symlink_status(step, error))) std::abort();
    }
    return true;
  });
  // Every visit is a distinct file made by a step.
  if (visits > size) std::abort();
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(installer_media)(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static vestamar::test::TempHome home;
  const fs::path medium = home.root() / "medium";
  std::error_code error;
  fs::remove_all(medium, error);
  fs::create_directories(medium);
  if (data[0] % 2 == 0) offers(medium, data + 1, size - 1, (data[0] & 2) != 0);
  else tree(medium, data + 1, size - 1);
  fs::remove_all(medium, error);
  return 0;
}
