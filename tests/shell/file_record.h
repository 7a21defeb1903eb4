// A catalogue record of a resource file, as far as the objects that open
// the file need it: an ID, a path and a metadata document, nothing else.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/shell.h"

namespace vestamar::test {

class FileRecord final : public shell::Resource {
 public:
  FileRecord(std::string id, std::string path, std::string metadata = {})
      : id_(std::move(id)), path_(std::move(path)), metadata_(std::move(metadata)) {}
  const platform::ScriptClass& scriptClass() const override {
    static const platform::ScriptClass kClass{"FileRecord", {}, {}};
    return kClass;
  }
  const std::string& resourceID() const override { return id_; }
  const std::string& version() const override { return none_; }
  const std::string& fullPathToFile() const override { return path_; }
  const std::string& preferredTitle() const override { return id_; }
  const std::string& preferredSortTitle() const override { return id_; }
  const std::string& abbreviatedResourceTitle() const override { return none_; }
  const std::vector<std::string>& resourceTypes() const override { return types_; }
  const std::vector<shell::VResourceDataType>& supportedDataTypes() const override { return dataTypes_; }
  const std::string& metadataXML() const override { return metadata_; }
  bool hasResourceTypeWithPrefix(std::string_view, bool) const override { return false; }

 private:
  std::string id_;
  std::string path_;
  std::string metadata_;
  std::string none_;
  std::vector<std::string> types_;
  std::vector<shell::VResourceDataType> dataTypes_;
};

}  // namespace vestamar::test
