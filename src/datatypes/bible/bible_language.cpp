/*
 * Picks the book-name record for a language list and derives from its separators the character
 * sets used in reading input. The records stay in the table that BookNameRecords() returns;
 * callers get references into it. Only the first unit of each separator counts in the sets.
 */
#include "datatypes/bible/bible_language.h"

#include "core/unicode/wide_text.h"
#include "text/language/language_match.h"

namespace DataTypeBibleImpl {
namespace {

std::u16string_view FirstUnit(const unicode::ustring& text) { return text.view().substr(0, 1); }

// Takes out the first occurrence of `what`, when there is one.
void RemoveFirst(std::u16string& text, std::u16string_view what) {
  if (what.empty()) return;
  const std::size_t at = text.find(what);
  if (at != std::u16string::npos) text.erase(at, what.size());
}

// Needs a non-empty separator: an empty one would give a lone backslash, so the callers test for
// that first.
std::u16string Escaped(std::u16string_view separator) { return u"\\" + std::u16string(separator); }

}  // namespace

const refs::BookNameRecord& ChooseBookNameRecord(const char16_t* languageList) {
  const std::vector<refs::BookNameRecord>& records = refs::BookNameRecords();
  const auto chosen = BestLanguageMatchForList(
      WideStrView(languageList), records.begin(), records.end(),
      [](const refs::BookNameRecord& record) -> const unicode::ustring& { return record.languageTag; });
  return chosen == records.end() ? records.front() : *chosen;
}

const refs::BookNameRecord& RememberedBookNameRecord::For(const char16_t* languageList) {
  const std::u16string_view list = WideStrView(languageList);
  const std::lock_guard<std::mutex> lock(mutex_);
  // A null record_ marks the first call; without that test an empty list would match the initially
  // empty languageList_ and no record would be chosen.
  if (record_ == nullptr || list != languageList_) {
    record_ = &ChooseBookNameRecord(languageList);
    languageList_ = list;
  }
  return *record_;
}

// Only the first two units of the tag are compared, so "zh-TW" counts as "zh".
bool UsesNativeNumerals(const refs::BookNameRecord& record) {
  const std::u16string_view tag = record.languageTag.view().substr(0, 2);
  return tag == u"zh" || tag == u"ko" || tag == u"ja" || tag == u"th";
}

BibleSeparatorSets SeparatorSetsFor(const refs::BookNameRecord& record) {
  const std::u16string_view bookChapter = FirstUnit(record.bookChapterSeparator);
  const std::u16string_view chapterVerse = FirstUnit(record.chapterVerseSeparator);
  const std::u16string_view list = FirstUnit(record.listSeparator);
  BibleSeparatorSets sets;

  sets.chapterVerseClass = u"\\:\\;\\,\\.\\ \\|";
  if (!list.empty()) RemoveFirst(sets.chapterVerseClass, Escaped(list));
  if (!chapterVerse.empty() && sets.chapterVerseClass.find(chapterVerse) == std::u16string::npos)
    sets.chapterVerseClass += Escaped(chapterVerse);

  // Removal comes before the addition, so the record's own list separator remains even when it
  // equals one of the other two.
  sets.listSeparators = u",;";
  RemoveFirst(sets.listSeparators, chapterVerse);
  RemoveFirst(sets.listSeparators, bookChapter);
  if (!list.empty() && sets.listSeparators.find(list) == std::u16string::npos) sets.listSeparators += list;

  sets.trailingSeparatorClass = u"\\,\\;";
  if (!chapterVerse.empty()) RemoveFirst(sets.trailingSeparatorClass, Escaped(chapterVerse));
  if (!bookChapter.empty()) RemoveFirst(sets.trailingSeparatorClass, Escaped(bookChapter));
  if (!list.empty() && sets.trailingSeparatorClass.find(list) == std::u16string::npos)
    sets.trailingSeparatorClass += Escaped(list);
  return sets;
}

std::u16string ClassMembers(std::u16string_view bracketClass) {
  std::u16string members;
  for (std::size_t i = 0; i < bracketClass.size(); ++i) {
    // A backslash at the very end escapes nothing and is taken as a member itself.
    if (bracketClass[i] == u'\\' && i + 1 < bracketClass.size()) ++i;
    if (members.find(bracketClass[i]) == std::u16string::npos) members += bracketClass[i];
  }
  return members;
}

}  // namespace DataTypeBibleImpl
