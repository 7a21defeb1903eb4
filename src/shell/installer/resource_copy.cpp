/*
 * Copies one resource file by way of a temporary file in the destination folder.
 * installResourceFile checks the name, the target and the folder, then copies in chunks, flushes,
 * closes and renames, in that order; a failing step returns its message at once. Cleaning up is
 * left to the two holder structs, whose destructors run on every return.
 */
#include "shell/installer/resource_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "shell/installer/media_walk.h"

namespace shell {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunkBytes = 1u << 20;

std::string failure(const std::string& what, const fs::path& path, int error) {
  return what + " " + path.string() + ": " + std::strerror(error);
}

// Closes its descriptor and, unless kept, removes its temporary file.
struct TemporaryFile {
  int fd = -1;
  fs::path path;
  bool keep = false;

  ~TemporaryFile() {
    if (fd >= 0) ::close(fd);
    if (!keep && !path.empty()) ::unlink(path.c_str());
  }
};

struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

ssize_t InstallFileOperations::write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }

int InstallFileOperations::rename(const fs::path& from, const fs::path& to) { return ::rename(from.c_str(), to.c_str()); }

std::optional<std::string> installResourceFile(const fs::path& source, const fs::path& destinationFolder,
                                               InstallFileOperations& operations) {
  const fs::path name = source.filename();
  if (name.empty() || name == "." || name == ".." || !isResourceFileName(name.native()))
    return "Not a resource file name: " + source.string();
  const fs::path target = destinationFolder / name;

  std::error_code error;
  const fs::file_status existing = fs::symlink_status(target, error);
  if (!error && fs::exists(existing) && fs::is_directory(existing))
    return "Cannot replace " + target.string() + ": it is a folder";
  if (::access(destinationFolder.c_str(), W_OK) != 0) return failure("Cannot write into", destinationFolder, errno);

  Descriptor input{::open(source.c_str(), O_RDONLY | O_CLOEXEC)};
  if (input.fd < 0) return failure("Cannot open", source, errno);

  TemporaryFile temporary;
  // For "a.qelhvr" the pattern is ".a.qelhvr.XXXXXX"; mkostemp writes the final name into the
  // buffer. Sharing the target's folder keeps the later rename within one file system, which
  // rename needs.
  std::string pattern = (destinationFolder / ("." + name.string() + ".XXXXXX")).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  temporary.fd = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (temporary.fd < 0) return failure("Cannot make a temporary file in", destinationFolder, errno);
  temporary.path = buffer.data();
  ::fchmod(temporary.fd, 0644);

  std::vector<char> chunk(kChunkBytes);
  for (;;) {
    const ssize_t got = ::read(input.fd, chunk.data(), chunk.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return failure("Cannot read", source, errno);
    }
    if (got == 0) break;
    std::size_t done = 0;
    // A write may take less than it was given: of 1048576 bytes read, a first write of 1000000
    // leaves 48576 for the second.
    while (done < static_cast<std::size_t>(got)) {
      const ssize_t put = operations.write(temporary.fd, chunk.data() + done, static_cast<std::size_t>(got) - done);
      if (put < 0 && errno == EINTR) continue;
      // Zero bytes written sets no errno, so it is reported as EIO; going round again could loop
      // for ever.
      if (put <= 0) return failure("Cannot write", target, put < 0 ? errno : EIO);
      done += static_cast<std::size_t>(put);
    }
  }
  // Flushed before the rename, so that a crash cannot leave the target's name on bytes that never
  // reached the disk.
  if (::fsync(temporary.fd) != 0) return failure("Cannot flush", target, errno);
  const int closed = ::close(temporary.fd);
  // Cleared before the result is looked at: the destructor must not close this number again, as
  // another thread may have been given it since.
  temporary.fd = -1;
  if (closed != 0) return failure("Cannot write", target, errno);
  if (operations.rename(temporary.path, target) != 0) return failure("Cannot replace", target, errno);
  // The rename has used up the temporary name, so the destructor has nothing left to remove.
  temporary.keep = true;
  return std::nullopt;
}

}  // namespace shell
