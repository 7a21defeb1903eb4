/*
 * Answers what field references ask of a title out of the phrase indexes in its book index, one
 * per language. A look-up picks the index by language tag, turns the value into a UTF-8 key,
 * searches for it and reads the matching keys back as UTF-16 text. The object stands on a title or
 * on a bare book index; in the second case title_ is null and the flag and count queries allow for
 * that. An io exception while keys are searched or read is caught here and gives an empty answer.
 */
#include "search/fields/title_field_indexes.h"

#include <algorithm>
#include <string>

#include "core/unicode/utf8.h"
#include "files/io/exceptions.h"
#include "indexes/book/bk_index.h"
#include "indexes/maps/entry_maps.h"
#include "indexes/phrase/phrase_index.h"
#include "layout/title/title.h"
#include "text/lstring/lstring.h"

namespace KardoRes {
namespace {

// The value as an index key of the language: its UTF-8 bytes.
CLString KeyOf(std::u16string_view value, std::uint16_t languageId) {
  const std::string bytes = UnicodeRangeToUTF8(value);
  CLString key(bytes.data(), static_cast<int>(bytes.size()));
  key.SetLanguage(languageId);
  return key;
}

unicode::ustring TextOf(const CLString& key) {
  // A Unicode key is measured in UTF-16 units, any other key in bytes that are read as UTF-8.
  if (key.IsUnicode()) {
    return unicode::ustring(static_cast<const char16_t*>(key.GetBuffer()),
                            static_cast<unicode::ustring::size_type>(key.GetLength()));
  }
  return UTF8ToUString(static_cast<const char*>(key.GetBuffer()), static_cast<std::size_t>(key.GetByteLength()));
}

// The key text of header i; empty when it cannot be read.
unicode::ustring KeyText(indexes::CPhraseIndex& index, std::int32_t i) {
  CLString key;
  if (!index.GetKey(i, key)) return {};
  return TextOf(key);
}

}  // namespace

CTitleFieldIndexes::CTitleFieldIndexes(CTitle& title, FieldLanguageList languages)
    : title_(&title), book_(title.GetBkIndex()), languages_(languages) {}

CTitleFieldIndexes::CTitleFieldIndexes(indexes::CBkIndex& book, FieldLanguageList languages)
    : book_(&book), languages_(languages) {}

bool CTitleFieldIndexes::HasFields() const {
  return title_ == nullptr || (title_->GetTitleFlags() & kTitleHasFields) != 0;
}

std::vector<std::uint32_t> CTitleFieldIndexes::FieldEntryCounts() const {
  const int fields = title_ != nullptr ? title_->GetFieldCount() : 0;
  // A negative field count is taken as 0, since cast to size_t it would ask for a huge vector.
  return std::vector<std::uint32_t>(static_cast<std::size_t>(std::max(fields, 0)), 0);
}

indexes::CPhraseIndex* CTitleFieldIndexes::IndexFor(std::uint16_t languageId) const {
  indexes::CBkIndex* book = book_;
  if (book == nullptr || (book->GetFlags() & indexes::CBkIndex::kPhraseIndexes) == 0) return nullptr;
  indexes::CIndexInfo& info = book->GetIndexInfo();
  for (std::int32_t i = 0; i < info.GetCount(); ++i) {
    // Entry i of the index info and phrase index i belong together, so the position of the id
    // picks the index to open.
    if (info.GetItem(i) == languageId) return book->GetOpenedPhraseIndex(i);
  }
  return nullptr;
}

indexes::CPhraseIndex* CTitleFieldIndexes::IndexForTag(const unicode::ustring& tag) const {
  indexes::CBkIndex* book = book_;
  if (book == nullptr || languages_.tagOf == nullptr) return nullptr;
  indexes::CIndexInfo& info = book->GetIndexInfo();
  for (std::int32_t i = 0; i < info.GetCount(); ++i) {
    const char* own = languages_.tagOf(info.GetItem(i));
    // Tags are compared whole and with case, so "en" does not find "en-GB". The opening goes
    // through IndexFor, which also checks the book's phrase index flag.
    if (own != nullptr && UTF8ToUString(own, std::char_traits<char>::length(own)) == tag)
      return IndexFor(info.GetItem(i));
  }
  return nullptr;
}

bool CTitleFieldIndexes::HasFieldIndex(std::uint16_t languageId) const { return IndexFor(languageId) != nullptr; }

void CTitleFieldIndexes::LookUp(const FieldQueryTerm& term, std::uint32_t matchType,
                                std::vector<FoundFieldTerm>& found) {
  indexes::CPhraseIndex* index = IndexForTag(term.language);
  if (index == nullptr || term.text.empty()) return;
  const CLString key = KeyOf(term.text.view(), index->GetLanguageId());
  // Finds are collected apart, so an exception halfway leaves the caller's list as it was.
  std::vector<FoundFieldTerm> answered;
  try {
    // 13 asks for a prefix search; any other value takes the exact one.
    if (matchType == 13) {
      indexes::CWCharToIndexEntryMap letters;
      index->ReadLetterMap(letters);
      std::int32_t first = 0;
      std::int32_t count = 0;
      // The letter map gives the block of headers for the value's first UTF-16 unit, and the
      // prefix search stays within it. A unit without a block means that no key can match.
      if (!letters.Lookup(term.text.view().front(), first, count)) return;
      for (std::int32_t i : index->FindKeysWithPrefix(key, first, count)) answered.push_back({KeyText(*index, i), {}});
    } else {
      indexes::PhraseHeader header;
      if (index->FindKey(key, header)) answered.push_back({KeyText(*index, header.index), {}});
    }
  } catch (const io::Exception&) {
    // A damaged field index holds nothing.
    return;
  }
  for (FoundFieldTerm& entry : answered) {
    // KeyText gives an empty text for a key it cannot read, and such finds are dropped.
    if (!entry.text.empty()) found.push_back(std::move(entry));
  }
}

unicode::ustring CTitleFieldIndexes::FieldKeyText(std::uint32_t fieldId) const {
  indexes::CBkIndex* book = book_;
  // Field ids are header numbers in the index of the first listed language. The count is tested
  // first because GetItem(0) needs an entry.
  indexes::CPhraseIndex* index =
      book != nullptr && book->GetIndexInfo().GetCount() > 0 ? IndexFor(book->GetIndexInfo().GetItem(0)) : nullptr;
  // Header numbers are signed, so a larger id would turn negative in the cast below.
  if (index == nullptr || fieldId > 0x7FFFFFFF) return {};
  try {
    return KeyText(*index, static_cast<std::int32_t>(fieldId));
  } catch (const io::Exception&) {
    return {};
  }
}

unicode::ustring CTitleFieldIndexes::ArticleFieldText(std::uint32_t /*article*/) const { return {}; }

}  // namespace KardoRes
