// Reading the catalogue attributes of one library data file: the attributes
// of its document element. The extension (from the first "." of the file's
// own name) says how the document is stored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace FileManager {

enum class DataFileKind {
  kUnknown,
  kPlainXml,      // ".qelcol", ".qelras", ".qelcbv"
  kDataTypeFile,  // ".qelcit", ".qelcmp", ".qeldat", ".qelplp", ".qeldtp", ".qeladd", ".qelshl", ".qelper", ".qelrtp"
};

// The kind of a file by its own name (no folders): the text from the name's
// first "." must be one of the accepted extensions, so "a.b.qelcol" is
// unknown.
DataFileKind DataFileKindOfName(std::string_view fileName);

// The attributes of a document element, UTF-8; a missing attribute reads as
// the empty text, and a missing or empty "version" as 0.
struct DataFileAttributes {
  std::string category;
  std::string guid;
  std::int32_t version = 0;
  std::string name;
  std::string language;  // xml:lang
  std::string creator;
  std::string owner;
};

// Reads the file at `path` as `kind` (not kUnknown). A document that does not
// parse gives empty attributes; a file that cannot be opened or read throws
// the file errors of the files floor (std::exception).
DataFileAttributes ReadDataFileAttributes(const std::string& path, DataFileKind kind);

}  // namespace FileManager
