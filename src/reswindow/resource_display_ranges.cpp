// The display's text ranges over its window.
#include "reswindow/resource_display.h"

void CKardoResourceDisplay::AttachRanges() {}

unicode::ustring CKardoResourceDisplay::SavedRangeAt(std::int32_t /*start*/, std::int32_t /*end*/) { return {}; }

CKardoResourceDisplay::SelectionTexts CKardoResourceDisplay::SelectionRange() { return {}; }

std::optional<CKardoResourceDisplay::Converted> CKardoResourceDisplay::RangeStartOf(
    const unicode::ustring& /*text*/) const {
  return std::nullopt;
}
