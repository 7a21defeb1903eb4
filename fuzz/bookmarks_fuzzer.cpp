// Reads arbitrary bytes as Bookmarks.xml, writes the slots back and reads the
// written text again: a crash, written text that no longer reads, or slots
// that change on the way are a finding.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "entry_points.h"
#include "shell/bookmarks/bookmark_controller.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(bookmarks)(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  const std::optional<shell::BookmarkSlots> slots =
      shell::readBookmarks(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!slots) return 0;
  const std::string written = shell::writeBookmarks(*slots);
  const std::optional<shell::BookmarkSlots> again = shell::readBookmarks(written);
  if (!again || shell::writeBookmarks(*again) != written) __builtin_trap();
  return 0;
}
