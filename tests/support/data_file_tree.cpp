#include "support/data_file_tree.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <stdexcept>
#include <vector>

#include "support/data_type_file_writer.h"
#include "support/files.h"
#include "support/xml_text.h"

namespace vestamar::test {
namespace {

bool IsPlainXmlName(const std::string& fileName) {
  const std::size_t dot = fileName.find('.');
  if (dot == std::string::npos) return false;
  const std::string extension = fileName.substr(dot);
  return extension == ".qelcol" || extension == ".qelras" || extension == ".qelcbv";
}

}  // namespace

std::string DataFileDocument::xml() const {
  std::string text = "<" + element;
  const auto attribute = [&](const char* name, const std::optional<std::string>& value) {
    if (value) text += std::string(" ") + name + "=\"" + xmlEscaped(*value) + "\"";
  };
  attribute("category", category);
  attribute("guid", guid);
  attribute("version", version);
  attribute("name", name);
  attribute("xml:lang", language);
  attribute("creator", creator);
  attribute("owner", owner);
  return text + ">" + content + "</" + element + ">";
}

DataFileTree::DataFileTree(std::filesystem::path root) : root_(std::move(root)) {
  std::filesystem::create_directories(root_);
}

std::filesystem::path DataFileTree::pathOf(const std::string& folder, const std::string& fileName) const {
  return root_ / folder / fileName;
}

void DataFileTree::makeFolder(const std::string& folder) const { std::filesystem::create_directories(root_ / folder); }

std::filesystem::path DataFileTree::add(const std::string& fileName, const DataFileDocument& document,
                                        std::optional<std::string> folder, std::optional<std::int64_t> modified) {
  const std::filesystem::path path = pathOf(folder.value_or(document.category.value_or("")), fileName);
  if (IsPlainXmlName(fileName)) {
    writeFile(path, document.xml());
  } else {
    writeFile(path, writeLibraryDataFile(document.xml()));
  }
  if (modified) setModified(path, *modified);
  return path;
}

std::filesystem::path DataFileTree::addRaw(const std::string& folder, const std::string& fileName,
                                           const std::string& bytes) {
  const std::filesystem::path path = pathOf(folder, fileName);
  writeFile(path, bytes);
  return path;
}

void DataFileTree::setModified(const std::filesystem::path& path, std::int64_t seconds) {
  struct timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
    throw std::runtime_error("cannot set the modification time of " + path.string());
  }
}

}  // namespace vestamar::test
