/*
 * Serves an outline view from maps that fill on demand, keyed by entry number: children, labels
 * and items. A row request goes through children(), which queries the contents once per parent,
 * and then through itemForEntry(), which hands out the entry's lasting item. A window move runs
 * the other way: position to entry, entry to item, item to row, row to selection. That selection
 * can come back through selectionDidChange(), so the two methods share a flag that keeps it from
 * moving the window again. The menu functions at the end are separate and stateless, deciding from
 * a snapshot passed in.
 */
#include "reswindow/contents_outline.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "text/tags/plane14.h"

namespace reswindow {

namespace {

// The relative zoom items use negative tags, so they can't equal a positive zoom and get a check
// mark by the comparison in kSetScale.
constexpr int kZoomInTag = -1;
constexpr int kZoomOutTag = -2;
constexpr int kLargestZoom = 400;
constexpr int kSmallestZoom = 50;

ContentsEntry EntryOf(std::int32_t number) { return ContentsEntry{kContentsEntryKind, number}; }

}  // namespace

ContentsOutline::ContentsOutline(IQelResourceContents* contents, ContentsOutlineWindow& window)
    : contents_(contents), window_(window) {}

// Counts the entries really fetched, not the count the contents report, so the number agrees with
// what child() can return. A null item is looked up as entry -1, here and in the methods below.
int ContentsOutline::numberOfChildren(const ContentsItem* item) const {
  return static_cast<int>(children(item != nullptr ? item->entry : -1).size());
}

// Asks the contents directly rather than through children(), so testing a row does not fetch its
// child list. The answer to the "has children" query is read from childCount, and a failed query
// means not expandable.
bool ContentsOutline::isItemExpandable(const ContentsItem* item) const {
  if (contents_ == nullptr) return false;
  const ContentsEntry entry = EntryOf(item != nullptr ? item->entry : -1);
  ContentsEntryInfo info;
  if (contents_->GetEntryInfo(1, &entry, 0, kContentsInfoHasChildren, &info) != 0) return false;
  return info.childCount > 0;
}

const ContentsItem* ContentsOutline::child(int index, const ContentsItem* item) {
  const std::vector<std::int32_t>& entries = children(item != nullptr ? item->entry : -1);
  // The negative test comes first because the cast would turn -1 into a huge unsigned index.
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return nullptr;
  return itemForEntry(entries[static_cast<std::size_t>(index)]);
}

// The returned reference survives later insertions into the map, but not reloadData(), which
// clears it. An empty list is inserted before the contents are asked, so a failed or empty answer
// is remembered too and not asked for again until the next reload.
const std::vector<std::int32_t>& ContentsOutline::children(std::int32_t parent) const {
  auto [found, added] = children_.try_emplace(parent);
  if (!added || contents_ == nullptr) return found->second;
  const ContentsEntry entry = EntryOf(parent);
  ContentsEntryInfo info;
  // Rejecting counts of 0 or less here matters for the next step: a negative count converted to
  // size_t would ask for an enormous buffer.
  if (contents_->GetEntryInfo(1, &entry, 0, kContentsInfoChildCount, &info) != 0 || info.childCount <= 0)
    return found->second;
  std::vector<ContentsEntry> listed(static_cast<std::size_t>(info.childCount));
  std::uint32_t fetched = 0;
  // A failed call is treated as zero entries fetched, so it takes the same path as a short answer:
  // logged, with an empty list kept.
  if (contents_->GetChildren(entry, static_cast<std::uint32_t>(listed.size()), listed.data(), &fetched) != 0) fetched = 0;
  if (fetched != listed.size() && LogLevelEnabled(kLogWarning)) {
    // The entries that exist still show; the rest have no row.
    LogMessage(kLogWarning, "Contents", "childCount (%d) != entriesFetched (%u)", info.childCount, fetched);
  }
  // Bounded by both numbers: a count of 5 with 3 fetched gives three rows, and a fetched value
  // above the buffer's size can't read past its end.
  for (std::uint32_t i = 0; i < fetched && i < listed.size(); ++i) found->second.push_back(listed[i].index);
  return found->second;
}

// The maps are emptied before the view is told, because its reload asks for rows again and would
// otherwise get the old ones. The items stay, since the view may still hold their addresses.
void ContentsOutline::reloadData() {
  children_.clear();
  labels_.clear();
  if (view_ != nullptr) view_->reloadData();
}

const ContentsItem* ContentsOutline::itemForEntry(std::int32_t entry) {
  // Nothing removes items, so a pointer handed out here is good until the outline is destroyed.
  // Any number gets an item, including -1 for a position that no entry covers.
  auto [found, added] = items_.try_emplace(entry);
  if (added) found->second = std::make_unique<ContentsItem>(ContentsItem{entry, std::to_string(entry)});
  return found->second.get();
}

std::string ContentsOutline::label(const ContentsItem* item) {
  return item != nullptr && contents_ != nullptr ? entryLabel(item->entry) : std::string();
}

std::string ContentsOutline::entryLabel(std::int32_t entry) {
  auto cached = labels_.find(entry);
  // An empty cached label counts as missing and is asked for again. Failed queries are not cached
  // either, so a label that becomes available later is picked up.
  if (cached != labels_.end() && !cached->second.empty()) return cached->second;
  if (contents_ == nullptr) return {};
  const ContentsEntry asked = EntryOf(entry);
  ContentsEntryInfo info;
  if (contents_->GetEntryInfo(1, &asked, 0, kContentsInfoLabel, &info) != 0) return {};
  unicode::ustring text = info.label;
  // The tags are stripped while the text is still a ustring; the cache then holds only the cleaned
  // UTF-8 form.
  StripLanguageTags(text);
  std::string label = UnicodeRangeToUTF8(text.view());
  labels_[entry] = label;
  return label;
}

std::int32_t ContentsOutline::entryForCurrentPosition() const {
  if (contents_ == nullptr) return 0;
  const std::optional<unicode::ustring> position = window_.currentPosition();
  if (!position) return -1;
  ContentsEntry entry;
  if (contents_->GetEntryFromPosition(position->c_str(), 0, &entry) != 0) return -1;
  return entry.index;
}

void ContentsOutline::processPositionChange(bool notify) {
  if (contents_ != nullptr) {
    const std::int32_t entry = entryForCurrentPosition();
    const ContentsItem* item = itemForEntry(entry);
    // The row is touched only when the user wants syncing and the pane is showing; the label, the
    // report and the focus change below do not depend on this.
    if (view_ != nullptr && window_.autoSync() && window_.contentsVisible()) {
      int row = view_->rowForItem(item);
      // The test for entry > 0 keeps 0 and -1 out of the parent lookup. If the row is still hidden
      // after one parent is opened, because a higher level is collapsed, row stays negative and
      // the selection is left alone.
      if (row < 0 && entry > 0) {
        // Hidden under a collapsed parent: open that one level.
        ContentsEntry parent;
        std::uint32_t count = 0;
        if (contents_->GetParents(EntryOf(entry), 1, &parent, &count) == 0 && count == 1) {
          view_->expandItem(itemForEntry(parent.index));
          row = view_->rowForItem(item);
        }
      }
      if (row >= 0) {
        // Must be set before selectRow(), which may call selectionDidChange() before it returns;
        // without it the window would jump to the start of the entry it has just scrolled into.
        notUserSelection_ = true;
        view_->selectRow(row);
      }
    }
    // Called for its side effect: the current entry's label goes into labels_ even when no row was
    // selected.
    entryLabel(entry);
  }
  if (notify) window_.reportPosition();
  // Cleared here as well as in selectionDidChange(), because a view need not report a row that was
  // already selected. A flag left set would swallow the user's next pick.
  notUserSelection_ = false;
  window_.makeResourceViewFirstResponder();
}

void ContentsOutline::selectionDidChange(const ContentsItem* picked) {
  if (picked != nullptr && !notUserSelection_ && contents_ != nullptr) {
    const ContentsEntry entry = EntryOf(picked->entry);
    ContentsEntryInfo info;
    if (contents_->GetEntryInfo(1, &entry, 0, kContentsInfoPosition, &info) == 0 && !info.position.empty())
      window_.moveToPosition(info.position);
  }
  // Cleared whatever happened above, so one selection made by the program silences at most one
  // notification.
  notUserSelection_ = false;
}

double ContentsOutline::cellFontSize(int contentsZoom, int defaultZoom) {
  // Dividing by 10.0 keeps the fraction: a zoom of 125 gives 12.5 points, and a zoom of 0 with a
  // default of 100 gives 10.
  return (contentsZoom > 0 ? contentsZoom : defaultZoom) / 10.0;
}

ContentsMenuAction ContentsMenuActionNamed(std::string_view name) {
  static constexpr std::pair<std::string_view, ContentsMenuAction> kNames[] = {
      {"performSetScale:", ContentsMenuAction::kSetScale},
      {"toggleContentPane:", ContentsMenuAction::kToggleContentPane},
      {"toggleInlineStrongs:", ContentsMenuAction::kToggleInlineStrongs},
      {"toggleBibleTextOnly:", ContentsMenuAction::kToggleBibleTextOnly},
      {"performInterlinearConfig:", ContentsMenuAction::kInterlinearConfig},
      {"performPrevious:", ContentsMenuAction::kPrevious},
      {"performNext:", ContentsMenuAction::kNext},
      {"performBack:", ContentsMenuAction::kBack},
      {"performForward:", ContentsMenuAction::kForward},
      {"performActiveIndex:", ContentsMenuAction::kActiveIndex},
      {"performReferenceTarget:", ContentsMenuAction::kReferenceTarget},
      {"performToggleTocSync:", ContentsMenuAction::kToggleTocSync},
  };
  // The match is exact and the colon is part of the name, so "performNext" without it gives
  // kOther.
  for (const auto& [known, action] : kNames)
    if (name == known) return action;
  return ContentsMenuAction::kOther;
}

ContentsMenuValidation ValidateContentsMenuItem(ContentsMenuAction action, int tag, const ContentsMenuState& state) {
  if (!state.hasController) return {};
  switch (action) {
    case ContentsMenuAction::kSetScale: {
      // Without the focus the zoom items are not about the outline's zoom, so they stay enabled
      // and their check mark is not touched.
      if (!state.outlineIsFirstResponder) return {true, std::nullopt};
      // At zoom 400 the item tagged -1 is disabled and at 50 the one tagged -2. An item tagged 100
      // is enabled at every zoom and checked at 100.
      const bool enabled = !(tag == kZoomInTag && state.contentsZoom == kLargestZoom) &&
                           !(tag == kZoomOutTag && state.contentsZoom == kSmallestZoom);
      return {enabled, tag == state.contentsZoom};
    }
    case ContentsMenuAction::kToggleInlineStrongs:
      return {state.resourceIsBible, state.inlineStrongs};
    case ContentsMenuAction::kToggleBibleTextOnly:
      return {state.resourceIsBible, state.bibleTextOnly};
    case ContentsMenuAction::kInterlinearConfig:
      return {state.resourceIsInterlinear, std::nullopt};
    case ContentsMenuAction::kActiveIndex:
      return {state.resourceHasIndex, std::nullopt};
    case ContentsMenuAction::kToggleTocSync:
      return {true, state.autoSync};
    case ContentsMenuAction::kPrevious:
    case ContentsMenuAction::kNext:
    case ContentsMenuAction::kBack:
    case ContentsMenuAction::kForward:
    case ContentsMenuAction::kReferenceTarget:
    case ContentsMenuAction::kToggleContentPane:
      return {true, std::nullopt};
    case ContentsMenuAction::kOther:
      break;
  }
  return {};
}

}  // namespace reswindow
