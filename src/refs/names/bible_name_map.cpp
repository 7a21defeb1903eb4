/*
 * Finds a book's stored names by its number, and a book by typed text. Text is normalised and then
 * tried against the names in ever looser ways, where list order settles ties and 0 means no book.
 */
#include "refs/names/bible_name_map.h"

#include <algorithm>

#include "refs/names/book_name_text.h"

namespace refs {

bool CBibleNameMap::FindBookForms(int book, std::array<std::uint16_t, kBookNameForms>& forms) const {
  // The binary search relies on entries_ being sorted by ascending book.
  const auto entry = std::lower_bound(entries_.begin(), entries_.end(), book,
                                      [](const BookEntry& e, int wanted) { return e.book < wanted; });
  if (entry == entries_.end() || entry->book != book) return false;
  forms = entry->forms;
  return true;
}

const std::string* CBibleNameMap::GetBookName(int book, int form) const {
  std::array<std::uint16_t, kBookNameForms> forms{};
  if (form < 0 || form >= kBookNameForms || !FindBookForms(book, forms)) return nullptr;
  // The reader refuses a map whose indexes lie outside its names list.
  return &names_.NameAt(forms[static_cast<std::size_t>(form)]).name;
}

int CBibleNameMap::FindBookExact(std::string_view text) const {
  const std::string wanted = NormaliseBookName(text);
  for (int32_t i = 0; i < names_.GetSize(); ++i) {
    const CBibleName& name = names_.NameAt(i);
    if (EqualIgnoringAsciiCase(name.normalised, wanted)) return name.book;
  }
  return 0;
}

int CBibleNameMap::FindBook(std::string_view text) const {
  const std::string wanted = NormaliseBookName(text);
  if (wanted.empty()) return 0;  // would abbreviate every name
  if (const int book = FindBookExact(wanted); book > 0) return book;
  // The text may be a shortened name; the first in the list wins.
  for (int32_t i = 0; i < names_.GetSize(); ++i) {
    const CBibleName& name = names_.NameAt(i);
    if (StartsWithIgnoringAsciiCase(name.normalised, wanted)) return name.book;
  }
  for (int32_t i = 0; i < names_.GetSize(); ++i) {
    const CBibleName& name = names_.NameAt(i);
    // Last, the text may run on past a name: "genesis" finds the name "gen". An empty name is
    // skipped because it would begin every text.
    if (!name.normalised.empty() && StartsWithIgnoringAsciiCase(wanted, name.normalised)) return name.book;
  }
  return 0;
}

}  // namespace refs
