#include "searchui/query/query_book_names.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"
#include "refs/records/book_name_records.h"

namespace searchui {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Lower-cased, blank runs made one space, no blank at either end: the form
// names are compared in (UTF-8). ASCII is lowered in place; other text
// through ICU's root mapping.
std::string Comparable(std::string_view text) {
  std::string key;
  key.reserve(text.size());
  bool ascii = true;
  for (const char c : text) {
    if (IsBlank(c)) {
      if (!key.empty() && key.back() != ' ') key.push_back(' ');
      continue;
    }
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  if (!key.empty() && key.back() == ' ') key.pop_back();
  if (ascii) return key;
  const unicode::ustring units = UTF8ToUString(key.data(), key.size());
  std::u16string lowered(units.c_str(), units.size());
  WideStrLowerInPlace(lowered.data());
  return UnicodeRangeToUTF8(std::u16string_view(lowered));
}

// Looked up by string_view, so that a word is lowered into a buffer of the
// stack rather than a new string.
struct ViewHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>()(text); }
};
using NameSet = std::unordered_set<std::string, ViewHash, std::equal_to<>>;

struct BookNameSet {
  // Every name; and the first words of the names of several words, which
  // most words of a query are not, so that most never start a look-up.
  NameSet names;
  NameSet firstWords;
  size_t longestFirstWord = 0;
};

const BookNameSet& BookNames() {
  static const BookNameSet set = [] {
    BookNameSet all;
    auto add = [&all](const unicode::ustring& name) {
      std::string key = Comparable(UnicodeRangeToUTF8(name.view()));
      if (key.empty()) return;
      if (const size_t blank = key.find(' '); blank != std::string::npos) {
        all.firstWords.insert(key.substr(0, blank));
        all.longestFirstWord = std::max(all.longestFirstWord, blank);
      }
      all.names.insert(std::move(key));
    };
    for (const refs::BookNameRecord& record : refs::BookNameRecords()) {
      for (const auto& names : record.bookNames) {
        for (const unicode::ustring& name : names) add(name);
      }
      for (const auto& names : record.alternateNames) {
        for (const unicode::ustring& name : names) add(name);
      }
    }
    return all;
  }();
  return set;
}

// Whether `set` holds the comparable form of `text`. Most queries are ASCII:
// their form is made on the stack; other text takes the full way.
bool Contains(const NameSet& set, std::string_view text) {
  char buffer[128];
  size_t size = 0;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80 || size == sizeof buffer) {
      const std::string key = Comparable(text);
      return !key.empty() && set.count(key) != 0;
    }
    if (IsBlank(c)) {
      if (size > 0 && buffer[size - 1] != ' ') buffer[size++] = ' ';
      continue;
    }
    buffer[size++] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (size > 0 && buffer[size - 1] == ' ') --size;
  return size > 0 && set.find(std::string_view(buffer, size)) != set.end();
}

}  // namespace

bool StartsBookName(std::string_view word) {
  const BookNameSet& set = BookNames();
  if (word.empty() || word.size() > set.longestFirstWord) return false;
  return Contains(set.firstWords, word);
}

bool IsBookName(std::string_view words) { return Contains(BookNames().names, words); }

}  // namespace searchui
