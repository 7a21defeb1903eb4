/*
 * Answers questions about paths, makes folders, copies files, loads shipped XML and confines paths
 * to given folders. Standard library calls take an error code, so a disk failure becomes a plain
 * return value instead of an exception. The pieces build on each other: copying first checks the
 * source and makes the target folder, relative paths are resolved by the kind ClassifyPath finds,
 * and RegularFileBelowRoots makes a path canonical before comparing it with each root.
 */
#include "core/fs/file_system.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/unicode/utf8.h"
#include "platform/folders.h"

namespace fs = std::filesystem;

namespace {

bool IsEmpty(const char* path) { return path == nullptr || path[0] == 0; }

// The char8_t pointer makes the path constructor read the bytes as UTF-8 whatever the platform's
// narrow encoding is.
fs::path PathOf(const char* utf8) { return fs::path(reinterpret_cast<const char8_t*>(utf8)); }

std::string Utf8Of(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.begin(), text.end()); }

}  // namespace

int FileOrFolderExists(const char* path) {
  if (IsEmpty(path)) return kPathMissing;
  std::error_code error;
  const fs::file_status status = fs::status(PathOf(path), error);
  // A status that cannot be read, for instance below a folder without access, counts as missing
  // too.
  if (error || !fs::exists(status)) return kPathMissing;
  return fs::is_directory(status) ? kPathFolder : kPathFile;
}

bool EnsureDirectoryExists(const char* path) {
  if (IsEmpty(path)) return false;
  std::error_code error;
  const fs::path folder = PathOf(path);
  const fs::file_status status = fs::status(folder, error);
  if (fs::exists(status)) return fs::is_directory(status);
  fs::create_directories(folder, error);
  // create_directories also returns false when the folder already exists, for example because
  // another process has just made it. Success is therefore judged by the error code and a fresh
  // look at the path.
  return !error && fs::is_directory(folder, error);
}

std::string GetHomeRelativePath(const char* suffix) {
  std::string path = platform::Folders::home().string();
  if (suffix != nullptr) path += suffix;
  return path;
}

std::vector<std::pair<std::string, std::string>> ListSubfolders(const char* folder) {
  std::vector<std::pair<std::string, std::string>> listing;
  if (IsEmpty(folder)) return listing;
  const fs::path root = PathOf(folder);
  std::error_code error;
  fs::recursive_directory_iterator entries(root, fs::directory_options::skip_permission_denied, error);
  if (error) return listing;
  // Incrementing with an error code keeps a failure from throwing; the walk then ends, and the
  // folders gathered so far are still returned.
  for (const fs::recursive_directory_iterator end; entries != end; entries.increment(error)) {
    if (error) break;
    std::error_code kindError;
    // This test follows symbolic links, so a link to a folder is listed itself although the walk
    // does not enter it.
    if (!entries->is_directory(kindError)) continue;
    const std::u8string relative = entries->path().lexically_relative(root).u8string();
    listing.emplace_back(folder, std::string(relative.begin(), relative.end()));
  }
  return listing;
}

bool CopyFileCreatingFolder(const char* source, const char* destination) {
  if (FileOrFolderExists(source) == kPathMissing || IsEmpty(destination)) return false;
  const std::string target(destination);
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? target : target.substr(0, slash);
  // The folder is empty for a target directly in the root, such as "/x", where there is nothing to
  // make.
  if (!folder.empty() && !EnsureDirectoryExists(folder.c_str())) return false;
  std::error_code error;
  return fs::copy_file(PathOf(source), PathOf(destination), fs::copy_options::none, error) && !error;
}

XmlDom::XmlElement LoadBundleXml(const unicode::ustring& fileName) {
  fs::path name = PathOf(Utf8Of(fileName).c_str());
  // Only a name: shipped files are looked up, never paths a caller builds.
  if (name.empty() || name != name.filename() || name == "." || name == "..") return {};
  name.replace_extension(".xml");
  std::ifstream file(platform::Folders::systemData() / name, std::ios::binary);
  if (!file) return {};
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The parser takes the length as an int, so a larger file is refused before the cast could
  // change its size.
  if (file.bad() || bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return {};
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(bytes.data(), static_cast<int>(bytes.size()), 1);
  if (document.IsNull()) return {};
  return document.GetDocumentElement();
}

int ClassifyPath(const unicode::ustring& path) {
  const char16_t* units = path.c_str();
  // The second unit is read only when the first is a slash or backslash, so for a one-character
  // path it is at worst the terminator, and an empty path stops at the first.
  if ((units[0] == u'/' && units[1] == u'/') || (units[0] == u'\\' && units[1] == u'\\') || path.find(u':') >= 0)
    return kPathLocation;
  if (path.empty()) return kPathMissing;
  // The whole path in UTF-8: narrowing units to bytes would name another file.
  const std::string utf8 = Utf8Of(path);
  struct stat status {};
  if (::stat(utf8.c_str(), &status) != 0) return kPathMissing;
  if (S_ISDIR(status.st_mode)) return kPathFolder;
  if (S_ISREG(status.st_mode) || S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return kPathFile;
  return kPathMissing;
}

unicode::ustring ResolveRelativePath(const unicode::ustring& base, const unicode::ustring& relative) {
  switch (ClassifyPath(base)) {
    case kPathFile: {
      const int32_t slash = base.rfind(u'/');
      // A file named without any folder leaves `relative` as it is. Otherwise, for base "/a/b.txt"
      // and relative "c.txt", the slash is at 2, the first 3 units "/a/" are kept, and the result
      // is "/a/c.txt".
      if (slash < 0) return relative;
      return base.substr(0, static_cast<unicode::ustring::size_type>(slash) + 1) + relative;
    }
    case kPathFolder:
      return base + relative;
    default:
      return {};
  }
}

std::string StringByReplacingIllegalFilenameCharacters(std::string_view name) {
  // Every replaced character is one byte in UTF-8 and no byte of a longer
  // sequence is below 0x80, so bytes can be replaced in place.
  std::string cleaned(name);
  for (char& c : cleaned) {
    const auto byte = static_cast<unsigned char>(c);
    // A 0 byte stays as it is: the range starts at 0x01, and the view of the literal ends before
    // its terminator.
    if ((byte >= 0x01 && byte <= 0x1F) || std::string_view("\\/?*\":<>|").find(c) != std::string_view::npos) c = '-';
  }
  return cleaned;
}

std::optional<fs::path> CanonicalRegularFile(const fs::path& path) {
  std::error_code error;
  // This fails for a path that does not exist, so a missing file ends here.
  fs::path canonical = fs::canonical(path, error);
  if (error || !fs::is_regular_file(canonical, error) || error) return std::nullopt;
  return canonical;
}

bool IsBelowFolder(const fs::path& canonical, const fs::path& root) {
  std::error_code error;
  const fs::path canonicalRoot = fs::canonical(root, error);
  if (error) return false;
  // Compares whole path components, not characters: for the root "/data/books", the path
  // "/data/books2/x" differs at the second name, although its text begins the same. Every root
  // component must match and at least one must be left over. Only the root is resolved here, so
  // `canonical` has to be canonical already.
  auto [rootEnd, at] = std::mismatch(canonicalRoot.begin(), canonicalRoot.end(), canonical.begin(), canonical.end());
  return rootEnd == canonicalRoot.end() && at != canonical.end();
}

std::optional<fs::path> RegularFileBelowRoots(const std::vector<fs::path>& roots, const fs::path& path) {
  if (path.empty()) return std::nullopt;
  const std::optional<fs::path> wanted = CanonicalRegularFile(path);
  if (!wanted) return std::nullopt;
  for (const fs::path& root : roots)
    if (!root.empty() && IsBelowFolder(*wanted, root)) return wanted;
  return std::nullopt;
}
