// What the window's selection refers to: the records the context menu
// offers (selection_references.h builds them from what the window's text
// range gives), the references of one data type in the selection, and the
// data types present in it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/unicode/utf8.h"
#include "core/xml/xpath_literal.h"
#include "layout/display/fedit.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_display.h"
#include "reswindow/resource_view.h"
#include "reswindow/textrange/window_text_range.h"

namespace reswindow {

namespace {

// The most references of one data type asked of a selection.
constexpr std::uint32_t kMostReferences = 0xFFFF;

std::vector<std::string> Utf8List(const std::vector<unicode::ustring>& texts) {
  std::vector<std::string> out;
  out.reserve(texts.size());
  for (const unicode::ustring& text : texts) out.push_back(unicode::Utf8(text.view()));
  return out;
}

std::optional<std::vector<std::string>> NoneWhenEmpty(std::vector<std::string> list) {
  if (list.empty()) return std::nullopt;
  return list;
}

}  // namespace

std::unique_ptr<::WindowTextRange> VResourceController::selectedRange() const {
  if (!textView_ || textView_->kardoResourceDisplay() == nullptr || textView_->edit() == nullptr) return nullptr;
  if (!textView_->edit()->HasSelection()) return nullptr;
  std::unique_ptr<::WindowTextRange> range = textView_->kardoResourceDisplay()->CreateWindowTextRange();
  if (range != nullptr && range->SetFromSelection() != 0) range.reset();
  return range;
}

std::optional<SelectionReference> VResourceController::getTextReferenceFromTextRange(::WindowTextRange& range,
                                                                                     bool leaveOutHidden) {
  const std::optional<unicode::ustring> text =
      FormattedText(range, leaveOutHidden ? kSelectionShownText : kSelectionText);
  if (!text) return std::nullopt;
  // The field names only once the text reads as a reference.
  std::optional<SelectionReference> record = TextReferenceRecord(*text, std::string(), dataTypeManager());
  if (record) record->fields = SplitFieldNames(unicode::Utf8(range.GetFieldNames().view()));
  return record;
}

std::vector<SelectionReference> VResourceController::getReferencesFromParametersDoHidable(bool leaveOutHidden) {
  if (!textView_ || textView_->kardoResourceDisplay() == nullptr || textView_->edit() == nullptr) return {};
  std::unique_ptr<::WindowTextRange> range = textView_->kardoResourceDisplay()->CreateWindowTextRange();
  if (range == nullptr) return {};
  range->SetFromSelection();
  return SelectionReferenceRecords(SelectionContentOf(*range, leaveOutHidden, resourceIsBible()), dataTypeManager());
}

std::optional<std::vector<std::string>> VResourceController::convertSelectionToReferencesWithDataType(
    const std::string& dataType) {
  std::unique_ptr<::WindowTextRange> range = selectedRange();
  if (range == nullptr) return std::nullopt;
  std::vector<unicode::ustring> found;
  range->FindReferences(UTF8ToUString(dataType.data(), dataType.size()), kMostReferences, found);
  return NoneWhenEmpty(Utf8List(found));
}

std::optional<std::vector<std::string>> VResourceController::convertSelectionToDataTypes() {
  std::unique_ptr<::WindowTextRange> range = selectedRange();
  if (range == nullptr) return std::nullopt;
  std::vector<unicode::ustring> found;
  range->GetDataTypeReferences(found);
  return NoneWhenEmpty(Utf8List(found));
}

std::string VResourceController::createSelectionString(std::string_view text) { return XPathStringLiteral(text); }

}  // namespace reswindow
