/*
 * Reads mounts and disk facts from the kernel's and udev's files below root_. Mounts() hands the
 * mount table to ParseMountInfo, which passes over lines it cannot use; DeviceOf() takes one such
 * entry, finds the disk behind it by device number or source name, and gathers that disk's
 * attributes. Both read the files anew at each call, and what cannot be read shows as an empty or
 * default value rather than an exception.
 */
#include "platform/mounts.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Bounds on what is read: a mount table of some thousand mounts, and sysfs
// attributes of a line each.
constexpr std::size_t kMaxMountInfoBytes = 16u << 20;
constexpr std::size_t kMaxAttributeBytes = 4096;
constexpr int kMaxAncestors = 64;

// Reads to the end instead of asking for the size first, since files in /proc commonly report a
// size of 0. A file longer than `limit` is cut there, not refused.
std::optional<std::string> ReadSmallFile(const fs::path& path, std::size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  char buffer[4096];
  while (in && text.size() < limit) {
    in.read(buffer, sizeof buffer);
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  if (text.size() > limit) text.resize(limit);
  return text;
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// A missing attribute and an empty one give the same empty text.
std::string Attribute(const fs::path& path) {
  return Trimmed(ReadSmallFile(path, kMaxAttributeBytes).value_or(std::string()));
}

// mountinfo writes space, tab, newline and backslash as "\ooo".
std::string DecodeOctalEscapes(std::string_view field) {
  std::string text;
  text.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    if (field[i] == '\\' && i + 3 < field.size()) {
      if (isOctal(field[i + 1]) && isOctal(field[i + 2]) && isOctal(field[i + 3])) {
        // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space. A value above 255, such as "\777" (511),
        // does not fit a byte and stays as written.
        const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
        if (value <= 0xFF) {
          text.push_back(static_cast<char>(value));
          i += 3;
          continue;
        }
      }
    }
    text.push_back(field[i]);
  }
  return text;
}

// The fields are views into `line` and live no longer than its text. A run of spaces separates
// like a single one, so no field is empty.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    const auto start = line.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    auto end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    fields.push_back(line.substr(start, end - start));
    at = end;
  }
  return fields;
}

bool ParseDeviceNumbers(std::string_view field, unsigned& major, unsigned& minor) {
  const auto colon = field.find(':');
  if (colon == std::string_view::npos) return false;
  const char* end = field.data() + field.size();
  auto [p1, e1] = std::from_chars(field.data(), field.data() + colon, major);
  // from_chars stops quietly at the first character that is no digit; comparing the end pointers
  // refuses input such as "8x:1" or "8:1x".
  if (e1 != std::errc() || p1 != field.data() + colon) return false;
  auto [p2, e2] = std::from_chars(field.data() + colon + 1, end, minor);
  return e2 == std::errc() && p2 == end;
}

// Compares whole path components, so "/sysfoo" is not within "/sys"; a path is within itself.
bool IsWithin(const fs::path& path, const fs::path& base) {
  auto mismatch = std::mismatch(base.begin(), base.end(), path.begin(), path.end());
  return mismatch.first == base.end();
}

}  // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
  std::vector<MountEntry> mounts;
  std::size_t at = 0;
  while (at < text.size()) {
    auto end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // id parent major:minor root mount-point options [optional...] - type source super-options
    const std::vector<std::string_view> fields = Fields(line);
    // Six fixed fields, the dash, the type and the source make nine; a line without super-options
    // still passes.
    if (fields.size() < 9) continue;
    // The number of optional fields varies, so type and source are counted from the dash: with one
    // optional field it stands at index 7, the type at 8 and the source at 9. Without a dash the
    // line is skipped.
    std::size_t separator = 6;
    while (separator < fields.size() && fields[separator] != "-") ++separator;
    if (separator + 2 >= fields.size()) continue;
    MountEntry entry;
    if (!ParseDeviceNumbers(fields[2], entry.major, entry.minor)) continue;
    entry.mountPoint = DecodeOctalEscapes(fields[4]);
    if (entry.mountPoint.empty() || entry.mountPoint.front() != '/') continue;
    entry.fsType = DecodeOctalEscapes(fields[separator + 1]);
    entry.source = DecodeOctalEscapes(fields[separator + 2]);
    mounts.push_back(std::move(entry));
  }
  return mounts;
}

const MountEntry* MountHolding(const std::vector<MountEntry>& mounts, std::string_view path) {
  const MountEntry* best = nullptr;
  for (const MountEntry& mount : mounts) {
    const std::string& point = mount.mountPoint;
    bool holds = false;
    if (point == "/") {
      holds = !path.empty() && path.front() == '/';
    } else if (path.starts_with(point)) {
      // "/home" holds "/home" and "/home/a" but not "/homework".
      holds = path.size() == point.size() || path[point.size()] == '/';
    }
    // The longest mount point wins; among equal ones the later entry does, as a later mount on the
    // same point covers the earlier.
    if (holds && (best == nullptr || point.size() >= best->mountPoint.size())) best = &mount;
  }
  return best;
}

MountFacts::MountFacts(fs::path systemRoot) : root_(std::move(systemRoot)) {}

std::vector<MountEntry> MountFacts::Mounts() const {
  const auto text = ReadSmallFile(root_ / "proc/self/mountinfo", kMaxMountInfoBytes);
  if (!text) return {};
  return ParseMountInfo(*text);
}

// No value means the mount has no block device; a device whose disk cannot be found gives default
// facts instead.
std::optional<BlockDeviceFacts> MountFacts::DeviceOf(const MountEntry& mount) const {
  // Major 0 is the kernel's "no device" (tmpfs, overlay, network mounts).
  if (mount.major == 0) return std::nullopt;
  std::error_code error;
  const fs::path sysBlock = root_ / "sys/block";
  // The kernel's name of the device, then the disk that holds it.
  std::string name;
  const fs::path byNumber =
      root_ / "sys/dev/block" / (std::to_string(mount.major) + ":" + std::to_string(mount.minor));
  // The entry is a symbolic link named by number; its resolved target ends in the kernel's name,
  // so "8:1" may lead to "sda1".
  if (fs::exists(byNumber, error)) name = fs::canonical(byNumber, error).filename().string();
  if (name.empty() && mount.source.starts_with("/dev/")) name = fs::path(mount.source).filename().string();
  BlockDeviceFacts facts;
  if (name.empty()) return facts;
  std::string disk;
  // A whole disk has its own directory in sys/block, while a partition's lies inside its disk's:
  // "sda1" is found as sda/sda1, which makes the disk "sda".
  if (fs::is_directory(sysBlock / name, error)) {
    disk = name;
  } else {
    for (fs::directory_iterator it(sysBlock, error), end; !error && it != end; it.increment(error)) {
      if (fs::is_directory(it->path() / name, error)) {
        disk = it->path().filename().string();
        break;
      }
    }
  }
  if (disk.empty()) return facts;
  const fs::path diskDir = sysBlock / disk;
  facts.removable = Attribute(diskDir / "removable") == "1";
  facts.optical = disk.starts_with("sr") || Attribute(diskDir / "device/type") == "5";
  // The serial sits on the nearest ancestor that has one (the USB device of a
  // stick, the SCSI device of a drive); the walk stays inside /sys.
  const fs::path sysRoot = fs::weakly_canonical(root_ / "sys", error);
  // Resolving the link first matters: parent_path() then climbs the real device tree and not the
  // path through sys/block. If the link is missing, `error` skips the walk and udev's record is
  // tried.
  fs::path at = fs::canonical(diskDir / "device", error);
  for (int depth = 0; !error && depth < kMaxAncestors && IsWithin(at, sysRoot) && at != sysRoot; ++depth) {
    facts.serial = Attribute(at / "serial");
    if (!facts.serial.empty()) return facts;
    at = at.parent_path();
  }
  // Reached only when no ancestor gave a serial. The record is looked up by the mount's own device
  // number, not the disk's, and read up to 4096 * 16 = 65536 bytes.
  const auto udev = ReadSmallFile(
      root_ / "run/udev/data" / ("b" + std::to_string(mount.major) + ":" + std::to_string(mount.minor)),
      kMaxAttributeBytes * 16);
  if (udev) {
    constexpr std::string_view kKey = "E:ID_SERIAL_SHORT=";
    std::size_t lineAt = 0;
    while (lineAt < udev->size()) {
      auto lineEnd = udev->find('\n', lineAt);
      if (lineEnd == std::string::npos) lineEnd = udev->size();
      const std::string_view line(udev->data() + lineAt, lineEnd - lineAt);
      // The key must start the line, and the first match ends the search even if its value is
      // empty.
      if (line.starts_with(kKey)) {
        facts.serial = Trimmed(line.substr(kKey.size()));
        break;
      }
      lineAt = lineEnd + 1;
    }
  }
  return facts;
}

}  // namespace platform
