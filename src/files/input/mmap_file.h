// A disk file read through read-only memory mappings, one block of pages
// mapped at a time, so large files never take much address space.
#pragma once

#include <cstddef>
#include <string>

#include "files/input/block_file.h"
#include "files/io/exceptions.h"

namespace input {

class MmapFile : public BlockFile {
 public:
  static constexpr unsigned kDefaultPagesPerBlock = 32;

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

  int fd_ = -1;
  unsigned pagesPerBlock_;
  std::size_t mappedBytes_ = 0;
  void* mappedAddress_ = nullptr;
};

}  // namespace input
