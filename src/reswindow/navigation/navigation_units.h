// The units the Previous and Next buttons step by: "article" (the start),
// "bible-book", "bible-chapter", "bible-verse" (a navigation type "verse"
// or "bible-verse"), and "resource" (the shell opens the
// previous or next resource instead). A resource offers the units its
// metadata lists under navigation-types; each item is tagged by its unit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/xml/xml_dom.h"
#include "reswindow/navigation/menu_entries.h"

namespace reswindow {

inline constexpr int kArticleUnitTag = 0;
inline constexpr int kBibleBookUnitTag = 1;
inline constexpr int kBibleChapterUnitTag = 2;
inline constexpr int kBibleVerseUnitTag = 3;
inline constexpr int kResourceUnitTag = -1;

inline constexpr const char* kArticleUnit = "article";
inline constexpr const char* kResourceUnit = "resource";

// The unit a tag selects; none for a tag that names no unit.
std::optional<std::string> NavigationUnitForTag(int tag);
// The tag of a unit's name ("verse" is "bible-verse"'s); names of no unit
// give 0.
int TagForNavigationUnit(std::string_view name);

// The items of a navigation-unit menu from the resource's metadata document:
// one per navigation-type under /qel-resource/metadata that has a title (the
// text of its first child), then "Resource". A type without a title is
// logged and skipped; a document without the metadata element gives none.
MenuEntries NavigationUnitItems(const XmlDom::XmlDocument& metadata);
// The same over the metadata as UTF-8 text; text that does not parse counts
// as a document without the metadata element.
MenuEntries NavigationUnitItems(std::string metadataXml);

// What chose a unit: an item of a navigation-unit menu, a pop-up button
// (the Previous or Next button, whose menu holds the units) or anything
// else. The Previous and Next buttons also step.
struct JumpSender {
  enum class Kind { kOther, kMenuItem, kPopUpButton };
  enum class Role { kNone, kPrevious, kNext };
  Kind kind = Kind::kOther;
  int tag = 0;          // a menu item's tag
  MenuEntries popUpItems;  // a pop-up button's menu as it stands
  Role role = Role::kNone;
};

// The unit of one window and the on state of its navigation-unit menus (the
// Previous and Next menus and the two buttons' menus hold the same items).
class NavigationUnits {
 public:
  NavigationUnits() = default;
  // The items from the metadata; the one titled "Article" starts on.
  explicit NavigationUnits(MenuEntries items);

  const std::string& unit() const { return unit_; }
  const MenuEntries& items() const { return items_; }

  // The tag the sender carries; the unit it names becomes the window's (an
  // unknown tag leaves the unit), and the first item with that tag is the
  // one on. Answers the step the sender asks for besides.
  JumpSender::Role select(const JumpSender& sender);

 private:
  MenuEntries items_;
  std::string unit_ = kArticleUnit;
};

}  // namespace reswindow
