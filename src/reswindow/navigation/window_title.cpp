/*
 * Builds a place's title by asking the source in turn: the reference and its rendering only for a
 * Bible record, the description only when that gave no title.
 */
#include "reswindow/navigation/window_title.h"

#include "core/unicode/utf8.h"
#include "frontend/shell.h"
#include "text/tags/plane14.h"

namespace reswindow {

namespace {

std::string Parenthesised(const std::string& text, const std::string& title) { return text + " (" + title + ")"; }

}  // namespace

std::string DescriptiveTitle(const shell::Resource* record, TitleSource& source) {
  const std::string preferred = record != nullptr ? record->preferredTitle() : std::string();
  if (record != nullptr && record->hasResourceTypeWithPrefix("text.monograph.bible")) {
    const std::string& abbreviated = record->abbreviatedResourceTitle();
    if (std::optional<std::string> reference = source.currentReference())
      return Parenthesised(source.renderReference(*reference), abbreviated.empty() ? preferred : abbreviated);
  }
  // Also reached by a Bible whose place has no reference. Without a description the text stays
  // empty, giving " (Title)" for a resource titled Title.
  unicode::ustring description = source.currentDescription().value_or(unicode::ustring());
  StripLanguageTags(description);
  return Parenthesised(UnicodeRangeToUTF8(description.view()), preferred);
}

}  // namespace reswindow
