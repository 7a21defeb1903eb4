// The descriptive title of a window's place, which names the place and the
// resource for history entries, bookmarks and favourites: for a Bible the
// reference rendered in long English followed by the abbreviated title in
// parentheses ("John 3:16 (KJV)"); otherwise, or when the place has no
// reference, the place's description followed by the preferred title.
#pragma once

#include <optional>
#include <string>

#include "core/unicode/ustring.h"

namespace shell {
class Resource;
}

namespace reswindow {

// What the title is made of, asked only as far as it is needed.
class TitleSource {
 public:
  virtual ~TitleSource() = default;
  // The first reference at the place, in the window's active index.
  virtual std::optional<std::string> currentReference() = 0;
  // The reference in the language "en", style "long".
  virtual std::string renderReference(const std::string& reference) = 0;
  // The resource's description of the place, as it gives it.
  virtual std::optional<unicode::ustring> currentDescription() = 0;
};

// `record` is the resource's catalogue entry; null reads as a resource
// that is no Bible and has no titles.
std::string DescriptiveTitle(const shell::Resource* record, TitleSource& source);

}  // namespace reswindow
