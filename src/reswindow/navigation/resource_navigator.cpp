/*
 * Moves one resource window's display and brings what names its place up to date. After a display
 * move, positionChangedWithNotification refills the reference box, tells the link set, rewrites
 * the current history entry and has the host process the change; it does nothing until the host
 * reports finishedInitialize. Recorded steps run inside recordedMove, which pushes an entry first,
 * while back and forward move within the existing entries. The box and the entry's title share one
 * cache of the place's references, keyed by resource, position and data type.
 */
#include "reswindow/navigation/resource_navigator.h"

#include <utility>

#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "frontend/data_types.h"
#include "indexes/position/position_text.h"
#include "platform/notification_center.h"
#include "reswindow/navigation/reference_box.h"
#include "reswindow/navigation/window_title.h"
#include "text/richtext/render_rich_text.h"

namespace reswindow {

namespace {

unicode::ustring U(const std::string& text) { return UTF8ToUString(text.data(), text.size()); }
std::string N(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.view()); }

// Reference locations listed for the first reference of a place.
constexpr std::uint32_t kMaximumReferenceLocations = 40;

// How far past a place without a reference of its own (a chapter's heading
// above its first verse) the reference that names it is looked for.
constexpr std::uint32_t kHeadingSpan = 256;

// The place as a range running kHeadingSpan positions on from it; nothing
// when it is no bare position.
std::optional<unicode::ustring> SpanAfter(const unicode::ustring& position) {
  // Only a bare position, one of length 0, is widened: offset 100 becomes offset 100 with length
  // 256. One that already has a length gives nothing, so the caller keeps its empty result.
  const std::optional<HvrUtil::PositionFields> fields =
      HvrUtil::ParsePositionForms(std::u16string_view(position.c_str(), position.size()));
  if (!fields || fields->length != 0) return std::nullopt;
  const std::u16string span =
      HvrUtil::FormatPositionText(fields->article, fields->context.value_or(std::u16string()), fields->offset, kHeadingSpan);
  return unicode::ustring(span.c_str());
}

void LogUnshownPosition(const std::string& position) {
  if (LogLevelEnabled(kLogWarning))
    LogMessage(kLogWarning, "Resource", "Cannot show position \"%s\"; the window stays where it is",
               position.c_str());
}

}  // namespace

ResourceNavigator::ResourceNavigator(NavigationHost& host, Services services)
    : host_(host), services_(services) {}

// --- Moves ---

bool ResourceNavigator::goToPosition(const std::string& position, const std::string& navID) {
  NavigationDisplay* display = host_.navigationDisplay();
  if (display == nullptr) return false;
  const unicode::ustring target = U(position);
  if (display->cannotGoToPosition(target)) {
    LogUnshownPosition(position);
    return false;
  }
  // The follow-up runs even when the display answers nonzero; the return value alone then reports
  // the failure, and recordedMove uses it to take its entry back.
  const int result = display->goToPosition(target, U(navID));
  positionChanged();
  return result == 0;
}

bool ResourceNavigator::goToRelative(int step, const std::string& navType, const std::string& navID) {
  NavigationDisplay* display = host_.navigationDisplay();
  if (display == nullptr) return false;
  const int result = display->goToRelative(static_cast<std::uint32_t>(step), U(navType.empty() ? navID : navType));
  positionChanged();
  return result == 0;
}

bool ResourceNavigator::goToSearchArticle(const std::string& article, const std::string& hit,
                                          const std::string& navID) {
  NavigationDisplay* display = host_.navigationDisplay();
  if (display == nullptr) return false;
  const int result = display->goToSearchArticle(U(article), U(hit), U(navID));
  positionChanged();
  return result == 0;
}

bool ResourceNavigator::goToReference(const std::string& reference, const std::string& position,
                                      const std::string& navID, bool raiseNotification) {
  NavigationDisplay* display = host_.navigationDisplay();
  if (display == nullptr) return false;
  // Unlike the other moves, a nonzero answer here skips the follow-up. The log line is written
  // only when a position was given and the display cannot show it, since a reference alone has no
  // position to report.
  if (display->goToReference(U(reference), U(position), U(navID)) != 0) {
    if (!position.empty() && display->cannotGoToPosition(U(position))) LogUnshownPosition(position);
    return false;
  }
  positionChangedWithNotification(raiseNotification);
  return true;
}

// Adds no history entry: the move goes straight to goToReference, so the follow-up rewrites the
// current entry in place.
void ResourceNavigator::wordLinkGoToReference(const std::string& reference) {
  host_.makeKeyAndOrderFront();
  goToReference(reference, std::string(), std::string());
}

// --- Steps recorded in the history ---

// The place left becomes entry 1 and the place reached entry 0. A move that
// ends where it began records nothing: the history stays as it was, newer
// entries included.
template <class Move>
void ResourceNavigator::recordedMove(Move move) {
  // The push comes before the move because the move's own follow-up calls updateCurrent and would
  // otherwise overwrite the place being left. Leaving A for B, the push gives A, A and the update
  // turns the newer one into B. The copy undoes a failed move, whose follow-up may already have
  // touched the entries.
  NavigationHistory before = history_;
  pushHistory();
  if (move()) {
    // Repeated here because the follow-up can end before its own updateCurrent, when the reference
    // is the last followed one or the host is still initializing.
    updateCurrent();
    return;
  }
  history_ = std::move(before);
  updateHistoryMenus();
}

void ResourceNavigator::step(int code) {
  // The resource unit leaves this window's display alone: a command string goes out and no history
  // entry is made. Any code other than kNext counts as previous.
  if (units_.unit() == kResourceUnit) {
    if (services_.executeCommandString)
      services_.executeCommandString(code == kNext ? "command|name=GoToNextResource"
                                                   : "command|name=GoToPreviousResource");
    return;
  }
  const std::string unit = units_.unit();
  recordedMove([&] { return goToRelative(code, unit, std::string()); });
}

bool ResourceNavigator::goToReferenceRecorded(const std::string& reference) {
  bool moved = false;
  recordedMove([&] {
    moved = goToReference(reference, std::string(), std::string());
    return moved;
  });
  return moved;
}

void ResourceNavigator::performNext() { step(kNext); }
void ResourceNavigator::performPrevious() { step(kPrevious); }

void ResourceNavigator::goToNext(const std::string& navType) {
  recordedMove([&] { return goToRelative(kNext, navType, std::string()); });
}

void ResourceNavigator::goToPrevious(const std::string& navType) {
  recordedMove([&] { return goToRelative(kPrevious, navType, std::string()); });
}

bool ResourceNavigator::canGoToNext(const std::string& navType) {
  NavigationDisplay* display = host_.navigationDisplay();
  return display != nullptr && !display->cannotGoRelative(kNext, U(navType));
}

bool ResourceNavigator::canGoToPrevious(const std::string& navType) {
  NavigationDisplay* display = host_.navigationDisplay();
  return display != nullptr && !display->cannotGoRelative(kPrevious, U(navType));
}

// --- Navigation units ---

void ResourceNavigator::populateNavigationMenu(const XmlDom::XmlDocument& metadata) {
  units_ = NavigationUnits(NavigationUnitItems(metadata));
  host_.navigationUnitsChanged();
}

void ResourceNavigator::setJumpSettings(const JumpSender& sender) {
  // The unit is selected before any step, since step reads units_.unit() to know what to step by.
  // A sender with neither role causes no move.
  const JumpSender::Role role = units_.select(sender);
  host_.navigationUnitsChanged();
  if (role == JumpSender::Role::kPrevious) performPrevious();
  if (role == JumpSender::Role::kNext) performNext();
}

// --- History ---

HistoryPlace ResourceNavigator::currentPlace() { return HistoryPlace{getDescriptiveTitle(), getPosition()}; }

// The cached references are dropped first, because pushHistory builds the current place's title
// from them and must look them up afresh.
void ResourceNavigator::clearHistory() {
  references_.reset();
  history_ = NavigationHistory();
  pushHistory();
}

void ResourceNavigator::pushHistory() {
  history_.push(currentPlace());
  updateHistoryMenus();
}

void ResourceNavigator::updateCurrent() { history_.updateCurrent(currentPlace()); }

void ResourceNavigator::updateHistoryMenus() { host_.historyMenusChanged(); }

void ResourceNavigator::replaceHistory(HistoryPlace place) {
  history_.clear(std::move(place));
  updateHistoryMenus();
}

bool ResourceNavigator::showHistoryEntry(std::size_t previous) {
  // back or forward has already changed the current entry when this runs, so a place that cannot
  // be shown must put previous back. An entry without a position is treated the same way.
  const std::optional<std::string>& position = history_.entry(history_.current()).position;
  NavigationDisplay* display = host_.navigationDisplay();
  if (!position || display == nullptr || display->cannotGoToPosition(U(*position))) {
    LogUnshownPosition(position.value_or(std::string()));
    history_.restore(previous);
    return false;
  }
  // A plain move, not a recorded one: a push here would add an entry for a place that is already
  // in the history.
  goToPosition(*position, std::string());
  updateCurrent();
  updateHistoryMenus();
  return true;
}

void ResourceNavigator::performBack(int tag) {
  const std::size_t previous = history_.current();
  if (history_.back(tag)) showHistoryEntry(previous);
}

void ResourceNavigator::performForward(int tag) {
  const std::size_t previous = history_.current();
  if (history_.forward(tag)) showHistoryEntry(previous);
}

// --- Reference locations and the reference-target flag ---

void ResourceNavigator::performSelectReferenceLocation(int tag) {
  if (tag < 0 || static_cast<std::size_t>(tag) >= referenceLocations_.size()) return;
  // A copy, because the combo form's follow-up clears and refills referenceLocations_ while the
  // move is still running; a reference into it would dangle.
  const std::string position = referenceLocations_[static_cast<std::size_t>(tag)];
  recordedMove([&] { return goToPosition(position, std::string()); });
}

const char* ResourceNavigator::referenceTargetImage() const {
  return isRefTarget_ ? "ToolbarReferenceTarget_On.png" : "ToolbarReferenceTarget_Off.png";
}

// --- After a move ---

std::string ResourceNavigator::render(const std::string& reference) {
  bridge::DataTypeManager* dataTypes = services_.dataTypes ? services_.dataTypes() : nullptr;
  if (dataTypes == nullptr) return reference;
  return dataTypes->render(reference, "en", "long");
}

std::optional<std::string> ResourceNavigator::getPosition() {
  NavigationDisplay* display = host_.navigationDisplay();
  if (display == nullptr) return std::nullopt;
  std::optional<unicode::ustring> position = display->position();
  if (!position) return std::nullopt;
  return N(*position);
}

std::vector<std::string> ResourceNavigator::referencesForCurrentPosition() {
  NavigationResource* resource = host_.navigationResource();
  NavigationDisplay* display = host_.navigationDisplay();
  const std::string activeIndex = host_.activeIndex();
  if (resource == nullptr || display == nullptr || activeIndex.empty()) return {};
  std::optional<unicode::ustring> position = display->position();
  if (!position) return {};
  const unicode::ustring dataType = U(activeIndex);
  // All three keys must match for the cached list to serve, so the same place in another active
  // index is looked up again. An empty result is cached as well, which spares a second search when
  // the history entry's title asks.
  if (!references_ || references_->resource != resource || references_->position != *position ||
      references_->dataType != dataType) {
    std::vector<std::string> found = resource->referencesAt(*position, dataType);
    // A heading has no reference: the box names the verse the reader sees
    // first below it, the first reference that follows.
    if (found.empty()) {
      if (const std::optional<unicode::ustring> span = SpanAfter(*position)) {
        found = resource->referencesAt(*span, dataType);
        if (found.size() > 1) found.resize(1);
      }
    }
    references_ = References{resource, *position, dataType, std::move(found)};
  }
  return references_->references;
}

std::optional<std::string> ResourceNavigator::referenceForCurrentPosition() {
  std::vector<std::string> references = referencesForCurrentPosition();
  if (references.empty()) return std::nullopt;
  return std::move(references.front());
}

std::string ResourceNavigator::getDescriptiveTitle() {
  // Lets DescriptiveTitle ask the navigator. Being local to a member function, the class can reach
  // the private host_ and render. It holds only a reference and lives for this one call.
  class Source final : public TitleSource {
   public:
    explicit Source(ResourceNavigator& navigator) : navigator_(navigator) {}
    std::optional<std::string> currentReference() override { return navigator_.referenceForCurrentPosition(); }
    std::string renderReference(const std::string& reference) override { return navigator_.render(reference); }
    std::optional<unicode::ustring> currentDescription() override {
      NavigationResource* resource = navigator_.host_.navigationResource();
      std::optional<std::string> position = navigator_.getPosition();
      if (resource == nullptr || !position) return std::nullopt;
      return resource->describe(U(*position));
    }

   private:
    ResourceNavigator& navigator_;
  };
  Source source(*this);
  return DescriptiveTitle(host_.catalogueRecord(), source);
}

void ResourceNavigator::fillReferenceLocations(const std::string& reference) {
  referenceLocations_.clear();
  MenuEntries items;
  if (NavigationResource* resource = host_.navigationResource()) {
    std::vector<std::string> positions = resource->positionsOf(reference, kMaximumReferenceLocations);
    // k tags the menu entry and is also where its position lands in referenceLocations_, which is
    // how performSelectReferenceLocation finds it: tag 3 is the fourth position. A position
    // without a description still gets an entry, with an empty title.
    for (std::size_t k = 0; k < positions.size(); ++k) {
      std::optional<unicode::ustring> description = resource->describe(U(positions[k]));
      items.push_back(MenuEntry{description ? N(*description) : std::string(), static_cast<int>(k), false});
      referenceLocations_.push_back(std::move(positions[k]));
    }
  }
  host_.referenceBox().setReferenceLocations(items);
}

// Combo form: the box lists every reference of the place (rendered when the
// list opens); the first is the current reference and its places fill the
// reference locations.
ResourceNavigator::BoxChange ResourceNavigator::comboFormChange() {
  std::vector<std::string> references = referencesForCurrentPosition();
  ReferenceBox& box = host_.referenceBox();
  // Read before setPassageComboValue replaces the box's text. With Grace in the box the compared
  // text is topic+topics.Grace, and a reference equal to it becomes the shown entry. The loop runs
  // on after a match, so the last equal one wins; with no match entry 0 is shown.
  presentCBoxText_ = "topic+topics." + box.comboText();
  inList_ = false;
  inListIndex_ = 0;
  for (std::size_t i = 0; i < references.size(); ++i) {
    if (references[i] == presentCBoxText_) {
      inList_ = true;
      inListIndex_ = i;
    }
  }
  const std::string first = references.empty() ? std::string() : references.front();
  box.setPassageComboValue(ComboReferences(std::move(references), inList_ ? inListIndex_ : 0,
                                           [this](const std::string& reference) {
                                             // Runs when an entry is first rendered, which for the
                                             // list may be long after this method returns.
                                             // PlainReferenceBox keeps the callback with the list,
                                             // so the navigator must still exist whenever that
                                             // list is rendered.
                                             unicode::ustring plain;
                                             RenderRichText(kRenderText, render(reference).c_str(), plain);
                                             return N(plain);
                                           }));
  if (first.empty()) return BoxChange::kNoReference;
  fillReferenceLocations(first);
  host_.setCurrentReference(first);
  // The box and the current reference are already set by this point, so kStop holds back only the
  // later steps.
  return host_.lastFollowedReference() == first ? BoxChange::kStop : BoxChange::kReference;
}

ResourceNavigator::BoxChange ResourceNavigator::textFormChange() {
  ReferenceBox& box = host_.referenceBox();
  std::optional<std::string> reference = referenceForCurrentPosition();
  if (!reference) {
    box.setPassageText(std::string());
    return BoxChange::kNoReference;
  }
  box.setPassageText(render(*reference));
  host_.setCurrentReference(*reference);
  return host_.lastFollowedReference() == *reference ? BoxChange::kStop : BoxChange::kReference;
}

void ResourceNavigator::positionChangedWithNotification(bool notify) {
  if (!host_.finishedInitialize()) return;
  const BoxChange change = host_.usesComboBox() ? comboFormChange() : textFormChange();
  // kStop ends the chain before the post, so a window that moved by following a reference does not
  // announce that same reference again. The history update and the host's processing below are
  // skipped as well.
  if (change == BoxChange::kStop) return;
  // Without a reference the other windows of the link set have nothing to
  // follow.
  const std::string linkSet = host_.linkSetNotification();
  if (notify && change == BoxChange::kReference && !linkSet.empty() && services_.center != nullptr)
    services_.center->post({.name = linkSet, .object = host_.windowKey()});
  updateCurrent();
  host_.processPositionChange();
}

}  // namespace reswindow
