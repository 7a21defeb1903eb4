// A disk file read through one read-only memory mapping of the whole file,
// made at the first read and kept until the file closes. Blocks are views
// into it: a 64-bit process has address space to spare, and unmapping costs
// every thread of the process a TLB flush, which a block-at-a-time mapping
// paid on nearly every jump between an index and the text it points into.
// A file that fits in one block of at most kReadWholeBytes is read into
// memory instead, cheaper than mapping a few pages.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "files/input/block_file.h"
#include "files/io/exceptions.h"

namespace input {

class MmapFile : public BlockFile {
 public:
  static constexpr unsigned kDefaultPagesPerBlock = 32;
  static constexpr std::size_t kReadWholeBytes = 64 * 1024;

  // A file of fewer than 4 bytes, or of 4 GiB or more.
  class FileSizeError : public io::Exception {
   public:
    FileSizeError(std::string path, std::uint32_t size) : path_(std::move(path)), size_(size) {}

    const std::string& path() const { return path_; }
    // The low 32 bits of the file's size.
    std::uint32_t size() const { return size_; }
    std::string description() const override { return "the file is too small or too large"; }

   private:
    std::string path_;
    std::uint32_t size_;
  };

  // Opens path at once; with null the file stays closed (length 0).
  explicit MmapFile(const char* path = nullptr, unsigned pagesPerBlock = kDefaultPagesPerBlock);
  ~MmapFile() override;

  // Closes whatever is open first. Throws io::FileSysError for a missing or
  // unreadable file and FileSizeError for a bad size.
  void open(const std::string& path);
  // Unmaps and closes; closing a closed file does nothing.
  void close();
  bool isOpen() const { return fd_ != -1; }

 protected:
  const std::uint8_t* loadBlock(io::offset_t index, io::offset_t blockSize) override;

 private:
  void unmap();
  const std::uint8_t* readWhole(std::size_t bytes);

  int fd_ = -1;
  unsigned pagesPerBlock_;
  std::size_t mappedBytes_ = 0;  // the whole file once mapped
  void* mappedAddress_ = nullptr;
  std::vector<std::uint8_t> readBytes_;  // a small file's bytes, read whole
};

}  // namespace input
