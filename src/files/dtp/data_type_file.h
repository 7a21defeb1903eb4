// A data type file: the library's shared data files (data type definitions,
// feature lists, citation formats, catalogue entries, indexed XML packages).
// Its main entry holds the file's own document; other entries are found by
// name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace input {
class File;
}

namespace dtp {
class DataFileStack;
}

class DataTypeFile {
 public:
  // With a path, opens it at once.
  explicit DataTypeFile(const char* path = nullptr);
  ~DataTypeFile();
  DataTypeFile(const DataTypeFile&) = delete;
  DataTypeFile& operator=(const DataTypeFile&) = delete;

  // Starts over on path; the errors of the mapped file, the zlib block file
  // and the volume propagate, and the file is then closed.
  void open(const char* path);

  // The entry named by the header's "ref" attribute; the header is parsed on
  // the first request that succeeds. Throws util::RuntimeError without an
  // open file or a "ref", and efs::EntryNotFoundError when the entry is
  // missing. Entries are owned by the file and valid until it is reopened.
  input::File& mainEntry();
  // An entry by name (without regard to case, leading "/" optional), or
  // efs::EntryNotFoundError.
  input::File& findEntry(std::string_view name);
  // The header's root attributes, once the main entry was asked for.
  const std::map<std::string, std::string>& attributes() const;

 private:
  dtp::DataFileStack& stack();

  std::unique_ptr<dtp::DataFileStack> file_;
  input::File* main_ = nullptr;
};
