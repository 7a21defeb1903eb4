// The container under data type and pericope files: a mapped disk file
// holding a zlib block file whose content is an EFS volume. The volume's
// header blob is a small XML document whose root attributes describe the
// file; "ref" names the main entry.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "files/efs/volume.h"
#include "files/input/mmap_file.h"
#include "files/zlib/bzlib_file.h"

namespace dtp {

class DataFileStack {
 public:
  // Opens the layers bottom up; their errors propagate.
  explicit DataFileStack(const char* path);
  DataFileStack(const DataFileStack&) = delete;
  DataFileStack& operator=(const DataFileStack&) = delete;

  // Reads the header blob's root attributes and returns the entry that "ref"
  // names. Throws util::RuntimeError when there is no "ref" and
  // efs::EntryNotFoundError when its entry is missing.
  input::File& parseHeader();

  input::File& findEntry(std::string_view name) { return efs::findEntry(volume_, name); }
  const std::map<std::string, std::string>& attributes() const { return attrs_; }

 private:
  // Declared bottom up, so each layer outlives the ones read through it.
  input::MmapFile mapped_;
  input::BZlibFile zlib_;
  efs::Volume volume_;
  std::map<std::string, std::string> attrs_;
};


}  // namespace dtp
