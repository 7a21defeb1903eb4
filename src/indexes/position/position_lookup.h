// A jump into a resource of the older format arrives as text: a position
// string, the name of a context, or "*CONTENTS*" for the table of contents.
#pragma once

#include <cstddef>
#include <cstdint>

namespace indexes {
class ITitleBook;
}

namespace HvrUtil {

// Units of the tail buffer, its terminator included.
inline constexpr std::size_t kPositionTailUnits = 127;
// The contents position's article.
inline constexpr std::uint32_t kContentsArticle = 0xFFFFFFFF;

// The position the text names, through the title's book index: a position
// string (its offset clamped to the article's length; false for an article
// past the count), "*CONTENTS*" in any case (article 0xFFFFFFFF), or a
// context name (offset 0, length the article's). A name's part after its
// first ":" of at most 126 units is cut off and copied to `tail` (room for
// kPositionTailUnits units) when one is given. False for a null or empty
// text (outputs untouched), a text with "@" that is no position string, and
// a name the book does not have. Errors of the index file pass by exception.
bool GetPositionFromString(indexes::ITitleBook* title, const char16_t* text, std::uint32_t& article,
                           std::uint32_t& offset, std::uint32_t& length, char16_t* tail = nullptr);

}  // namespace HvrUtil
