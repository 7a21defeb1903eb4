// The window's reports as commands for the shell: clicks, double and right
// clicks, hot spots, pointer moves, hovers and the keys at the ends of a
// resource become "user" and "command" command strings.
#include <string>
#include <vector>

#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "datatypes/stock/string_reference_text.h"
#include "frontend/command_parameters.h"
#include "frontend/registry.h"
#include "layout/display/fedit.h"
#include "layout/display/point_info.h"
#include "layout/hotspot/hot_spot.h"
#include "layout/runs/run.h"
#include "layout/title/parsed_references.h"
#include "reswindow/resource_display.h"
#include "reswindow/selection_references.h"
#include "text/tags/plane14.h"

namespace {

using shell::VVestamarParameters;

// The first three are bit masks tested against wParam of a left click. The three that follow are
// whole key codes, compared for equality in OnLeftRight.
constexpr std::uint32_t kShiftKey = 4;
constexpr std::uint32_t kControlKey = 8;
constexpr std::uint32_t kOptionKey = 128;
constexpr std::uint32_t kLeftArrow = 37;
constexpr std::uint32_t kRightArrow = 39;
constexpr std::uint32_t kTab = 9;

std::string Narrow(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.view()); }

// The keys of the references: "ref" for the first, then "ref2", "ref3", ...
// Only hot records qualify unless `all`. Answers the next index.
int AddReferenceKeys(const HvrUtil::ParsedReferences* references, VVestamarParameters& command, int index, bool all) {
  if (references == nullptr || references->GetCount() == 0) return index;
  if (references->GetPrimaryCount() != 0) command.setValue("yes", "hot");
  for (const HvrUtil::ParsedReference& reference : references->GetReferences()) {
    // A skipped reference uses up no index, so the keys stay contiguous: if the first of three
    // does not qualify, the second still becomes "ref" and the third "ref2".
    if (!reference.HasReferenceText() || !(all || reference.IsPrimary())) continue;
    const std::string key = index == 0 ? std::string("ref") : "ref" + std::to_string(index + 1);
    // A click or a move means the number the reader sees.
    command.setValue(reswindow::RecordReference(Narrow(reference.GetTypedReference())), key);
    ++index;
  }
  return index;
}

// Writes the keys shared by the pointer events, then the primary references only. setValue takes
// the value first and the key second. A caller passes index 1 when "ref" already holds the
// selection, so the first reference here becomes "ref2".
int AddEventKeys(const char* event, const HvrUtil::ParsedReferences* references, CPoint point,
                 VVestamarParameters& command, int index) {
  command.setValue("user", "");
  if (event != nullptr) command.setValue(event, "event");
  command.setValue(std::int64_t{point.x}, "x");
  command.setValue(std::int64_t{point.y}, "y");
  return AddReferenceKeys(references, command, index, false);
}

bool OnReferences(const CPointInfo& snapshot) { return snapshot.HasReferences(); }

// A hot spot counts only when it has a run; without one the answer depends on the snapshot's
// references. Callers use this to choose between reference keys and a "text-range".
bool IsShowableSnapshot(const CPointInfo& snapshot) {
  if (snapshot.hotSpot != nullptr) {
    const CRun* run = snapshot.hotSpot->GetRun();
    if (run != nullptr) return true;
  }
  return OnReferences(snapshot);
}

// A text reference of language-tagged text: "text+" and the language, ".",
// the text escaped; empty when no tag names a language.
std::string TextReference(const unicode::ustring& tagged) {
  unicode::ustring plain;
  std::vector<unicode::ustring> languages;
  Plane14UnicodeToPlainUnicode(tagged.c_str(), plain, &languages);
  std::string language;
  // The first code that is neither empty nor "*" wins; later languages in the same text are
  // ignored.
  for (const unicode::ustring& code : languages) {
    if (!code.empty() && code != unicode::ustring(u"*")) {
      language = Narrow(code);
      break;
    }
  }
  if (language.empty() || plain.empty()) return {};
  // Cuts the language down to its primary part: "en-US" has its dash at 2 and becomes "en". A code
  // starting with "x-" is kept whole, since cutting it would leave only "x".
  const std::size_t dash = language.find('-');
  if (dash != std::string::npos && dash != 0 && language.compare(0, 2, "x-") != 0) language.resize(dash);
  return "text+" + language + "." + Narrow(DataTypeStockImpl::EncodeStringReferenceText(plain.view()));
}

}  // namespace

CPointInfo* ResourceDisplay::Snapshot() const { return edit_ != nullptr ? edit_->GetHitInfo() : nullptr; }

unicode::ustring ResourceDisplay::TextRangeAtPoint(const CPointInfo& snapshot) {
  std::int32_t start = 0;
  std::int32_t end = 0;
  snapshot.GetRange(&start, &end);
  // On references an empty or reversed range is widened to one position, so 10..10 becomes 10..11
  // and still yields a saved string. Elsewhere an empty range gives an empty string, and callers
  // then leave "text-range" out.
  if (OnReferences(snapshot) && end < start + 1) end = start + 1;
  if (start == end) return {};
  return SavedRangeAt(start, end);
}

bool ResourceDisplay::AddSelectionKeys(VVestamarParameters& command) {
  if (edit_ == nullptr || !edit_->HasSelection()) return false;
  SelectionTexts selection = SelectionRange();
  // Without a usable language there is no "ref", yet "text-range" may still be set. A false result
  // therefore does not mean that the command was left untouched.
  const std::string reference = selection.plainLang ? TextReference(*selection.plainLang) : std::string();
  if (!reference.empty()) command.setValue(reference, "ref");
  if (!selection.saved.empty()) command.setValue(Narrow(selection.saved), "text-range");
  return !reference.empty();
}

void ResourceDisplay::AddOverKeys(const CPointInfo& snapshot, VVestamarParameters& command) {
  // Null references keep AddEventKeys from writing only the primary ones; the call below adds
  // every reference with text, numbered from 0.
  AddEventKeys("over", nullptr, snapshot.point, command, 0);
  if (IsShowableSnapshot(snapshot)) {
    AddReferenceKeys(&snapshot.references, command, 0, true);
  } else {
    const unicode::ustring range = TextRangeAtPoint(snapshot);
    if (!range.empty()) command.setValue(Narrow(range), "text-range");
  }
}

LRESULT ResourceDisplay::OnLeftClick(std::uint32_t, std::uint32_t wParam, std::int64_t lParam, bool& handled) {
  handled = true;
  // For left, double and right clicks lParam carries a pointer to the snapshot. A null one still
  // counts as handled but sends no command.
  const auto* snapshot = reinterpret_cast<const CPointInfo*>(lParam);
  if (snapshot == nullptr) return 0;
  VVestamarParameters command;
  AddEventKeys("click", &snapshot->references, snapshot->point, command, 0);
  if (!OnReferences(*snapshot)) {
    const unicode::ustring range = TextRangeAtPoint(*snapshot);
    if (!range.empty()) command.setValue(Narrow(range), "text-range");
  }
  if ((wParam & kShiftKey) != 0) command.setValue("YES", "shift-key");
  if ((wParam & kControlKey) != 0) command.setValue("YES", "control-key");
  if ((wParam & kOptionKey) != 0) command.setValue("YES", "option-key");
  Run(command);
  return 0;
}

LRESULT ResourceDisplay::OnDoubleClick(std::uint32_t, std::uint32_t, std::int64_t lParam, bool& handled) {
  handled = true;
  const auto* snapshot = reinterpret_cast<const CPointInfo*>(lParam);
  if (snapshot == nullptr) return 0;
  VVestamarParameters command;
  const bool selected = AddSelectionKeys(command);
  // Asks the window again instead of testing `selected`, because a selection without a language
  // gives false there. Its own "text-range" must not be replaced by the range under the pointer.
  if (edit_ == nullptr || !edit_->HasSelection()) {
    const unicode::ustring range = TextRangeAtPoint(*snapshot);
    if (!range.empty()) command.setValue(Narrow(range), "text-range");
  }
  AddEventKeys("dblclick", &snapshot->references, snapshot->point, command, selected ? 1 : 0);
  Run(command);
  return 0;
}

LRESULT ResourceDisplay::OnRightClick(std::uint32_t, std::uint32_t, std::int64_t lParam, bool& handled) {
  handled = true;
  const auto* snapshot = reinterpret_cast<const CPointInfo*>(lParam);
  if (snapshot == nullptr) return 0;
  VVestamarParameters command;
  const bool selected = AddSelectionKeys(command);
  AddEventKeys("rclick", nullptr, snapshot->point, command, selected ? 1 : 0);
  // References under the pointer are added, primary or not, only when the selection gave no "ref".
  // Numbering starts at 0 here, so otherwise the first of them would take the selection's key.
  if (OnReferences(*snapshot) && !selected) AddReferenceKeys(&snapshot->references, command, 0, true);
  if (services_.controller != nullptr) command.setValue(services_.controller->resourceID(), "res");
  Run(command);
  return 0;
}

LRESULT ResourceDisplay::OnHotspotClick(std::uint32_t, std::uint32_t wParam, std::int64_t lParam, bool& handled) {
  handled = true;
  auto* hotSpot = reinterpret_cast<CHotSpot*>(lParam);
  if (hotSpot == nullptr) return 0;
  // x in the high half, y in the low one.
  CPoint point{static_cast<std::int32_t>(static_cast<std::int16_t>(wParam >> 16)),
               static_cast<std::int32_t>(static_cast<std::int16_t>(wParam & 0xFFFF))};
  // The halves of wParam were widened through int16_t so that negative coordinates survive: 0xFFF6
  // gives -10, not 65526. The point is then converted to screen coordinates, unlike the other
  // clicks, which send the snapshot's point as it is.
  if (edit_ != nullptr) edit_->ClientToScreen(&point);
  HvrUtil::ParsedReferences references(title_);
  // This report brings a hot spot instead of a snapshot, so its references are parsed here against
  // the window's title.
  references.ParseHotSpot(hotSpot);
  VVestamarParameters command;
  AddEventKeys("click", &references, point, command, 0);
  Run(command);
  return 0;
}

LRESULT ResourceDisplay::OnMouseMove(std::uint32_t, std::uint32_t, std::int64_t, bool& handled) {
  const CPointInfo* snapshot = Snapshot();
  // Without a snapshot `handled` is left as the caller set it, unlike in the other reports.
  if (snapshot == nullptr) return 0;
  handled = true;
  SnapshotKey key;
  key.hotSpot = snapshot->hotSpot;
  key.wordStart = snapshot->rangeStart;
  key.onReferences = OnReferences(*snapshot);
  key.further = {snapshot->further[0], snapshot->further[1], snapshot->further[2]};
  // Moves that stay on the same hot spot, word and references end here, so neither the cursor nor
  // the shell is bothered at every pointer step. Any field of the key that differs lets the move
  // through.
  if (key == snapshot_) return 0;

  if (services_.setCursor) {
    platform::ui::CursorShape shape = platform::ui::CursorShape::kArrow;
    // No references keep the arrow, at least one primary reference gives the pointing hand, and
    // references without a primary one give the extra-information shape.
    if (snapshot->references.GetCount() != 0) {
      shape = snapshot->references.GetPrimaryCount() != 0 ? platform::ui::CursorShape::kPointingHand
                                                          : platform::ui::CursorShape::kExtraInformation;
    }
    services_.setCursor(shape);
  }
  VVestamarParameters command;
  // A hot spot without a run or references still goes out as "over", with a "text-range" if it has
  // one. "out" is sent only when there is neither hot spot nor reference.
  if (snapshot->hotSpot != nullptr || OnReferences(*snapshot)) {
    AddOverKeys(*snapshot, command);
  } else {
    AddEventKeys("out", nullptr, snapshot->point, command, 0);
  }
  Run(command);
  snapshot_ = key;
  // A changed snapshot re-arms the hover, which OnMouseHover otherwise sends once.
  hoverSent_ = false;
  return 0;
}

LRESULT ResourceDisplay::OnMouseHover(std::uint32_t, std::uint32_t, std::int64_t, bool& handled) {
  handled = true;
  const CPointInfo* snapshot = Snapshot();
  if (!initialised_ || snapshot == nullptr || hoverSent_) return 0;
  // Plain text gives no hover: there must be a hot spot or a non-empty set of references. The
  // check comes before hoverSent_ is set, so a rejected hover does not use up the one allowed.
  if (snapshot->hotSpot == nullptr && !(OnReferences(*snapshot) && snapshot->references.GetCount() != 0)) return 0;
  hoverSent_ = true;
  // The hover's tip is placed at this point on the screen.
  CPoint point = snapshot->point;
  if (edit_ != nullptr) edit_->ClientToScreen(&point);
  VVestamarParameters command;
  AddEventKeys("hover", nullptr, point, command, 0);
  if (IsShowableSnapshot(*snapshot)) {
    AddReferenceKeys(&snapshot->references, command, 0, true);
  } else {
    unicode::ustring range = TextRangeAtPoint(*snapshot);
    // One leading '|' is dropped from the range here, unlike in the other events; if nothing
    // remains, the key is left out.
    if (!range.empty() && *range.begin() == u'|') range = unicode::ustring(range.c_str() + 1);
    if (!range.empty()) command.setValue(Narrow(range), "text-range");
  }
  Run(command);
  return 0;
}

void ResourceDisplay::ShowInformationAtPoint() {
  const CPointInfo* snapshot = Snapshot();
  if (snapshot == nullptr) return;
  VVestamarParameters command;
  // Sends the same "over" command as a pointer move but skips the comparison with snapshot_, so
  // repeated calls send it again. Neither snapshot_ nor hoverSent_ changes.
  AddOverKeys(*snapshot, command);
  Run(command);
}

LRESULT ResourceDisplay::OnLeftRight(std::uint32_t, std::uint32_t, std::int64_t lParam, bool& handled) {
  handled = true;
  // The key code sits in bits 16 to 31 of lParam: 0x00250000 gives 37, the left arrow. Other codes
  // leave `text` null and run nothing, though the report counts as handled.
  const auto key = static_cast<std::uint32_t>((static_cast<std::uint64_t>(lParam) >> 16) & 0xFFFF);
  const char* text = nullptr;
  if (key == kLeftArrow) {
    text = "command|name=GoToPreviousResource";
  } else if (key == kRightArrow) {
    text = "command|name=GoToNextResource";
  } else if (key == kTab) {
    text = "command|name=ViewReferenceShortcut";
  }
  if (text == nullptr) return 0;
  VVestamarParameters command(text);
  if (command.empty()) return 0;
  Run(command);
  return 0;
}

LRESULT ResourceDisplay::OnTitlePosChanged(std::uint32_t, std::uint32_t, std::int64_t, bool& handled) {
  handled = true;
  // While inNavigation_ is set, the report changes neither article_ nor offset_ and does not reach
  // the controller.
  if (inNavigation_) return 0;
  if (LogLevelEnabled(kLogDebug)) LogMessage(kLogDebug, "Scrolling", "CKardoResourceDisplay::OnTitlePosChanged");
  // The stored position follows the top of the window only while an article is shown; otherwise
  // the last known one stays.
  if (edit_ != nullptr && edit_->IsArticleShown()) {
    std::uint32_t article = CFEdit::kNoArticle;
    std::int32_t offset = 0;
    edit_->GetTopArticlePosition(&article, &offset);
    if (!initialised_ || article != article_ || static_cast<std::uint32_t>(offset) != offset_) {
      article_ = article;
      offset_ = static_cast<std::uint32_t>(offset);
    }
  }
  // The controller is told even when the stored article and offset did not change.
  if (services_.controller != nullptr) services_.controller->positionChanged();
  return 0;
}
