// The names of Bible books as the compiled-in book-name records know them, in
// every language they hold, for the lexer's unquoted references: a run of
// words is a book name when it equals one of them ignoring case, any run of
// blanks counting as one space.
#pragma once

#include <string_view>

namespace searchui {

// The most words a run may have and still be a book name; longer runs are
// never looked up.
inline constexpr int kMaxBookNameWords = 8;

// True when `words` (UTF-8, as typed) is the name of a book. The set of names
// is built once, on first use (thread-safe), read-only afterwards.
bool IsBookName(std::string_view words);
// True when `word` is the first word of a book name of several words.
bool StartsBookName(std::string_view word);

}  // namespace searchui
