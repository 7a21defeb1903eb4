// A data type file: the library's shared data files (data type definitions,
// feature lists, citation formats, catalogue entries, indexed XML packages).
// Its main entry holds the file's own document; other entries are found by
// name.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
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

// Whether a name given from outside (a script, a definition's "path") may
// name an entry: relative, sub-folders allowed, no ".." part, no backslash,
// no NUL.
bool IsDataTypeEntryName(std::string_view name);

// Reading one entry of a data type file as UTF-8 text, by the rule above.
struct DataTypeEntryText {
  enum class Failure { kNone, kRefusedName, kFileUnreadable, kNoEntry, kTooLarge, kNotUtf8 };
  std::optional<std::string> text;
  Failure failure = Failure::kNone;
};
// Opens the file anew; nothing it meets is thrown but a failed allocation.
// An entry larger than `maxBytes` is not read.
DataTypeEntryText ReadDataTypeEntry(const std::string& path, std::string_view name,
                                    std::uint64_t maxBytes = 64u * 1024 * 1024);
