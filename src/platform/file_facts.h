// Facts about files that std::filesystem does not give: when a file was made.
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
};

}  // namespace platform
