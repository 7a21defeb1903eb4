/*
 * Turns skipped text into pending separators: each skipped stretch is searched for a line feed and
 * a space, and a paragraph end overwrites the result.
 */
#include "layout/copy/copy_field_filter.h"

#include <algorithm>

namespace {

bool Holds(const char16_t* text, std::size_t count, char16_t unit) {
  return std::find(text, text + count, unit) != text + count;
}

}  // namespace

void CCopyFieldFilter::NoteSkippedText(const char16_t* text, std::size_t count) {
  if (text == nullptr || separators_.size() >= 2) return;
  // Empty separators yield the zero terminator here, so one call can add both.
  const char16_t first = separators_.c_str()[0];
  if (first != u'\n' && Holds(text, count, u'\n')) separators_.push_back(u'\n');
  if (first != u' ' && first != u'\n' && Holds(text, count, u' ')) separators_.push_back(u' ');
}

void CCopyFieldFilter::ReplaceSeparators(const char16_t* text, std::size_t count) {
  separators_.clear();
  if (text != nullptr) separators_.append(text, static_cast<unicode::ustring::size_type>(count));
}
