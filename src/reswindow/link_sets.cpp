/*
 * Ties a resource window to one of three link sets, so that it moves when another window of the
 * set moves. setLink takes a menu choice or the stored letter and reaches setupLink, which catches
 * up with a member of the set and then observes the set's notification. Each notification runs
 * linkNotification, which decides whether this window follows. The clear-all notification has an
 * observer of its own, which stays in place when the window changes sets.
 */
#include "reswindow/link_sets.h"

#include <array>
#include <optional>
#include <utility>

#include "core/datatypes/data_type_names.h"
#include "core/datatypes/data_type_reference.h"

namespace reswindow {

namespace {

// The order matters: setLink turns the menu tags 1 to 3 into the positions 0 to 2. The lookups
// return pointers into this table, which stay valid for the whole run.
constexpr std::array<LinkSetInfo, 3> kLinkSets{{
    {"A", "com.kardo.vestamar.res.linkSetAChange", "ToolbarWindowLink_A.png", "Set A"},
    {"B", "com.kardo.vestamar.res.linkSetBChange", "ToolbarWindowLink_B.png", "Set B"},
    {"C", "com.kardo.vestamar.res.linkSetCChange", "ToolbarWindowLink_C.png", "Set C"},
}};

}  // namespace

const LinkSetInfo* LinkSetByLetter(std::string_view letter) {
  for (const LinkSetInfo& set : kLinkSets)
    if (letter == set.letter) return &set;
  return nullptr;
}

const LinkSetInfo* LinkSetByNotification(std::string_view notification) {
  for (const LinkSetInfo& set : kLinkSets)
    if (notification == set.notification) return &set;
  return nullptr;
}

// False also when either text cannot be parsed, which linkNotification takes as a reason to
// follow.
bool ReferenceInRange(std::string_view reference, std::string_view range) {
  const std::optional<DataTypeReference> place = DataTypeReference::Parse(reference);
  const std::optional<DataTypeReference> span = DataTypeReference::ParseRange(range);
  return place && span && span->Holds(*place);
}

WindowLinks::WindowLinks(LinkWindow& window, platform::NotificationCenter* center) : window_(window), center_(center) {}

WindowLinks::~WindowLinks() { stopObserving(); }

void WindowLinks::observeClearAll() {
  // A second call keeps the first observer, so one clear-all is not handled twice.
  if (center_ == nullptr || clearObserver_.observing()) return;
  clearObserver_ =
      center_->addObserver(kClearLinkSetsNotification, std::nullopt, platform::NotificationDelivery::PostingThread,
                           [this](const platform::Notification&) { cleanLinkSets(); });
}

// The observers' callbacks hold this object, so the destructor must come through here.
void WindowLinks::stopObserving() {
  clearObservers();
  clearObserver_.remove();
}

void WindowLinks::clearObservers() { setObserver_.remove(); }

// Only records the set: "A" is stored as that set's notification name, any other text as it is. No
// observer is added.
void WindowLinks::setLinkSet(const std::string& nameOrLetter) {
  const LinkSetInfo* set = LinkSetByLetter(nameOrLetter);
  linkSet_ = set != nullptr ? set->notification : nameOrLetter;
}

MenuEntries WindowLinks::menu() const {
  MenuEntries items;
  for (const LinkSetInfo& set : kLinkSets) items.push_back({set.title, 0, checked_ == set.title});
  items.push_back({kNoLinkTitle, 0, false});
  items.push_back({std::string(), 0, false});
  items.push_back({kClearAllTitle, 0, false});
  return items;
}

// Drops the old set's observer before anything else, so the window listens to one set at a time.
// If the member found is this window itself, linkNotification ignores it. Without a notification
// center the image and check mark still change.
void WindowLinks::setupLink(const LinkSetInfo& set) {
  checked_.clear();
  clearObservers();
  if (std::optional<std::string> member = window_.windowInLinkSet(set.notification)) linkNotification(*member);
  linkSet_ = set.notification;
  if (center_ != nullptr) {
    setObserver_ = center_->addObserver(set.notification, std::nullopt, platform::NotificationDelivery::PostingThread,
                                        [this](const platform::Notification& note) { linkNotification(note.object); });
  }
  buttonImage_ = set.image;
  checked_ = set.title;
  window_.linkImagesChanged();
}

void WindowLinks::joinByLetter(const LinkSetInfo& set, const LinkSender* sender) {
  setupLink(set);
  letter_ = set.letter;
  if (sender != nullptr) linkSender_ = *sender;
  formImage_ = set.image;
  window_.linkImagesChanged();
}

void WindowLinks::unlink() {
  checked_.clear();
  clearObservers();
  buttonImage_ = kUnlinkedImage;
}

// With a sender the stored letter is dropped and the title decides; without one the letter
// decides, so a null sender and "B" join set B. A null sender with no letter changes nothing.
void WindowLinks::setLink(const LinkSender* sender) {
  if (sender != nullptr) letter_.clear();
  const std::string title = sender != nullptr ? sender->title : std::string();
  for (const LinkSetInfo& set : kLinkSets) {
    if (title == set.title || (!letter_.empty() && letter_ == set.letter)) {
      joinByLetter(set, sender);
      return;
    }
  }
  if (sender == nullptr) return;
  if (title == kNoLinkTitle) {
    unlink();
    linkSet_.clear();
    letter_.clear();
    linkSender_ = *sender;
    formImage_ = kUnlinkedImage;
    window_.linkImagesChanged();
    return;
  }
  if (title == kClearAllTitle) {
    unlink();
    letter_.clear();
    linkSender_ = *sender;
    // linkSet_ is not cleared in this branch; cleanLinkSets does that in windows that observe the
    // notification.
    if (center_ != nullptr) center_->post({.name = kClearLinkSetsNotification, .object = window_.windowKey()});
    formImage_ = kUnlinkedImage;
    window_.linkImagesChanged();
    return;
  }
  if (!sender->isMenuItem) return;
  // The toolbar's text-only submenu: by tag; its sender is not kept.
  if (sender->tag >= 1 && sender->tag <= 3) {
    joinByLetter(kLinkSets[static_cast<std::size_t>(sender->tag - 1)], nullptr);
  } else if (sender->tag == 0 || sender->tag == -1) {
    // The second call ends in one of the two title branches above, so it goes no deeper.
    const LinkSender byTitle{sender->tag == 0 ? kNoLinkTitle : kClearAllTitle, sender->tag, true};
    setLink(&byTitle);
  }
}

void WindowLinks::cleanLinkSets() {
  linkSet_.clear();
  clearObservers();
  buttonImage_ = kUnlinkedImage;
  checked_.clear();
  window_.linkImagesChanged();
}

void WindowLinks::linkNotification(const std::string& movedWindowKey) {
  // A window moved by its set never answers with a move of its own.
  if (following_ || movedWindowKey == window_.windowKey()) return;
  const std::optional<std::string> reference = window_.referenceOfWindow(movedWindowKey);
  if (!reference || *reference == window_.currentReference()) return;
  // Any data type's reference: topics name their value.
  const std::optional<DataTypeReference> moved = DataTypeReference::ParseLoosely(*reference);
  if (!moved || moved->start.empty()) return;
  const std::string type = moved->Name();
  const std::string previous = window_.activeIndex();
  // Changed before the checks because they ask the window about its place and data types under the
  // mover's type; put back below if the window stays.
  window_.setActiveIndexName(type);

  bool follow = false;
  if (type == "topic" || type == "topic+topics") {
    follow = !window_.declaresDataType(moved->start.front().digits);
  } else if (IsBibleDataType(type)) {
    const std::string current = window_.currentReference();
    // If the mover shows Genesis 1:1-10, a window at Genesis 1:5 stays and one at Genesis 2:1
    // follows. The place it leaves is recorded before the move.
    follow = !ReferenceInRange(current, *reference);
    if (follow) window_.setLastFollowedReference(current);
  } else if (type == "page" || type == "dayofyear" || type == "vp" || type == "trigpg" || type == "trig") {
    follow = true;
  }
  // The mover's data type was taken for the checks; a window that stays
  // keeps its own, or its box would read its places in a type it may not
  // index.
  if (!follow) {
    window_.setActiveIndexName(previous);
    return;
  }
  // Holds following_ true until the function returns, even by an exception, so a notification that
  // arrives during the move is ignored and linked windows do not drive each other in circles.
  struct Following {
    explicit Following(bool& flag) : flag_(flag) { flag_ = true; }
    ~Following() { flag_ = false; }
    Following(const Following&) = delete;
    Following& operator=(const Following&) = delete;
    bool& flag_;
  } following(following_);
  window_.follow(*reference);
  // Compared after the move, since only a window whose index now differs from the earlier one
  // needs it applied again.
  if (window_.activeIndex() != previous) window_.reapplyActiveIndex();
}

}  // namespace reswindow
