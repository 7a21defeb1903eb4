// The display's text ranges over its window.
#include <algorithm>

#include "core/com/wide_str.h"
#include "layout/display/fedit.h"
#include "resource/window/window_resource.h"
#include "reswindow/resource_display.h"

// Makes the two attachments the ranges build on. Without a window resource neither is made.
void ResourceDisplay::AttachRanges() {
  ::WindowResource* resource = resource_ != nullptr ? resource_->windowResource() : nullptr;
  if (resource == nullptr) return;
  Attach(resource, title_);
  AttachDisplay(this, edit_);
}

KardoRes::ITextRangeResource* ResourceDisplay::GetDisplayResource() {
  return resource_ != nullptr ? resource_->windowResource() : nullptr;
}

// Null until both a resource and a title are attached, so the callers here test the result before
// using it.
std::unique_ptr<::WindowTextRange> ResourceDisplay::CreateWindowTextRange() {
  if (GetAttachedResource() == nullptr || GetAttachedTitle() == nullptr) return nullptr;
  std::unique_ptr<::WindowTextRange> range = NewTextRange();
  range->InitFromDisplay(this, edit_);
  return range;
}

// An empty string means that no range could be made.
unicode::ustring ResourceDisplay::SavedRangeAt(std::int32_t start, std::int32_t end) {
  std::unique_ptr<::WindowTextRange> range = CreateWindowTextRange();
  if (range == nullptr) return {};
  range->SetFromWindowPositions(start, end);
  return range->SaveToString(2);
}

ResourceDisplay::SelectionTexts ResourceDisplay::SelectionRange() {
  SelectionTexts texts;
  std::unique_ptr<::WindowTextRange> range = CreateWindowTextRange();
  if (range == nullptr) return texts;
  range->SetFromSelection();
  // Saved before the text is asked for, so it is still returned when GetText fails or gives no
  // text; plainLang then stays empty.
  texts.saved = range->SaveToString(2);
  WideStrArrayHolder text;
  if (GetText(range.get(), u"plain-lang", text.receive()) == 0 && text.get() != nullptr) {
    texts.plainLang = unicode::ustring(text.get());
  }
  return texts;
}

// Nothing when no range can be made, the text does not parse, or the parsed range starts at a
// negative offset.
std::optional<ResourceDisplay::Converted> ResourceDisplay::RangeStartOf(
    const unicode::ustring& text) {
  std::unique_ptr<::WindowTextRange> range = CreateWindowTextRange();
  if (range == nullptr || !range->SetFromString(text.c_str())) return std::nullopt;
  std::uint32_t article = 0;
  std::int32_t offset = 0;
  std::int32_t length = 0;
  range->GetStart(article, offset, length);
  if (offset < 0) return std::nullopt;
  // The length is raised to 0 before the cast, since -1 would turn into 4294967295 as an unsigned
  // value.
  return Converted{article, static_cast<std::uint32_t>(offset), {}, static_cast<std::uint32_t>(std::max(0, length))};
}
