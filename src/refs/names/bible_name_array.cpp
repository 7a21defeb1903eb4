/*
 * Keeps the name records of a book-name map, which the array owns through raw pointers. Names are
 * normalised once, when added, so look-ups need not repeat it.
 */
#include "refs/names/bible_name_array.h"

#include <memory>

#include "refs/names/book_name_text.h"

namespace refs {

CBibleNameArray::~CBibleNameArray() { RemoveAllNames(); }

void CBibleNameArray::AddName(std::string_view name, std::uint16_t book) {
  auto record = std::make_unique<CBibleName>();
  record->name = std::string(name);
  record->normalised = NormaliseBookName(name);
  record->book = book;
  SetAtGrow(GetSize(), record.get());
  // Given up only after the array holds the pointer, so a throw while growing does not leak the
  // record.
  record.release();
}

void CBibleNameArray::RemoveAllNames() {
  for (int32_t i = 0; i < GetSize(); ++i) delete GetAt(i);
  RemoveAll();
}

void CBibleNameArray::TakeFrom(CBibleNameArray& other) {
  RemoveAllNames();
  SetSize(other.GetSize());
  for (int32_t i = 0; i < other.GetSize(); ++i) SetAt(i, other.GetAt(i));
  other.RemoveAll();  // the records now belong to this array
  language_ = other.language_;
}

}  // namespace refs
