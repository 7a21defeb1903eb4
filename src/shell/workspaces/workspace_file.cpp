/*
 * Turns saved window lists into property list text and back, and decides what may be used from
 * them. Text that readWorkspaceText parses gives entries, and restoreSteps filters and reverses
 * those into the commands to run. Workspace names pass one shared check, both when a path is built
 * and when the folder is listed, so a listed name can be turned back into a path. The functions
 * keep no state between calls. Refused names and unreadable text come back as an empty optional
 * with a log line.
 */
#include "shell/workspaces/workspace_file.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <system_error>
#include <utility>

#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "frontend/command_parameters.h"
#include "frontend/workspace_entry.h"
#include "platform/property_list.h"

namespace shell {
namespace {

void logLine(int level, const std::string& text) {
  if (LogLevelEnabled(level)) VLogMessage(level, kWorkspaceFacility, text);
}

// Names in log lines: what cannot be printed is shown as "?".
std::string shown(std::string_view name) {
  std::string out;
  // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be negative,
  // count as below 0x20 and be shown as "?".
  for (const char c : name) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  return out;
}

}  // namespace

bool isUsableWorkspaceName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 3 keeps the NUL in the set; built from the bare literal, the view would
  // end before it.
  return name.find_first_of(std::string_view("/:\0", 3)) == std::string_view::npos;
}

std::optional<std::filesystem::path> workspaceFile(const std::filesystem::path& folder, std::string_view name) {
  // This check has to come before the join: appending an absolute path with "/" replaces the
  // folder instead of extending it.
  if (!isUsableWorkspaceName(name)) {
    logLine(kLogWarning, "Refused the workspace name \"" + shown(name) + "\": it would leave the Workspaces folder");
    return std::nullopt;
  }
  // The extension is appended as text, so a dot in the name survives: "a.b" becomes "a.b.qelmwk".
  return folder / (std::string(name) + std::string(kWorkspaceExtension));
}

std::string workspaceFileText(const WorkspaceEntries& entries) {
  platform::PropertyArray array;
  array.reserve(entries.size());
  for (const frontend::WorkspaceProperties& entry : entries) {
    platform::PropertyDictionary dictionary;
    for (const auto& [key, value] : entry) dictionary.emplace(key, value);
    array.emplace_back(std::move(dictionary));
  }
  return platform::writePropertyList(platform::PropertyValue(std::move(array)));
}

std::optional<WorkspaceEntries> readWorkspaceText(std::string_view text) {
  platform::PropertyValue root;
  try {
    root = platform::readPropertyList(text);
  } catch (const std::exception&) {
    logLine(kLogError, "A workspace file is unreadable: " + util::DescribeCurrentException());
    return std::nullopt;
  }
  // The pointer leads into root, which therefore has to outlive the loop below.
  const platform::PropertyArray* array = root.get<platform::PropertyArray>();
  if (array == nullptr) {
    logLine(kLogError, "A workspace file holds no list of windows");
    return std::nullopt;
  }
  WorkspaceEntries entries;
  for (const platform::PropertyValue& item : *array) {
    const platform::PropertyDictionary* dictionary = item.get<platform::PropertyDictionary>();
    if (dictionary == nullptr) continue;
    frontend::WorkspaceProperties entry;
    // An entry that loses values here is still kept, even if it ends up empty; restoreSteps later
    // drops it if "LinkCommand" is gone.
    for (const auto& [key, value] : *dictionary)
      if (const std::string* text = value.get<std::string>()) entry.emplace(key, *text);
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool isWorkspaceWindowType(std::string_view type) {
  static constexpr std::array<std::string_view, 6> kTypes = {"resource",  "report",       "search-results",
                                                             "MyLibrary", "TopicBrowser", "ReferenceBrowser"};
  // The comparison is exact, so "Report" is not accepted for "report".
  return std::find(kTypes.begin(), kTypes.end(), type) != kTypes.end();
}

bool isWorkspaceCommandVerb(std::string_view verb) {
  return verb == "jump" || verb == "report" || verb == "search-results" || verb == "dialog-bar";
}

std::vector<RestoreStep> restoreSteps(const WorkspaceEntries& entries) {
  std::vector<RestoreStep> steps;
  // Entries A, B, C, stored front to back, give the steps C, B, A.
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    const auto command = entry->find("LinkCommand");
    if (command == entry->end() || command->second.empty()) continue;
    const auto type = entry->find("Type");
    // A missing "Type" becomes an empty string, which is in no list of types, so it takes the same
    // path as an unknown one.
    const std::string typeText = type != entry->end() ? type->second : std::string();
    if (!isWorkspaceWindowType(typeText)) {
      logLine(kLogWarning, "Workspace entry of unknown type \"" + shown(typeText) + "\" skipped");
      continue;
    }
    // A workspace file may come from anywhere: it only reopens windows.
    const std::string verb = VVestamarParameters(command->second).getValue("").value_or(std::string());
    // A command in which no verb is found gives an empty verb and is refused here too.
    if (!isWorkspaceCommandVerb(verb)) {
      logLine(kLogWarning, "Workspace entry skipped: \"" + shown(verb) + "\" is not a window's command");
      continue;
    }
    RestoreStep step{typeText, command->second, *entry};
    // Only the step's own copy is filtered. The type and command were copied separately, so they
    // remain whatever the filter removes from the properties.
    std::erase_if(step.properties, [](const auto& item) {
      return !frontend::IsUsableFrameValue(item.first, item.second);
    });
    steps.push_back(std::move(step));
  }
  return steps;
}

std::vector<std::string> listWorkspaces(const std::filesystem::path& folder, const CreationTime& creationTime) {
  struct Found {
    std::string name;
    std::int64_t time;
  };
  std::vector<Found> found;
  std::error_code error;
  // The error_code form makes a folder that cannot be opened an error value instead of an
  // exception.
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return {};
  for (const std::filesystem::directory_entry& entry : entries) {
    const std::string file = entry.path().filename().string();
    // The size test demands at least one character before the extension and keeps the subtractions
    // below from wrapping: ".qelmwk" has 7 characters and is passed over, "a.qelmwk" has 8 and
    // goes on.
    if (file.size() <= kWorkspaceExtension.size() || !file.ends_with(kWorkspaceExtension)) continue;
    // If the file's status cannot be read, this answers false and the entry is skipped.
    if (!entry.is_regular_file(error)) continue;
    // A file called "..qelmwk" gets past the size test but leaves the name ".", which is refused
    // here.
    if (!isUsableWorkspaceName(std::string_view(file).substr(0, file.size() - kWorkspaceExtension.size()))) continue;
    // A file whose date cannot be told goes last.
    const std::optional<std::int64_t> time = creationTime ? creationTime(entry.path()) : std::nullopt;
    // With an empty creationTime function every file gets the maximum time, and the stable sort
    // then leaves the listing order as it was.
    found.push_back({file.substr(0, file.size() - kWorkspaceExtension.size()),
                     time.value_or(std::numeric_limits<std::int64_t>::max())});
  }
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.time < b.time; });
  std::vector<std::string> names;
  names.reserve(found.size());
  for (Found& f : found) names.push_back(std::move(f.name));
  return names;
}

}  // namespace shell
