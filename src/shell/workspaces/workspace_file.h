// The workspace files: one "<name>.qelmwk" per saved workspace in the
// user's Workspaces folder, an XML property list holding an array of
// dictionaries of strings (one per window, front to back). What the
// controller does with them stays in workspace_controller.h; here are the
// pure parts: names, the file's text both ways, the listing, and the steps
// that restoring runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/window_controller.h"

namespace shell {

inline constexpr std::string_view kWorkspaceExtension = ".qelmwk";
// Log lines of workspaces go under this facility.
inline constexpr const char* kWorkspaceFacility = "Workspace";

using WorkspaceEntries = std::vector<frontend::WorkspaceProperties>;

// A name becomes a file name in the folder, so it may not leave it: empty,
// "." and "..", and names holding "/", ":" or NUL are refused.
bool isUsableWorkspaceName(std::string_view name);
// "<folder>/<name>.qelmwk"; nothing, with a log line, for a refused name.
std::optional<std::filesystem::path> workspaceFile(const std::filesystem::path& folder, std::string_view name);

// The file's text: every entry a dictionary, every value a string.
std::string workspaceFileText(const WorkspaceEntries& entries);
// Nothing when the text is no property list or its root no array. Items of
// the array that are not dictionaries, and values that are not strings, are
// left out.
std::optional<WorkspaceEntries> readWorkspaceText(std::string_view text);

// One window to open again: its command run, then the entry handed to the
// window it opened.
struct RestoreStep {
  std::string type;
  std::string command;
  frontend::WorkspaceProperties properties;
  friend bool operator==(const RestoreStep&, const RestoreStep&) = default;
};
// The windows types a workspace restores.
bool isWorkspaceWindowType(std::string_view type);
// The verbs a window's link command has; a workspace runs no other.
bool isWorkspaceCommandVerb(std::string_view verb);
// The entries from the last to the first, so that the front window opens
// last. Left out, each with a log line: an entry without "LinkCommand" (or
// an empty one), of a type not restored, or whose command's verb is not a
// link command's. Frame values no window can take are left out of the entry.
std::vector<RestoreStep> restoreSteps(const WorkspaceEntries& entries);

// When a file was made (nanoseconds); nothing when it cannot be told.
using CreationTime = std::function<std::optional<std::int64_t>(const std::filesystem::path&)>;
// The names of the workspaces in the folder: entries whose name ends exactly
// in ".qelmwk" (case counts) before a name the rule above accepts, regular
// files only, oldest first, those of the same time in the folder's listing
// order. A missing folder lists nothing.
std::vector<std::string> listWorkspaces(const std::filesystem::path& folder, const CreationTime& creationTime);

}  // namespace shell
