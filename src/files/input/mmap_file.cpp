/*
 * Supplies BlockFile with the blocks of a regular disk file, either from a buffer filled by pread
 * or from a mapping of the entire file. open checks the size and sets up the blocks but reads no
 * content; the first loadBlock does the reading or mapping. The descriptor therefore stays open
 * until close, which drops the block pointer before the memory it points into.
 */
#include "files/input/mmap_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

#include "core/log/log.h"

namespace input {
namespace {

// Closes the descriptor unless released, so a failed open leaks nothing.
class DescriptorGuard {
 public:
  explicit DescriptorGuard(int fd) : fd_(fd) {}
  ~DescriptorGuard() {
    if (fd_ != -1) ::close(fd_);
  }
  DescriptorGuard(const DescriptorGuard&) = delete;
  DescriptorGuard& operator=(const DescriptorGuard&) = delete;
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

}  // namespace

MmapFile::MmapFile(const char* path, unsigned pagesPerBlock) : pagesPerBlock_(pagesPerBlock) {
  if (path != nullptr) open(path);
}

MmapFile::~MmapFile() {
  try {
    close();
  } catch (const io::SystemError&) {
    // Nothing more can be done about an unmapping failure here.
  }
}

void MmapFile::open(const std::string& path) {
  close();

  // Non-blocking, so that a named pipe in place of a file cannot hang the open.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd == -1) {
    // Saved first, because logging may change errno.
    int error = errno;
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, "MmapFile", "Failed to open resource file %s (error %d)", path.c_str(), error);
    util::ThrowFailedCheck(io::FileSysError(path, error), "fd != -1", __FILE__, __LINE__);
  }
  // From here on, a failed check closes the descriptor as it unwinds.
  DescriptorGuard guard(fd);

  struct stat st {};
  VESTAMAR_CHECK(0 == ::fstat(fd, &st), io::FileSysError(path));
  // Folders, pipes and devices have no mappable bytes.
  VESTAMAR_CHECK(S_ISREG(st.st_mode), io::FileSysError(path, S_ISDIR(st.st_mode) ? EISDIR : EINVAL));
  VESTAMAR_CHECK(st.st_size >= 4, FileSizeError(path, static_cast<std::uint32_t>(st.st_size)));
  VESTAMAR_CHECK(st.st_size <= std::numeric_limits<io::offset_t>::max(),
                 FileSizeError(path, static_cast<std::uint32_t>(st.st_size)));

  long pageSize = ::sysconf(_SC_PAGESIZE);
  // Multiplied in 64 bits so that a large page count is refused below instead of wrapping;
  // 4096-byte pages and 32 per block give 131072 bytes.
  std::uint64_t blockSize = std::uint64_t(pageSize > 0 ? pageSize : 4096) * pagesPerBlock_;
  VESTAMAR_CHECK(blockSize != 0 && blockSize <= std::numeric_limits<io::offset_t>::max(), io::Exception());
  init(static_cast<io::offset_t>(st.st_size), static_cast<io::offset_t>(blockSize), 0);
  // Ownership passes last, so a throw before this leaves the file closed.
  fd_ = guard.release();
}

void MmapFile::unmap() {
  if (mappedAddress_ == nullptr) return;
  // Both fields are reset before the call, so a failed unmapping is not tried again on the same
  // address.
  void* address = std::exchange(mappedAddress_, nullptr);
  std::size_t bytes = std::exchange(mappedBytes_, 0);
  VESTAMAR_CHECK(0 == ::munmap(address, bytes), io::SystemError(errno));
}

void MmapFile::close() {
  if (fd_ == -1) return;
  clear();
  readBytes_ = {};
  int fd = std::exchange(fd_, -1);
  // Closes the descriptor even when unmap throws.
  DescriptorGuard guard(fd);
  unmap();
}

const std::uint8_t* MmapFile::loadBlock(io::offset_t index, io::offset_t blockSize) {
  std::uint64_t offset = std::uint64_t{index} * blockSize;
  VESTAMAR_CHECK(offset < length(), io::OverrunError(length(), position(), offset));
  std::size_t bytes = static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, length() - offset));
  // With blocks of 131072 bytes, a file of 10000 bytes is read whole; one of 100000 also fits in a
  // block but exceeds 65536, so it is mapped.
  if (offset == 0 && bytes == length() && bytes <= kReadWholeBytes) return readWhole(bytes);
  if (mappedAddress_ == nullptr) {
    // The mapping covers all blocks, so later calls only add an offset and earlier block pointers
    // stay valid until close.
    void* address = ::mmap(nullptr, length(), PROT_READ, MAP_PRIVATE, fd_, 0);
    VESTAMAR_CHECK(MAP_FAILED != address, io::SystemError(errno));
    mappedAddress_ = address;
    mappedBytes_ = length();
  }
  return static_cast<const std::uint8_t*>(mappedAddress_) + offset;
}

const std::uint8_t* MmapFile::readWhole(std::size_t bytes) {
  readBytes_.resize(bytes);
  std::size_t done = 0;
  while (done < bytes) {
    // pread may return fewer bytes than asked, so each round continues at done; an interrupted
    // call is repeated.
    const ssize_t got = ::pread(fd_, readBytes_.data() + done, bytes - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    VESTAMAR_CHECK(got >= 0, io::SystemError(errno));
    // Shorter than it was when opened: as a mapping would fault, so fail.
    VESTAMAR_CHECK(got > 0, io::SystemError(EIO));
    done += static_cast<std::size_t>(got);
  }
  return readBytes_.data();
}

}  // namespace input
