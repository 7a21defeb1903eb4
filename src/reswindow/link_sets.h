// Link sets A, B and C: a window of a set that moves posts the set's
// notification with its window key as object, and every other window of the
// set follows to the corresponding reference (a Bible window follows a
// commentary to the verse, a page-numbered resource to the page).
// "Clear All Links" unlinks every window; each keeps its set letter, which a
// saved workspace stores.
//
// WindowLinks is one window's part: the link command, joining and leaving,
// the follower's rules and clearing. The window is reached through
// LinkWindow. Main thread only; the notifications are delivered
// synchronously, so followers have moved when the posting call returns.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/notification_center.h"
#include "reswindow/navigation/menu_entries.h"

namespace reswindow {

inline constexpr const char* kClearLinkSetsNotification = "com.kardo.vestamar.res.clearLinkSets";
inline constexpr const char* kUnlinkedImage = "ToolbarWindowLink_Off.png";

struct LinkSetInfo {
  const char* letter;
  const char* notification;
  const char* image;
  const char* title;
};

// The three sets; null for anything else.
const LinkSetInfo* LinkSetByLetter(std::string_view letter);
const LinkSetInfo* LinkSetByNotification(std::string_view notification);

// Whether `reference` lies in `range` (a reference, or "start-end"). Book,
// chapter and verse are compared as a tuple with both ends, so a range may
// cross a book boundary; an end with fewer parts ("bible.9" or "bible.9.4")
// runs to the end of its book or chapter. A bare reference matches only
// itself.
bool ReferenceInRange(std::string_view reference, std::string_view range);

// A link command's sender: an item of the link menu (by title) or of the
// toolbar's text-only submenu (by tag: 1 A, 2 B, 3 C, 0 no link, -1 clear
// all).
struct LinkSender {
  std::string title;
  int tag = 0;
  bool isMenuItem = true;
};

// What a window's link set asks of the window.
class LinkWindow {
 public:
  virtual ~LinkWindow() = default;
  virtual std::string windowKey() const = 0;
  // The first reference of the current place of the window registered
  // under `key`; none when there is no such window or it has no reference.
  virtual std::optional<std::string> referenceOfWindow(const std::string& key) = 0;
  // The key of the first registered window in the set named by the
  // notification; none when no window is.
  virtual std::optional<std::string> windowInLinkSet(const std::string& notification) = 0;
  virtual std::string currentReference() const = 0;
  virtual void setLastFollowedReference(const std::string& reference) = 0;
  virtual std::string activeIndex() const = 0;
  // Sets the active index field only; reapplyActiveIndex applies it.
  virtual void setActiveIndexName(const std::string& name) = 0;
  // Whether the metadata declares a data type of that name.
  virtual bool declaresDataType(const std::string& name) const = 0;
  // Moves to the reference without telling the link set.
  virtual void follow(const std::string& reference) = 0;
  // The active index changed while following: its menu marks and the
  // reference box are brought up to date and the choice stored.
  virtual void reapplyActiveIndex() = 0;
  // The link button's or its text-only form's image changed.
  virtual void linkImagesChanged() {}
};

class WindowLinks {
 public:
  // Menu titles of the link menu.
  static constexpr const char* kNoLinkTitle = "No Link";
  static constexpr const char* kClearAllTitle = "Clear All Links";

  // `center` may be null: no posts and no observing.
  WindowLinks(LinkWindow& window, platform::NotificationCenter* center);
  ~WindowLinks();
  WindowLinks(const WindowLinks&) = delete;
  WindowLinks& operator=(const WindowLinks&) = delete;

  // The link command; null is a workspace's restore, where the stored
  // letter decides.
  void setLink(const LinkSender* sender);
  // Joins the set: the window moves at once to the place of a window
  // already in it, then observes the set.
  void setupLink(const LinkSetInfo& set);
  // Any window's "Clear All Links": unlinked, the letter kept.
  void cleanLinkSets();
  // Another window of the set moved.
  void linkNotification(const std::string& movedWindowKey);
  // Starts observing "Clear All Links"; done once the window is built.
  void observeClearAll();
  // Stops every observing (the window closes).
  void stopObserving();

  // The set's notification name; empty when unlinked.
  const std::string& linkSet() const { return linkSet_; }
  // A name given directly (a letter "A" to "C" is taken as that set's name).
  void setLinkSet(const std::string& nameOrLetter);
  // "A", "B", "C" or "".
  const std::string& letter() const { return letter_; }
  void setLetter(std::string letter) { letter_ = std::move(letter); }
  const std::optional<LinkSender>& linkSender() const { return linkSender_; }
  const std::string& buttonImage() const { return buttonImage_; }
  const std::string& formImage() const { return formImage_; }
  // The link menu: "Set A", "Set B", "Set C", "No Link", a separator (empty
  // title, tag 0), "Clear All Links"; the joined set's item is on.
  MenuEntries menu() const;
  // Whether the window is following another window's move now.
  bool following() const { return following_; }

 private:
  void unlink();
  void clearObservers();
  void joinByLetter(const LinkSetInfo& set, const LinkSender* sender);

  LinkWindow& window_;
  platform::NotificationCenter* center_;
  std::string linkSet_;
  std::string letter_;
  std::optional<LinkSender> linkSender_;
  std::string buttonImage_ = kUnlinkedImage;
  std::string formImage_ = kUnlinkedImage;
  std::string checked_;
  bool following_ = false;
  platform::NotificationToken setObserver_;
  platform::NotificationToken clearObserver_;
};

}  // namespace reswindow
