#include "datatypes/bible/book_name_lookup.h"

#include <memory>
#include <mutex>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "core/icu/collation.h"

namespace DataTypeBibleImpl {
namespace {

// ICU's simple lower-case mapping, unit by unit; surrogates stay.
std::u16string LowerCasedUnits(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& unit : lower) {
    if (!U16_IS_SURROGATE(unit)) unit = static_cast<char16_t>(u_tolower(unit));
  }
  return lower;
}

}  // namespace

const icu::Collator* BookNameCollator() {
  // A null tag is ICU's default locale.
  static const ScopedCollator collator(nullptr, kCollatorSecondary);
  return collator.get();
}

BookNameIndex::BookNameIndex(const refs::BookNameRecord& record, const icu::Collator* collator)
    : collator_(collator) {
  if (collator_ == nullptr) return;
  const std::size_t books = record.alternateNames.size();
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
    }
  }
}

std::string BookNameIndex::KeyOf(std::u16string_view text) const {
  std::string key;
  const int32_t length = static_cast<int32_t>(text.size());
  const int32_t needed = collator_->getSortKey(text.data(), length, nullptr, 0);
  if (needed <= 0) return key;
  key.resize(static_cast<std::size_t>(needed));
  collator_->getSortKey(text.data(), length, reinterpret_cast<uint8_t*>(key.data()), needed);
  return key;
}

std::string BookNameIndex::PrefixKey(std::size_t length, const std::string& key) {
  return std::to_string(length) + '|' + key;
}

int32_t BookNameIndex::FindBook(std::u16string_view bookText) const {
  // Without a collator nothing compares equal; an empty text would begin
  // every name and read as the first book.
  if (collator_ == nullptr || bookText.empty() || bookText.size() > 0x7FFFFFFF) return 0;
  const std::string key = KeyOf(LowerCasedUnits(bookText));
  if (key.empty()) return 0;
  if (const auto exact = exact_.find(key); exact != exact_.end()) return exact->second;
  if (const auto prefix = prefixes_.find(PrefixKey(bookText.size(), key)); prefix != prefixes_.end())
    return prefix->second;
  return 0;
}

int32_t FindBookInRecord(const refs::BookNameRecord& record, std::u16string_view bookText) {
  const icu::Collator* collator = BookNameCollator();
  const std::vector<refs::BookNameRecord>& records = refs::BookNameRecords();
  if (records.empty() || &record < records.data() || &record >= records.data() + records.size()) {
    return BookNameIndex(record, collator).FindBook(bookText);
  }
  struct Slot {
    std::once_flag built;
    std::unique_ptr<BookNameIndex> index;
  };
  // Made after the collator, so destroyed before it at exit.
  static std::vector<Slot> slots(records.size());
  Slot& slot = slots[static_cast<std::size_t>(&record - records.data())];
  std::call_once(slot.built, [&] { slot.index = std::make_unique<BookNameIndex>(record, collator); });
  return slot.index->FindBook(bookText);
}

}  // namespace DataTypeBibleImpl
