#include "platform/file_facts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace platform {
namespace {

std::int64_t nanoseconds(const struct statx_timestamp& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

std::optional<std::int64_t> FileFacts::creationTime(const std::filesystem::path& file) {
  struct statx facts {};
  if (::statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME | STATX_MTIME, &facts) != 0) return std::nullopt;
  if ((facts.stx_mask & STATX_BTIME) != 0) return nanoseconds(facts.stx_btime);
  if ((facts.stx_mask & STATX_MTIME) != 0) return nanoseconds(facts.stx_mtime);
  return std::nullopt;
}

std::optional<std::uint64_t> FileFacts::freeBytes(const std::filesystem::path& path) {
  struct statvfs facts {};
  if (::statvfs(path.c_str(), &facts) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(facts.f_bavail) * static_cast<std::uint64_t>(facts.f_frsize);
}

}  // namespace platform
