// Copying one resource file from a medium into a resource folder without ever
// losing the installed one: the bytes go to a new temporary file beside the
// target, are flushed to disk, and the temporary file is then renamed over the
// target. Until that rename the old file stays whole; a copy that fails on the
// way (medium pulled out, disk full) removes its temporary file and leaves the
// folder as it was. The file's name on the medium is outside input: only its
// own name is used, and one that is no resource file name is refused, so
// nothing lands outside the folder. Safe on any thread.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace shell {

// The two system calls a copy makes that tests make fail.
class InstallFileOperations {
 public:
  virtual ~InstallFileOperations() = default;
  // As write(2): bytes written, or -1 with errno set.
  virtual ssize_t write(int fd, const void* data, std::size_t size);
  // As rename(2): 0, or -1 with errno set.
  virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to);
};

// Copies `source` to `destinationFolder`/<its file name>. Nothing on success;
// else why the file was not copied (the target untouched).
std::optional<std::string> installResourceFile(const std::filesystem::path& source,
                                               const std::filesystem::path& destinationFolder,
                                               InstallFileOperations& operations);

}  // namespace shell
