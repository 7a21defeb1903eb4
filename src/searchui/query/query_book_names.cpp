#include "searchui/query/query_book_names.h"

#include <string>
#include <unordered_set>

#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"
#include "refs/records/book_name_records.h"

namespace searchui {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Lower-cased, blank runs made one space, no blank at either end: the form
// names are compared in.
std::u16string Comparable(std::u16string_view text) {
  std::u16string key;
  key.reserve(text.size());
  for (const char16_t c : text) {
    if (IsBlank(c)) {
      if (!key.empty() && key.back() != u' ') key.push_back(u' ');
    } else {
      key.push_back(c);
    }
  }
  if (!key.empty() && key.back() == u' ') key.pop_back();
  WideStrLowerInPlace(key.data());
  return key;
}

const std::unordered_set<std::u16string>& BookNames() {
  static const std::unordered_set<std::u16string> names = [] {
    std::unordered_set<std::u16string> all;
    auto add = [&all](const unicode::ustring& name) {
      all.insert(Comparable(std::u16string_view(name.c_str(), name.size())));
    };
    for (const refs::BookNameRecord& record : refs::BookNameRecords()) {
      for (const auto& names : record.bookNames) {
        for (const unicode::ustring& name : names) add(name);
      }
      for (const auto& names : record.alternateNames) {
        for (const unicode::ustring& name : names) add(name);
      }
    }
    all.erase(std::u16string());
    return all;
  }();
  return names;
}

}  // namespace

bool IsBookName(std::string_view words) {
  const unicode::ustring units = UTF8ToUString(words.data(), words.size());
  const std::u16string key = Comparable(std::u16string_view(units.c_str(), units.size()));
  return !key.empty() && BookNames().count(key) != 0;
}

}  // namespace searchui
