/*
 * Walks a folder tree depth first and hands its resource files to a caller's function.
 * Walk::folder reads one folder whole, sorts what it found, then goes through it, calling itself
 * for subfolders and `visit` for files whose name passes isResourceFileName. A false from `visit`,
 * or the cancel flag, travels up through the nested calls and ends the walk; an unreadable or too
 * deep folder does not.
 */
#include "shell/installer/media_walk.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "core/log/log.h"

namespace shell {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMediaWalkFacility = "Installer";

bool cancelled(const std::atomic<bool>* cancel) { return cancel != nullptr && cancel->load(); }

struct Walk {
  const std::function<bool(const fs::path&)>& visit;
  const std::atomic<bool>* cancel;
  bool saidTooDeep = false;

  // False once the walk is ended.
  bool folder(const fs::path& path, int depth) {
    // The root is depth 0, so folders at depth 64 are still read and those at 65 are passed over.
    // The answer is true because the rest of the tree is still to be walked.
    if (depth > kMaxWalkDepth) {
      if (!saidTooDeep && LogLevelEnabled(kLogWarning))
        VLogMessage(kLogWarning, kMediaWalkFacility,
                    "Folders below " + std::to_string(kMaxWalkDepth) +
                        " levels are not searched for resources: " + path.string());
      saidTooDeep = true;
      return true;
    }
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(path, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error))
      entries.push_back(*it);
    // A folder that cannot be read, or stops being readable, gives what it gave.
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    for (const fs::directory_entry& entry : entries) {
      if (cancelled(cancel)) return false;
      std::error_code typeError;
      const fs::file_status status = entry.symlink_status(typeError);
      if (typeError || fs::is_symlink(status)) continue;
      if (fs::is_directory(status)) {
        if (!folder(entry.path(), depth + 1)) return false;
      } else if (fs::is_regular_file(status) && isResourceFileName(entry.path().filename().native())) {
        if (!visit(entry.path())) return false;
      }
    }
    return true;
  }
};

}  // namespace

bool isResourceFileName(std::string_view fileName) {
  constexpr std::string_view kExtension = ".qelhvr";
  // The `<=` refuses a name that is nothing but the extension. "A.QELHVR" has 8 characters against
  // 7, and its tail matches once lowered.
  if (fileName.size() <= kExtension.size()) return false;
  const std::string_view tail = fileName.substr(fileName.size() - kExtension.size());
  return std::equal(tail.begin(), tail.end(), kExtension.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

bool walkResourceFiles(const fs::path& root, const std::function<bool(const fs::path&)>& visit,
                       const std::atomic<bool>* cancel) {
  Walk walk{visit, cancel};
  // Asked here as well because folder() asks once per entry, so an empty root would otherwise
  // answer true although cancelled.
  if (cancelled(cancel)) return false;
  return walk.folder(root, 0);
}

}  // namespace shell
