// Facts about files that std::filesystem does not give: when a file was made,
// and how much room a file system has left for the user.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

class FileFacts {
 public:
  // Nanoseconds since the epoch at which the file was made (links
  // followed): its birth time where the file system records one, else its
  // last modification. Nothing when the file cannot be examined.
  static std::optional<std::int64_t> creationTime(const std::filesystem::path& file);
  // The bytes free for an unprivileged user on the file system holding
  // `path` (statvfs); nothing when it cannot be examined.
  static std::optional<std::uint64_t> freeBytes(const std::filesystem::path& path);
};

}  // namespace platform
