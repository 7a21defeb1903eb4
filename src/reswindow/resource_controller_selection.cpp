// What the window's selection refers to: the records the context menu
// offers (selection_references.h builds them from what the window's text
// range gives), the references of one data type in the selection, and the
// data types present in it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// Order and duplicates survive, so entry i of the result is entry i of the input in UTF-8.
std::vector<std::string> Utf8List(const std::vector<unicode::ustring>& texts) {
  std::vector<std::string> out;
  out.reserve(texts.size());
  for (const unicode::ustring& text : texts) out.push_back(unicode::Utf8(text.view()));
  return out;
}

// Folds an empty list into nullopt, so that callers of the two convertSelection methods get one
// answer both for no selection and for a selection in which nothing was found.
std::optional<std::vector<std::string>> NoneWhenEmpty(std::vector<std::string> list) {
  if (list.empty()) return std::nullopt;
  return list;
}

}  // namespace

// Gives null in every case that leaves nothing to work on: no view, display or edit, no selection,
// or a range that could not be set. The callers therefore test the pointer and nothing else, and
// own what they get.
std::unique_ptr<::WindowTextRange> VResourceController::selectedRange() const {
  if (!textView_ || textView_->kardoResourceDisplay() == nullptr || textView_->edit() == nullptr) return nullptr;
  if (!textView_->edit()->HasSelection()) return nullptr;
  std::unique_ptr<::WindowTextRange> range = textView_->kardoResourceDisplay()->CreateWindowTextRange();
  // A nonzero status means the range was not set from the selection. Resetting it keeps a
  // half-made range from reaching the callers.
  if (range != nullptr && range->SetFromSelection() != 0) range.reset();
  return range;
}

// savedRangeText and savedRangeReferences use textView_ and its display unchecked after calling
// this. They may do so because a result that is not null proves both were there.
std::unique_ptr<::WindowTextRange> VResourceController::savedRange(const std::string& saved) const {
  if (!textView_ || textView_->kardoResourceDisplay() == nullptr) return nullptr;
  // The hover's form lacks the leading separator the others carry.
  std::string_view text = saved;
  // One separator goes and no more: "|a|b" becomes "a|b", and "||a" becomes "|a". A lone "|" is
  // empty afterwards, which is why the test for empty follows this line.
  if (!text.empty() && text.front() == '|') text.remove_prefix(1);
  if (text.empty()) return nullptr;
  const unicode::ustring wide = UTF8ToUString(text.data(), text.size());
  std::unique_ptr<::WindowTextRange> range;
  try {
    // Failure arrives in two ways, as a nonzero status or as a thrown long, and both become null.
    // An exception of another type passes through to the caller.
    if (textView_->kardoResourceDisplay()->CreateTextRangeFromString(wide.c_str(), range) != 0) return nullptr;
  } catch (long) {
    return nullptr;
  }
  return range;
}

// Nullopt means that the range or its text could not be had, while an empty string means the call
// succeeded and left no text.
std::optional<std::string> VResourceController::savedRangeText(const std::string& saved, const std::string& format) {
  std::unique_ptr<::WindowTextRange> range = savedRange(saved);
  if (range == nullptr) return std::nullopt;
  const unicode::ustring wideFormat = UTF8ToUString(format.data(), format.size());
  char16_t* text = nullptr;
  try {
    if (textView_->kardoResourceDisplay()->GetText(range.get(), wideFormat.c_str(), &text) != 0) return std::nullopt;
  } catch (long) {
    return std::nullopt;
  }
  // Takes over the buffer the display handed out, so that it is released with delete[] once the
  // UTF-8 copy is made. A null buffer is harmless here.
  const std::unique_ptr<char16_t[]> owned(text);
  return text != nullptr ? unicode::Utf8(std::u16string_view(text)) : std::string();
}

std::optional<std::vector<std::string>> VResourceController::savedRangeReferences(const std::string& saved,
                                                                                  const std::string& options) {
  std::unique_ptr<::WindowTextRange> range = savedRange(saved);
  if (range == nullptr) return std::nullopt;
  const unicode::ustring wideOptions = UTF8ToUString(options.data(), options.size());
  std::uint32_t count = 0;
  WindowTextRangeElement* records = nullptr;
  try {
    if (textView_->kardoResourceDisplay()->GetReferenceInfo(range.get(), wideOptions.c_str(), &count, &records) != 0)
      return std::nullopt;
  } catch (long) {
    return std::nullopt;
  }
  // Owns the record array until the reference strings have been copied out of it. A count of zero
  // gives an empty list, not nullopt, unlike the convertSelection methods.
  const std::unique_ptr<WindowTextRangeElement[]> owned(records);
  std::vector<std::string> references;
  references.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) references.push_back(unicode::Utf8(records[i].reference.view()));
  return references;
}

// The hidden text is left out by choosing another format for the same range. A range without text
// and a text that makes no record both give nullopt.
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

// Builds its range without selectedRange, so it does not ask whether anything is selected. Only a
// missing view, display, edit or range gives the empty list at once; otherwise the records are
// made from whatever the range holds.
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
  // The search is capped at 65535 references, the value of kMostReferences.
  range->FindReferences(UTF8ToUString(dataType.data(), dataType.size()), kMostReferences, found);
  return NoneWhenEmpty(Utf8List(found));
}

// Follows the same path as convertSelectionToReferencesWithDataType, with the data types of the
// range in place of the references of one type.
std::optional<std::vector<std::string>> VResourceController::convertSelectionToDataTypes() {
  std::unique_ptr<::WindowTextRange> range = selectedRange();
  if (range == nullptr) return std::nullopt;
  std::vector<unicode::ustring> found;
  range->GetDataTypeReferences(found);
  return NoneWhenEmpty(Utf8List(found));
}

std::string VResourceController::createSelectionString(std::string_view text) { return XPathStringLiteral(text); }

}  // namespace reswindow
