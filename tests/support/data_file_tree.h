// A library data tree for tests: category folders below a root, each holding
// data files whose document element carries the catalogue attributes. Files
// of the plain-XML extensions (".qelcol", ".qelras", ".qelcbv") are written
// as XML; all others as data type files whose main entry holds the document.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vestamar::test {

// The document element of a data file; each attribute is left out when none.
struct DataFileDocument {
  std::string element = "qel-data";
  std::optional<std::string> category;
  std::optional<std::string> guid;
  std::optional<std::string> version;
  std::optional<std::string> name;
  std::optional<std::string> language;  // xml:lang
  std::optional<std::string> creator;
  std::optional<std::string> owner;
  std::string content = "<content/>";  // the element's inner XML

  std::string xml() const;
};

class DataFileTree {
 public:
  explicit DataFileTree(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }
  // The full path of fileName in the folder (a category such as "a/b").
  std::filesystem::path pathOf(const std::string& folder, const std::string& fileName) const;

  // Writes the document, in the folder the category names unless `folder`
  // says otherwise; sets the modification time when given. Returns the path.
  std::filesystem::path add(const std::string& fileName, const DataFileDocument& document,
                            std::optional<std::string> folder = std::nullopt,
                            std::optional<std::int64_t> modified = std::nullopt);
  // Writes raw bytes as the file.
  std::filesystem::path addRaw(const std::string& folder, const std::string& fileName, const std::string& bytes);
  void makeFolder(const std::string& folder) const;

  // Sets a file's modification time (seconds since 1970).
  static void setModified(const std::filesystem::path& path, std::int64_t seconds);

 private:
  std::filesystem::path root_;
};

}  // namespace vestamar::test
