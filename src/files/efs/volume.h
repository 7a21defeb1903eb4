// EFS volumes: a header with a free-form blob, then a tree of named entries,
// each a stretch of the volume file. Entry names are compared without regard
// to ASCII case, with or without their leading "/".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/runtime_error.h"
#include "files/range/range.h"

namespace efs {

class Volume {
 public:
  static constexpr std::uint32_t Signature = 'V' | 'E' << 8 | 'F' << 16 | std::uint32_t{'S'} << 24;
  static constexpr std::uint32_t Version_1_0 = 0x01000000;
  // Real volumes nest folders a level or two deep; more means a broken file.
  static constexpr unsigned MaxFolderDepth = 64;

  class Entry : public input::Range {
   public:
    Entry(input::File& volumeFile, io::offset_t offset, io::offset_t length, std::string name)
        : Range(volumeFile, offset, length), name_(std::move(name)) {}
    // Full name: "/" before each folder name and the entry's own name.
    const std::string& name() const { return name_; }

   private:
    std::string name_;
  };

  Volume() = default;
  Volume(const Volume&) = delete;
  Volume& operator=(const Volume&) = delete;

  // Reads the header and the entry tree of a freshly opened file (position 0)
  // and keeps the file, which must outlive the volume's entries. Throws
  // io::Exception (and its kin) for a bad volume and then keeps nothing.
  void load(input::File& volumeFile);

  // The first entry whose full name matches, or null.
  Entry* find(std::string_view name);

  // Entries in file order, each folder's entries in place of the folder.
  const std::vector<Entry>& entries() const { return entries_; }
  std::vector<Entry>& entries() { return entries_; }
  const std::vector<std::uint8_t>& headerBlob() const { return headerBlob_; }
  std::size_t headerBlobLength() const { return headerBlob_.size(); }

 private:
  input::File* input_ = nullptr;
  std::vector<Entry> entries_;
  std::vector<std::uint8_t> headerBlob_;
};

class EntryNotFoundError : public util::RuntimeError {
 public:
  explicit EntryNotFoundError(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  std::string description() const override { return "no entry named \"" + name_ + "\" in the volume"; }

 private:
  std::string name_;
};

// The entry, or EntryNotFoundError naming the sought name.
input::File& findEntry(Volume& volume, std::string_view name);

}  // namespace efs
