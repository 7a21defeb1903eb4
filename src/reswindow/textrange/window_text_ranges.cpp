// The front door of a resource window's text ranges.
#include "reswindow/textrange/window_text_ranges.h"

#include <vector>

#include "core/com/check.h"
#include "core/com/wide_str.h"
#include "core/log/assertion.h"
#include "layout/display/fedit.h"
#include "resource/window/window_resource.h"
#include "reswindow/textrange/text_range_display.h"

namespace {

// Hands a list out as a new array of new texts; 0 when it holds any.
int HandOutTexts(const std::vector<unicode::ustring>& texts, std::uint32_t* count, char16_t*** out) {
  // The outputs are left untouched here, so callers clear them first and a result of 1 comes with
  // a null array and a count of 0.
  if (texts.empty()) return 1;
  WideStrResultBuilder made;
  const char16_t** list = made.list(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i)
    list[i] = made.text(std::u16string_view(texts[i].c_str(), texts[i].size()));
  // Both outputs are written only after the last text is made, so an exception part way leaves
  // them as the caller cleared them.
  made.handOut();
  *out = const_cast<char16_t**>(list);
  *count = static_cast<std::uint32_t>(texts.size());
  return 0;
}

}  // namespace

void WindowTextRanges::Attach(::WindowResource* resource, CTitle* title) { AttachResource(resource, title); }

void WindowTextRanges::AttachResource(KardoRes::ITextRangeResource* resource, CTitle* title) {
  resource_ = resource;
  title_ = title;
}

// The title is not set here: ranges also need one from Attach or AttachResource. Those calls and
// this one write the same resource link, so the later call wins, and a null display clears it.
void WindowTextRanges::AttachDisplay(ITextRangeDisplay* display, CFEdit* window) {
  display_ = display;
  resource_ = display != nullptr ? display->GetDisplayResource() : nullptr;
  window_ = window;
}

// The new range keeps plain pointers to the resource and title, so both must outlive it. Its ends
// stay unset until a caller sets them.
std::unique_ptr<::WindowTextRange> WindowTextRanges::NewTextRange() {
  VESTAMAR_ASSERT_AS(title_ != nullptr, "m_pTitle != __null");
  VESTAMAR_ASSERT_AS(resource_ != nullptr, "m_pResource != __null");
  auto range = std::make_unique<::WindowTextRange>();
  range->Init(resource_, title_);
  return range;
}

std::unique_ptr<resource_window::TextRange> WindowTextRanges::CreateTextRange() {
  // Callers of the interface get null while nothing is attached, where NewTextRange would assert.
  if (title_ == nullptr || resource_ == nullptr) return nullptr;
  return NewTextRange();
}

int WindowTextRanges::CreateTextRangeFromString(const char16_t* text,
                                                           std::unique_ptr<::WindowTextRange>& range) {
  range.reset();
  std::unique_ptr<::WindowTextRange> made = NewTextRange();
  // The range is filled as a local and handed over only on success, so a half-set one never
  // reaches the caller.
  if (!made->SetFromString(text)) return 1;
  range = std::move(made);
  return 0;
}

int WindowTextRanges::CreateTextRangeFromPosition(const char16_t* position,
                                                             std::unique_ptr<::WindowTextRange>& range) {
  range.reset();
  std::unique_ptr<::WindowTextRange> made = NewTextRange();
  // Here 0 means success, the reverse of the bool from SetFromString.
  if (made->SetFromPositionString(position) != 0) return 1;
  range = std::move(made);
  return 0;
}

int WindowTextRanges::CreateTextRangeFromSelection(std::unique_ptr<::WindowTextRange>* range) {
  if (range == nullptr) ThrowResult(E_POINTER);
  range->reset();
  // Without a window there is no selection to read: the range comes back with unset ends and the
  // result is still 0.
  if (window_ == nullptr || window_->HasSelection()) {
    std::unique_ptr<::WindowTextRange> made = NewTextRange();
    if (display_ != nullptr && window_ != nullptr) {
      // This replaces the links NewTextRange gave the range and must come first, because it gives
      // the range the window whose selection is read next.
      made->InitFromDisplay(display_, window_);
      made->SetFromSelection();
    }
    *range = std::move(made);
    return 0;
  }
  // A range made from this position goes through Init alone, so it holds no window and its bounds
  // come from the title.
  const unicode::ustring position =
      display_ != nullptr ? display_->GetDisplayPositionString() : unicode::ustring();
  return CreateTextRangeFromPosition(position.c_str(), *range);
}

int WindowTextRanges::SelectRange(::WindowTextRange* range) {
  CheckArgument(range != nullptr);
  // The window used is the one the range itself holds; the attached one is not passed on.
  return range->SelectInWindow();
}

int WindowTextRanges::GetText(::WindowTextRange* range, const char16_t* format, char16_t** text) {
  VESTAMAR_ASSERT_AS(range != nullptr, "pRange != __null");
  if (text == nullptr) ThrowResult(E_POINTER);
  *text = nullptr;
  if (resource_ == nullptr) return 1;
  const HRESULT result = range->GetText(format, text);
  // Only negative results throw, so S_FALSE (1) would pass as 0. A citation that is not there also
  // gives 0, with the text left null.
  if (result < 0) ThrowResult(result);
  return 0;
}

int WindowTextRanges::GetReferenceInfo(::WindowTextRange* range, const char16_t* options,
                                                  std::uint32_t* count, WindowTextRangeElement** records) {
  ClearOutParams(records, count);
  if (resource_ == nullptr) return 1;
  CheckArgument(range != nullptr);
  std::vector<WindowTextRangeElement> found;
  const HRESULT result = range->GetReferenceInfo(options, found);
  if (result < 0) ThrowResult(result);
  // Finding nothing is a success here, with a null array and a count of 0, whereas the reference
  // lists return 1.
  if (found.empty()) return 0;
  auto array = std::make_unique<WindowTextRangeElement[]>(found.size());
  // Each element owns its range through a unique_ptr, so elements can only be moved, and deleting
  // the array deletes the ranges too.
  for (std::size_t i = 0; i < found.size(); ++i) array[i] = std::move(found[i]);
  *count = static_cast<std::uint32_t>(found.size());
  *records = array.release();
  return 0;
}

int WindowTextRanges::GetReferences(::WindowTextRange* range, const char16_t* dataType,
                                               std::uint32_t maximum, std::uint32_t* count, char16_t*** references) {
  CheckArgument(range != nullptr);
  ClearOutParams(references, count);
  std::vector<unicode::ustring> found;
  range->FindReferences(dataType != nullptr ? unicode::ustring(dataType) : unicode::ustring(), maximum, found);
  return HandOutTexts(found, count, references);
}

int WindowTextRanges::GetSelectionReferences(const char16_t* dataType, std::uint32_t maximum,
                                                        std::uint32_t* count, char16_t*** references) {
  if (window_ == nullptr) return 1;
  std::unique_ptr<::WindowTextRange> range;
  // The result need not be read: the pointer is reset first and stays null when no range could be
  // made.
  CreateTextRangeFromSelection(&range);
  if (range == nullptr) return 1;
  return GetReferences(range.get(), dataType, maximum, count, references);
}

int WindowTextRanges::GetDataTypeReferences(::WindowTextRange* range, std::uint32_t* count,
                                                       char16_t*** references) {
  CheckArgument(range != nullptr);
  ClearOutParams(references, count);
  std::vector<unicode::ustring> found;
  range->GetDataTypeReferences(found);
  return HandOutTexts(found, count, references);
}

std::shared_ptr<resource_window::TextRanges> MakeDisplayTextRanges() {
  // The new object has no links yet, so CreateTextRange returns null until a resource and title
  // are attached.
  return std::make_shared<WindowTextRanges>();
}
