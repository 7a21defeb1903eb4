// A resource file: an EFS volume holding the metadata document
// "this.metadata.xml", whose manifest names the content, index and search
// index entries.
#pragma once

#include <memory>
#include <string>

#include "core/util/runtime_error.h"

namespace input {
class File;
}

namespace qel {

class ResourceFile {
 public:
  // A required item of the metadata document is missing or malformed; the
  // path names the item ("/qel-resource/manifest" ...).
  class MetadataParsingError : public util::RuntimeError {
   public:
    explicit MetadataParsingError(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    std::string description() const override { return "resource metadata without a valid \"" + path_ + "\""; }

   private:
    std::string path_;
  };

  // With a path, opens it at once (see open).
  explicit ResourceFile(const char* path = nullptr);
  ~ResourceFile();
  ResourceFile(const ResourceFile&) = delete;
  ResourceFile& operator=(const ResourceFile&) = delete;

  // Starts over: maps the file and loads its volume. Throws the errors of
  // input::MmapFile and efs::Volume.
  void open(const std::string& path);
  // Closes the mapped file; entries read afterwards throw.
  void close();

  // Each parses the metadata document on the first request, then returns its
  // entry (owned by the resource file; valid until it is reopened or
  // destroyed). Parsing throws efs::EntryNotFoundError for a missing entry and
  // MetadataParsingError for a missing or malformed item. The metadata entry
  // is remembered before parsing, so after a failed parse later requests do
  // not parse again: they answer the entries found before the failure and
  // null for the others. Without an open file they throw util::RuntimeError.
  input::File* metadataEntry();
  input::File* contentEntry();
  input::File* indexEntry();
  input::File* searchIndexEntry();

 private:
  struct Contents;
  Contents& contents();
  void parseMetadata();

  std::unique_ptr<Contents> file_;
};

}  // namespace qel
