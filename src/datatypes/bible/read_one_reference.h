// Reading one piece of Bible reference input (a book with chapter and verse,
// a book with a chapter, a book alone, or a bare number continuing the
// reference before) into reference text: "John 3:16" with the prefix "bible"
// gives "bible.64.3.16". The piece holds no range separator; callers split
// there first and pass one context to every piece of one attempt, so that
// "18" after "John 3:16" reads as bible.64.3.18.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/datatypes/data_type_reference.h"
#include "refs/records/book_name_records.h"

namespace DataTypeBibleImpl {

// What one piece leaves for the next; all empty at the start of an attempt.
struct ReferenceParseContext {
  std::u16string bookName;  // the last book text read
  int32_t bookNumber = 0;   // the last book number, 0 for none
  std::u16string chapter;   // the last chapter read together with a verse
};

struct ReadReference {
  // The reference text, or the trimmed piece when no book was found.
  std::u16string text;
  // 100 when a book was found or carried over, else 0.
  int32_t score = 0;
  // The reference the text writes; nullopt when it is the trimmed piece.
  std::optional<DataTypeReference> reference;
};

// `prefix` is the data-type name that starts the reference text ("bible",
// "bible+KJV"); book names and separators come from `record`. Chapter and
// verse keep their digits as typed; a chapter or verse of more digits than a
// reference value holds is read like a book that is not found. A piece without a book and nothing
// carried over gives the prefix alone with score 100 and an empty
// `bookName`, which callers reject.
ReadReference ReadOneReference(std::u16string_view prefix, const refs::BookNameRecord& record,
                               std::u16string_view piece, ReferenceParseContext& context);

}  // namespace DataTypeBibleImpl
