// The nine numbered bookmarks (`VBookmarkController`): a title and a command
// string each, kept in the user's data folder as "Favorites/Bookmarks.xml"
// and rewritten in full after every change. Callers number bookmarks 1 to 9;
// the file numbers the same slots 0 to 8:
//   <preferences><key name="Favorites"><value name="Version">1</value></key>
//   <key name="Bookmark0"><value name="Command">…</value>
//   <value name="Title">…</value></key>…</preferences>
// (one line, no declaration). Main thread only.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/menus/window_openers.h"

namespace shell {

struct BookmarkSlot {
  std::string title;
  std::string command;
  friend bool operator==(const BookmarkSlot&, const BookmarkSlot&) = default;
};
using BookmarkSlots = std::array<std::optional<BookmarkSlot>, 9>;

// The slots of a file's text; nothing when it does not parse.
std::optional<BookmarkSlots> readBookmarks(std::string_view text);
std::string writeBookmarks(const BookmarkSlots& slots);

class VBookmarkController final : public BookmarkStore {
 public:
  // Reads the user's file (Folders::userData()/Favorites/Bookmarks.xml).
  VBookmarkController();
  explicit VBookmarkController(std::filesystem::path file);

  const std::filesystem::path& path() const { return file_; }

  // Fills bookmark `tag` (1 to 9) with both, or clears it with neither, then
  // writes the file. A tag out of range or only one of the two is refused
  // ("Invalid parameter not satisfying: …") and changes nothing.
  bool setBookmarkWithTag(int tag, const std::optional<std::string>& title,
                          const std::optional<std::string>& command);
  std::optional<std::string> getBookmarkTitle(int tag) const;
  std::optional<std::string> getBookmarkCommand(int tag) const;
  // False (logged) when the file could not be written; the slots stay.
  bool saveBookmarkFile() const;

  // BookmarkStore: empty texts for empty slots.
  std::string bookmarkTitle(int tag) override;
  std::string bookmarkCommand(int tag) override;
  void clearAll() override;
  void clearBookmark(int tag) override;

 private:
  const std::optional<BookmarkSlot>* slot(int tag) const;

  std::filesystem::path file_;
  BookmarkSlots slots_;
};

}  // namespace shell
