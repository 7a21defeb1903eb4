/*
 * Keeps the bookmarks in memory and mirrors them in an XML preferences file. The constructor reads
 * the file once, and each accepted change then rewrites it whole from the slots. Callers use tags
 * 1 to 9, while slots and key names count from 0, so tag 3 lives in slot 2 under the key
 * "Bookmark2". Reading is lenient about single keys and fails only for the document as a whole.
 * Whatever readBookmarks skips is not kept, so it is gone from the file after the next save.
 */
#include "shell/bookmarks/bookmark_controller.h"

#include <climits>

#include "core/log/log.h"
#include "core/xml/xml_dom.h"
#include "platform/folders.h"
#include "shell/util/strings.h"
#include "shell/util/user_file.h"

namespace shell {

namespace {

constexpr const char* kFacility = "Bookmark";
constexpr std::string_view kKeyPrefix = "Bookmark";

// Only logs; the caller must still return by itself.
void refuse(const char* condition) {
  if (LogLevelEnabled(kLogError))
    VLogMessage(kLogError, "Assertion", std::string("Invalid parameter not satisfying: ") + condition);
}

// The slot a key's name gives: the number after "Bookmark", read with leading
// blanks skipped and up to the first non-digit (none read is 0); nothing for
// other names and numbers outside 0 to 8.
std::optional<std::size_t> slotOfKey(std::string_view name) {
  // The prefix must match in letter case. Since no digits count as 0, both "Bookmark" and
  // "Bookmarks" name slot 0, and "Bookmark 2x" names slot 2.
  if (name.substr(0, kKeyPrefix.size()) != kKeyPrefix) return std::nullopt;
  std::string_view rest = name.substr(kKeyPrefix.size());
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\n' ||
                           rest.front() == '\r' || rest.front() == '\v' || rest.front() == '\f'))
    rest.remove_prefix(1);
  // One sign is accepted: "Bookmark+3" gives slot 3 and "Bookmark-0" slot 0, while "Bookmark-3"
  // becomes -3 and is turned down by the range check.
  bool negative = false;
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  // Growth stops at three digits, so a long run cannot overflow: "Bookmark12345" stays at 123,
  // which the range check rejects.
  long number = 0;
  for (; !rest.empty() && rest.front() >= '0' && rest.front() <= '9'; rest.remove_prefix(1))
    if (number < 100) number = number * 10 + (rest.front() - '0');  // anything past 8 is out anyway
  if (negative) number = -number;
  if (number < 0 || number > 8) return std::nullopt;
  return static_cast<std::size_t>(number);
}

// `found` tells a missing value from an empty one. An empty title therefore still counts as
// present, and readBookmarks fills the slot.
std::string valueText(const XmlDom::XmlElement& key, const char* name, bool& found) {
  const XmlDom::XmlElement value = key.FindChildElement(reinterpret_cast<const XmlDom::XChar*>("value"),
                                                       reinterpret_cast<const XmlDom::XChar*>("name"),
                                                       reinterpret_cast<const XmlDom::XChar*>(name));
  found = !value.IsNull();
  return found ? StringWithXmlString(value.GetText()) : std::string();
}

}  // namespace

// No result means the text is too long, does not parse or has no root element. Well-formed XML
// without usable keys gives empty slots instead, so the constructor does not move such a file
// aside.
std::optional<BookmarkSlots> readBookmarks(std::string_view text) {
  // The parser takes its length as an int; a larger size would be changed by the cast below.
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const XmlDom::XmlDocument document = XmlDom::ParseXmlBytes(text.data(), static_cast<int>(text.size()));
  if (document.IsNull() || document.GetDocumentElement().IsNull()) return std::nullopt;
  BookmarkSlots slots;
  XmlDom::XmlNodeList keys = document.SelectNodes("/preferences/key");
  for (XmlDom::XmlNode node = keys.NextNode(); !node.IsNull(); node = keys.NextNode()) {
    const XmlDom::XmlElement key(node);
    const std::optional<std::size_t> index = slotOfKey(StringWithXmlString(key.GetAttribute("name")));
    if (!index) continue;
    bool hasTitle = false;
    bool hasCommand = false;
    std::string title = valueText(key, "Title", hasTitle);
    std::string command = valueText(key, "Command", hasCommand);
    // A slot holds both or neither: a key short of one leaves the slot as it is.
    if (!hasTitle || !hasCommand) continue;
    // When several keys name the same slot, such as "Bookmark2" and "Bookmark02", the last
    // complete one in document order wins.
    slots[*index] = BookmarkSlot{std::move(title), std::move(command)};
  }
  return slots;
}

// Key names carry the slot index, not the tag, which is what slotOfKey expects when the file is
// read again. Empty slots get no key, and the "Favorites" key is passed over on reading because it
// lacks the prefix.
std::string writeBookmarks(const BookmarkSlots& slots) {
  std::string out = "<preferences><key name=\"Favorites\"><value name=\"Version\">1</value></key>";
  for (std::size_t index = 0; index < slots.size(); ++index) {
    if (!slots[index]) continue;
    out += "<key name=\"Bookmark" + std::to_string(index) + "\"><value name=\"Command\">";
    appendXmlText(out, slots[index]->command);
    out += "</value><value name=\"Title\">";
    appendXmlText(out, slots[index]->title);
    out += "</value></key>";
  }
  out += "</preferences>";
  return out;
}

VBookmarkController::VBookmarkController()
    : VBookmarkController(platform::Folders::userData() / "Favorites" / "Bookmarks.xml") {}

VBookmarkController::VBookmarkController(std::filesystem::path file) : file_(std::move(file)) {
  const std::optional<std::string> text = readUserFile(file_, kFacility);
  // When no text could be read, the slots stay empty and the file is left where it is.
  if (!text) return;
  if (std::optional<BookmarkSlots> slots = readBookmarks(*text)) slots_ = std::move(*slots);
  else moveUserFileAside(file_, kFacility, "not well-formed XML");
}

// A null pointer means a tag out of range, while an empty optional behind the pointer means an
// unused slot. The getters below answer both cases with nullopt.
const std::optional<BookmarkSlot>* VBookmarkController::slot(int tag) const {
  if (tag < 1 || tag > 9) return nullptr;
  return &slots_[static_cast<std::size_t>(tag - 1)];
}

// Title and command come together or not at all; passing neither clears the slot. A refused call
// changes neither the slots nor the file. True means the slot in memory was updated, as the result
// of the save is not passed on.
bool VBookmarkController::setBookmarkWithTag(int tag, const std::optional<std::string>& title,
                                             const std::optional<std::string>& command) {
  if (tag <= 0 || tag >= 10) {
    refuse("bookmarkTag > 0 && bookmarkTag < 10");
    return false;
  }
  if (title.has_value() != command.has_value()) {
    refuse("(bookmarkTitle && bookmarkCommand) || (!bookmarkTitle && !bookmarkCommand)");
    return false;
  }
  auto& target = slots_[static_cast<std::size_t>(tag - 1)];
  if (title) target = BookmarkSlot{*title, *command};
  else target.reset();
  saveBookmarkFile();
  return true;
}

std::optional<std::string> VBookmarkController::getBookmarkTitle(int tag) const {
  const auto* found = slot(tag);
  if (found == nullptr || !*found) return std::nullopt;
  return (*found)->title;
}

std::optional<std::string> VBookmarkController::getBookmarkCommand(int tag) const {
  const auto* found = slot(tag);
  if (found == nullptr || !*found) return std::nullopt;
  return (*found)->command;
}

bool VBookmarkController::saveBookmarkFile() const { return writeUserFile(file_, writeBookmarks(slots_), kFacility); }

// An empty string here can mean a bad tag, an unused slot or a bookmark with an empty title;
// getBookmarkTitle tells the last one apart.
std::string VBookmarkController::bookmarkTitle(int tag) { return getBookmarkTitle(tag).value_or(std::string()); }

std::string VBookmarkController::bookmarkCommand(int tag) { return getBookmarkCommand(tag).value_or(std::string()); }

// Resets all slots before a single save, where clearing tag by tag would write the file each time.
void VBookmarkController::clearAll() {
  slots_ = {};
  saveBookmarkFile();
}

// A tag outside 1 to 9 is logged and ignored by the call below.
void VBookmarkController::clearBookmark(int tag) { setBookmarkWithTag(tag, std::nullopt, std::nullopt); }

}  // namespace shell
