// A pericope file: pericope sets in the same container as data type files,
// with a reference index entry named by the main document's
// "reference-index" element.
#pragma once

#include <memory>
#include <string_view>

namespace input {
class File;
}

namespace dtp {
class DataFileStack;
}

class PericopeFile {
 public:
  // With a path, opens it at once.
  explicit PericopeFile(const char* path = nullptr);
  ~PericopeFile();
  PericopeFile(const PericopeFile&) = delete;
  PericopeFile& operator=(const PericopeFile&) = delete;

  // Starts over on path; the errors of the layers propagate.
  void open(const char* path);

  // Parse the header and the main document on the first request. The main
  // entry is kept before the main document is read, so after a failed
  // reference index look-up (efs::EntryNotFoundError) later requests answer
  // the main entry and no reference index. Throws util::RuntimeError without
  // an open file or a "ref" attribute.
  input::File& mainEntry();
  // Null when the main document names no reference index.
  input::File* referenceIndexEntry();
  // An entry by name, or efs::EntryNotFoundError.
  input::File& findEntry(std::string_view name);

 private:
  dtp::DataFileStack& stack();
  void parseHeader();

  std::unique_ptr<dtp::DataFileStack> file_;
  input::File* main_ = nullptr;
  input::File* referenceIndex_ = nullptr;
};
