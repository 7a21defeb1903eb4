/*
 * Builds the list of navigation units a resource offers from its metadata, and keeps track of
 * which one the window steps by. Unit names become tags when the menu is built, and a chosen
 * item's tag becomes a name again in select, which also moves the on mark. The two mappings must
 * therefore agree.
 */
#include "reswindow/navigation/navigation_units.h"

#include <string>
#include <utility>

#include "core/log/log.h"

namespace reswindow {

namespace {

const XmlDom::XChar* X(const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); }

// A null string becomes an empty one, since std::string must not be built from a null pointer.
std::string Text(const XmlDom::XmlString& text) {
  return text.c_str() == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text.c_str()));
}

// By tag.
constexpr const char* kUnitNames[] = {"article", "bible-book", "bible-chapter", "bible-verse"};
// Must equal the length of kUnitNames, whose order must match the tag constants: both lookups
// index the array up to this bound.
constexpr int kUnitCount = 4;

}  // namespace

std::optional<std::string> NavigationUnitForTag(int tag) {
  if (tag == kResourceUnitTag) return std::string(kResourceUnit);
  if (tag >= 0 && tag < kUnitCount) return std::string(kUnitNames[tag]);
  return std::nullopt;
}

int TagForNavigationUnit(std::string_view name) {
  for (int tag = 0; tag < kUnitCount; ++tag)
    if (name == kUnitNames[tag]) return tag;
  // The verse type a Bible's metadata carries ("verse") steps by verses; as
  // an article step it would move a whole chapter.
  if (name == "verse") return kBibleVerseUnitTag;
  // Unknown names share tag 0 with "article", so several items of one menu may carry the same tag.
  return kArticleUnitTag;
}

MenuEntries NavigationUnitItems(const XmlDom::XmlDocument& metadata) {
  MenuEntries items;
  if (metadata.IsNull()) return items;
  const XmlDom::XmlNode root = metadata.SelectSingleNode(X("/qel-resource/metadata"));
  // Returning here leaves out the "Resource" item too; it is added only when the metadata element
  // exists, even if that lists no types.
  if (root.IsNull()) return items;
  XmlDom::XmlNodeList types = root.SelectNodes(X("navigation-types/navigation-type"));
  const unsigned count = types.GetLength();
  for (unsigned i = 0; i < count; ++i) {
    const XmlDom::XmlElement type = types.GetItem(i);
    const std::string name = Text(type.GetAttribute(X("name")));
    const XmlDom::XmlNode first = type.GetFirstChild();
    const std::string title = first.IsNull() ? std::string() : Text(first.GetText());
    if (title.empty()) {
      if (LogLevelEnabled(kLogWarning))
        LogMessage(kLogWarning, "Resource",
                   "Navigation type without name found on node %u of %u; skipping (name is \"%s\")", i, count,
                   name.c_str());
      continue;
    }
    items.push_back(MenuEntry{title, TagForNavigationUnit(name), false});
  }
  items.push_back(MenuEntry{"Resource", kResourceUnitTag, false});
  return items;
}

MenuEntries NavigationUnitItems(std::string metadataXml) {
  if (metadataXml.empty()) return {};
  return NavigationUnitItems(
      XmlDom::ParseXmlMemory(metadataXml.data(), static_cast<int>(metadataXml.size()), 0));
}

// The starting mark goes by title, not tag, as tag 0 may belong to other items. Without an item
// titled "Article" nothing is marked, though the unit is still "article".
NavigationUnits::NavigationUnits(MenuEntries items) : items_(std::move(items)) {
  for (MenuEntry& item : items_)
    if (item.title == "Article") item.on = true;
}

JumpSender::Role NavigationUnits::select(const JumpSender& sender) {
  // Stays 0, the article unit, for a sender of another kind or a pop-up with no item on. If a
  // pop-up has several on, the last one counts.
  int tag = 0;
  if (sender.kind == JumpSender::Kind::kPopUpButton) {
    for (const MenuEntry& item : sender.popUpItems)
      if (item.on) tag = item.tag;
  } else if (sender.kind == JumpSender::Kind::kMenuItem) {
    tag = sender.tag;
  }
  if (std::optional<std::string> unit = NavigationUnitForTag(tag)) unit_ = std::move(*unit);
  bool found = false;
  for (MenuEntry& item : items_) {
    // Only the first match is marked: with tags 0, 2, 0 and a chosen tag of 0, the third item
    // stays off.
    item.on = !found && item.tag == tag;
    found = found || item.on;
  }
  return sender.role;
}

}  // namespace reswindow
