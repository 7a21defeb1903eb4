#include "platform/atomic_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/error.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Owns the temporary file until it has been renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const fs::path& target) {
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = mkstemp(name.data());
    if (fd_ < 0) throwSystemError("cannot create a temporary file beside", target, errno);
    path_ = name.data();
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  void write(const std::byte* data, size_t size) {
    while (size > 0) {
      ssize_t n = ::write(fd_, data, size);
      if (n < 0) {
        if (errno == EINTR) continue;
        throwSystemError("cannot write", path_, errno);
      }
      data += n;
      size -= static_cast<size_t>(n);
    }
  }

  void commit(const fs::path& target) {
    // Keep the permissions of the file being replaced; new files get 0644.
    struct stat st;
    mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    if (::fchmod(fd_, mode) != 0) throwSystemError("cannot set permissions of", path_, errno);
    if (::fsync(fd_) != 0) throwSystemError("cannot flush", path_, errno);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throwSystemError("cannot close", path_, errno);
    if (::rename(path_.c_str(), target.c_str()) != 0) throwSystemError("cannot replace", target, errno);
    path_.clear();
  }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace

void saveFileAtomically(const fs::path& target, std::span<const std::byte> content) {
  TemporaryFile temp(target);
  temp.write(content.data(), content.size());
  temp.commit(target);
}

void saveFileAtomically(const fs::path& target, std::string_view content) {
  saveFileAtomically(target, std::as_bytes(std::span<const char>(content.data(), content.size())));
}

}  // namespace platform
