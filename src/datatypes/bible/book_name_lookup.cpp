#include "datatypes/bible/book_name_lookup.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <vector>

#include "core/icu/collation.h"
#include "datatypes/bible/per_record.h"

namespace DataTypeBibleImpl {
namespace {

// ICU's simple lower-case mapping, unit by unit (surrogates stay), with
// every run of blanks inside the text made one space: other programs write
// "til  Korintherne" or a no-break space where a record has one space.
std::u16string LowerCasedUnits(std::u16string_view text) {
  std::u16string lower;
  lower.reserve(text.size());
  for (const char16_t unit : text) {
    if (IsNameBlank(unit)) {
      if (!lower.empty() && lower.back() != u' ') lower += u' ';
    } else {
      lower += U16_IS_SURROGATE(unit) ? unit : static_cast<char16_t>(u_tolower(unit));
    }
  }
  if (!lower.empty() && lower.back() == u' ') lower.pop_back();
  return lower;
}

}  // namespace

const icu::Collator* BookNameCollator() {
  // A null tag is ICU's default locale.
  static const ScopedCollator collator(nullptr, kCollatorSecondary);
  return collator.get();
}

BookNameIndex::BookNameIndex(const refs::BookNameRecord& record, const icu::Collator* collator) : collator_(collator) {
  if (collator_ == nullptr) return;
  const std::size_t books = record.alternateNames.size();
  std::vector<std::u16string> texts;  // lower-cased, as written
  for (std::size_t book = 0; book < books; ++book) {
    const int32_t number = static_cast<int32_t>(book + 1);
    std::vector<const unicode::ustring*> names;
    if (book < record.bookNames.size()) {
      for (const unicode::ustring& name : record.bookNames[book]) names.push_back(&name);
    }
    for (const unicode::ustring& name : record.alternateNames[book]) names.push_back(&name);
    for (const unicode::ustring* name : names) {
      const std::u16string text = LowerCasedUnits(name->view());
      if (text.empty()) continue;
      exact_.emplace(KeyOf(text), number);
      for (std::size_t length = 1; length < text.size(); ++length) {
        prefixes_.emplace(PrefixKey(length, KeyOf(std::u16string_view(text).substr(0, length))), number);
      }
      texts.push_back(text);
    }
  }
  // Answered only once every name is in, as the keys would answer.
  for (const std::u16string& text : texts) {
    for (std::size_t length = 1; length <= text.size(); ++length) {
      const std::u16string_view written = std::u16string_view(text).substr(0, length);
      if (answers_.find(written) == answers_.end()) answers_.emplace(written, FindBookByKey(written));
    }
  }
}

std::string BookNameIndex::KeyOf(std::u16string_view text) const {
  // Book names are short: one call into a buffer on the stack mostly does.
  uint8_t buffer[256];
  const int32_t length = static_cast<int32_t>(text.size());
  const int32_t needed = collator_->getSortKey(text.data(), length, buffer, static_cast<int32_t>(sizeof buffer));
  if (needed <= 0) return {};
  if (static_cast<std::size_t>(needed) <= sizeof buffer)
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(needed));
  std::string key(static_cast<std::size_t>(needed), '\0');
  collator_->getSortKey(text.data(), length, reinterpret_cast<uint8_t*>(key.data()), needed);
  return key;
}

std::string BookNameIndex::PrefixKey(std::size_t length, const std::string& key) {
  return std::to_string(length) + '|' + key;
}

int32_t BookNameIndex::FindBookByKey(std::u16string_view lowerCased) const {
  const std::string key = KeyOf(lowerCased);
  if (key.empty()) return 0;
  if (const auto exact = exact_.find(key); exact != exact_.end()) return exact->second;
  if (const auto prefix = prefixes_.find(PrefixKey(lowerCased.size(), key)); prefix != prefixes_.end())
    return prefix->second;
  return 0;
}

int32_t BookNameIndex::FindBook(std::u16string_view bookText) const {
  // Without a collator nothing compares equal; an empty text would begin
  // every name and read as the first book.
  if (collator_ == nullptr || bookText.size() > 0x7FFFFFFF) return 0;
  const std::u16string lower = LowerCasedUnits(bookText);
  if (lower.empty()) return 0;
  if (const auto known = answers_.find(std::u16string_view(lower)); known != answers_.end()) return known->second;
  return FindBookByKey(lower);
}

int32_t FindBookInRecord(const refs::BookNameRecord& record, std::u16string_view bookText) {
  // The collator is made before the indexes, so outlives them at exit.
  const icu::Collator* collator = BookNameCollator();
  const BookNameIndex* index = PerTableRecord<BookNameIndex>(record, [&] { return BookNameIndex(record, collator); });
  return index != nullptr ? index->FindBook(bookText) : BookNameIndex(record, collator).FindBook(bookText);
}

}  // namespace DataTypeBibleImpl
