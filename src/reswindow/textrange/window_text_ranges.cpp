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
  if (texts.empty()) return 1;
  WideStrResultBuilder made;
  const char16_t** list = made.list(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i)
    list[i] = made.text(std::u16string_view(texts[i].c_str(), texts[i].size()));
  made.handOut();
  *out = const_cast<char16_t**>(list);
  *count = static_cast<std::uint32_t>(texts.size());
  return 0;
}

}  // namespace

void CKardoResourceTextRangeImpl::Attach(::CKardoResource* resource, CTitle* title) { AttachResource(resource, title); }

void CKardoResourceTextRangeImpl::AttachResource(KardoRes::ITextRangeResource* resource, CTitle* title) {
  resource_ = resource;
  title_ = title;
}

void CKardoResourceTextRangeImpl::AttachDisplay(ITextRangeDisplay* display, CFEdit* window) {
  display_ = display;
  resource_ = display != nullptr ? display->GetDisplayResource() : nullptr;
  window_ = window;
}

std::unique_ptr<::CKardoResourceTextRange> CKardoResourceTextRangeImpl::NewTextRange() {
  VESTAMAR_ASSERT_AS(title_ != nullptr, "m_pTitle != __null");
  VESTAMAR_ASSERT_AS(resource_ != nullptr, "m_pResource != __null");
  auto range = std::make_unique<::CKardoResourceTextRange>();
  range->Init(resource_, title_);
  return range;
}

std::unique_ptr<resource_window::TextRange> CKardoResourceTextRangeImpl::CreateTextRange() {
  if (title_ == nullptr || resource_ == nullptr) return nullptr;
  return NewTextRange();
}

int CKardoResourceTextRangeImpl::CreateTextRangeFromString(const char16_t* text,
                                                           std::unique_ptr<::CKardoResourceTextRange>& range) {
  range.reset();
  std::unique_ptr<::CKardoResourceTextRange> made = NewTextRange();
  if (!made->SetFromString(text)) return 1;
  range = std::move(made);
  return 0;
}

int CKardoResourceTextRangeImpl::CreateTextRangeFromPosition(const char16_t* position,
                                                             std::unique_ptr<::CKardoResourceTextRange>& range) {
  range.reset();
  std::unique_ptr<::CKardoResourceTextRange> made = NewTextRange();
  if (made->SetFromPositionString(position) != 0) return 1;
  range = std::move(made);
  return 0;
}

int CKardoResourceTextRangeImpl::CreateTextRangeFromSelection(std::unique_ptr<::CKardoResourceTextRange>* range) {
  if (range == nullptr) ThrowResult(E_POINTER);
  range->reset();
  if (window_ == nullptr || window_->HasSelection()) {
    std::unique_ptr<::CKardoResourceTextRange> made = NewTextRange();
    if (display_ != nullptr && window_ != nullptr) {
      made->InitFromDisplay(display_, window_);
      made->SetFromSelection();
    }
    *range = std::move(made);
    return 0;
  }
  const unicode::ustring position =
      display_ != nullptr ? display_->GetDisplayPositionString() : unicode::ustring();
  return CreateTextRangeFromPosition(position.c_str(), *range);
}

int CKardoResourceTextRangeImpl::SelectRange(::CKardoResourceTextRange* range) {
  CheckArgument(range != nullptr);
  return range->SelectInWindow();
}

int CKardoResourceTextRangeImpl::GetText(::CKardoResourceTextRange* range, const char16_t* format, char16_t** text) {
  VESTAMAR_ASSERT_AS(range != nullptr, "pRange != __null");
  if (text == nullptr) ThrowResult(E_POINTER);
  *text = nullptr;
  if (resource_ == nullptr) return 1;
  const HRESULT result = range->GetText(format, text);
  if (result < 0) ThrowResult(result);
  return 0;
}

int CKardoResourceTextRangeImpl::GetReferenceInfo(::CKardoResourceTextRange* range, const char16_t* options,
                                                  std::uint32_t* count, CKardoResourceTextRangeElement** records) {
  ClearOutParams(records, count);
  if (resource_ == nullptr) return 1;
  CheckArgument(range != nullptr);
  std::vector<CKardoResourceTextRangeElement> found;
  const HRESULT result = range->GetReferenceInfo(options, found);
  if (result < 0) ThrowResult(result);
  if (found.empty()) return 0;
  auto array = std::make_unique<CKardoResourceTextRangeElement[]>(found.size());
  for (std::size_t i = 0; i < found.size(); ++i) array[i] = std::move(found[i]);
  *count = static_cast<std::uint32_t>(found.size());
  *records = array.release();
  return 0;
}

int CKardoResourceTextRangeImpl::GetReferences(::CKardoResourceTextRange* range, const char16_t* dataType,
                                               std::uint32_t maximum, std::uint32_t* count, char16_t*** references) {
  CheckArgument(range != nullptr);
  ClearOutParams(references, count);
  std::vector<unicode::ustring> found;
  range->FindReferences(dataType != nullptr ? unicode::ustring(dataType) : unicode::ustring(), maximum, found);
  return HandOutTexts(found, count, references);
}

int CKardoResourceTextRangeImpl::GetSelectionReferences(const char16_t* dataType, std::uint32_t maximum,
                                                        std::uint32_t* count, char16_t*** references) {
  if (window_ == nullptr) return 1;
  std::unique_ptr<::CKardoResourceTextRange> range;
  CreateTextRangeFromSelection(&range);
  if (range == nullptr) return 1;
  return GetReferences(range.get(), dataType, maximum, count, references);
}

int CKardoResourceTextRangeImpl::GetDataTypeReferences(::CKardoResourceTextRange* range, std::uint32_t* count,
                                                       char16_t*** references) {
  CheckArgument(range != nullptr);
  ClearOutParams(references, count);
  std::vector<unicode::ustring> found;
  range->GetDataTypeReferences(found);
  return HandOutTexts(found, count, references);
}

std::shared_ptr<resource_window::TextRanges> MakeDisplayTextRanges() {
  return std::make_shared<CKardoResourceTextRangeImpl>();
}
