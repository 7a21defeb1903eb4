/*
 * Turns a book, chapter and verse into display text and reads such text back. Reading runs in
 * fixed steps: a bracketed map name is taken off, spaces are collapsed, a roman numeral becomes a
 * digit, the text is split into a book part and up to two numbers, and these are clamped into the
 * map. Book, chapter and verse reach the caller only once a book has been found.
 */
#include "refs/display/reference_display.h"

#include <algorithm>
#include <array>

#include "refs/maps/map_name.h"
#include "refs/maps/ref_maps.h"
#include "refs/names/bible_name_map.h"
#include "refs/names/book_name_text.h"
#include "refs/system/bible_reference_data.h"

namespace refs {
namespace {

// How much of a typed text is looked at, in characters: a longer text holds
// no reference the maps can name. Counted in characters, not bytes, so that
// a name in a non-Latin script keeps its numbers.
constexpr std::size_t kReadLength = 80;
constexpr std::size_t kSplitLength = 40;
// Numbers are read up to this value; anything larger clamps the same way.
constexpr int kLargestNumber = 1'000'000'000;

// The text up to its first `characters` UTF-8 characters.
std::string_view leadingCharacters(std::string_view text, std::size_t characters) {
  std::size_t at = 0;
  for (std::size_t count = 0; at < text.size(); ++at) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so only other bytes count as a character.
    // The cut falls just before the first character too many, never inside one.
    const bool startsCharacter = (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
    if (startsCharacter && count++ == characters) break;
  }
  return text.substr(0, at);
}

bool isSeparator(char c) { return c == ',' || c == '-' || c == ';'; }

std::string_view skipLeadingSpaces(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// Clamping after each digit keeps value * 10 far inside long long, so a digit run of any length
// cannot overflow and is still passed over whole.
int readDigits(std::string_view text, std::size_t& at) {
  long long value = 0;
  for (; at < text.size() && IsAsciiDigit(text[at]); ++at)
    value = std::min<long long>(value * 10 + (text[at] - '0'), kLargestNumber);
  return static_cast<int>(value);
}

// Moves to the next digit; false when there is none or a separator comes first.
bool skipToDigit(std::string_view text, std::size_t& at) {
  for (; at < text.size() && !IsAsciiDigit(text[at]); ++at) {
    if (isSeparator(text[at])) return false;
  }
  return at < text.size();
}

// `clamped` is overwritten by each call, so test it before clamping the next value. std::clamp
// needs low <= high.
int clampInto(int value, int low, int high, bool& clamped) {
  clamped = value < low || value > high;
  return std::clamp(value, low, high);
}

}  // namespace

bool FormatReferenceDisplay(int book, int chapter, int verse, std::string& out, int flags, const CRefMap& map,
                            const CBibleNameMap& names) {
  out.clear();
  if (book <= 0 || chapter <= 0 || verse <= 0) return false;
  const std::string* name = names.GetBookName(book, flags & ~kShowMapName);
  if (name == nullptr) return false;
  if ((flags & kShowMapName) != 0 && !IsDefaultMapName(map.GetName())) out.append("[").append(map.GetName()).append("]");
  out.append(*name).append(" ");
  // The chapter is left out only under the test that ApplySingleChapterRule also makes, so a lone
  // "5" reads back as 1:5. A single chapter with another number is written out.
  if (!(map.IsSingleChapterBook(book) && map.GetFirstChapter(book) == 1))
    out.append(std::to_string(chapter)).append(":");
  out.append(std::to_string(verse));
  return true;
}

int32_t ParseReferenceDisplay(std::string_view text, int& book, int& chapter, int& verse, int* granularity,
                              const CRefMap*& map, const CBibleNameMap& names) {
  if (granularity != nullptr) *granularity = kGrainNone;
  // The prefix can replace the caller's map, even with null, so the null test has to come after
  // it.
  text = TakeMapPrefix(text, map);
  if (map == nullptr) return kRefFailed;

  const std::string trimmed = TrimAndCollapseSpaces(leadingCharacters(text, kReadLength));
  if (trimmed.empty()) return kReadNothing;
  // The numeral is matched at the very start of the text, which is why leading spaces must be gone
  // by now.
  const SplitReference split = SplitReferenceText(ConvertRomanPrefix(trimmed));
  int b = kNoPart, c = kNoPart, v = kNoPart, grain = kGrainNone;
  const int32_t code = ResolveFirstReference(split, *map, names, b, c, v, grain);
  if (granularity != nullptr) *granularity = grain;
  if (code == kReadNoBook) return code;
  book = b;
  chapter = c;
  verse = v;
  return code;
}

std::string_view TakeMapPrefix(std::string_view text, const CRefMap*& map) {
  text = skipLeadingSpaces(text);
  if (text.empty() || text.front() != '[') return text;
  const std::size_t close = text.find(']');
  // Without a closing bracket the text goes on whole, "[" included, and the map stays as it was.
  if (close == std::string_view::npos) return text;
  map = TheRefMaps().FindMap(text.substr(1, close - 1));
  return text.substr(close + 1);
}

std::string TrimAndCollapseSpaces(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    // At most one space can be left at the end, so a single pop_back after the loop is enough.
    if (c == ' ' && (result.empty() || result.back() == ' ')) continue;
    result.push_back(c);
  }
  if (!result.empty() && result.back() == ' ') result.pop_back();
  return result;
}

std::string ConvertRomanPrefix(std::string_view text) {
  // In this order: "IIII " is only reached once "I ", "II ", "III " failed.
  static constexpr std::array<std::pair<std::string_view, char>, 6> kPrefixes{
      {{"I ", '1'}, {"II ", '2'}, {"III ", '3'}, {"IV ", '4'}, {"IIII ", '4'}, {"V ", '5'}}};
  for (const auto& [roman, digit] : kPrefixes) {
    // Each pattern ends in a space, so the "I" of "Isaiah" is not taken for a numeral, while "II
    // Kings" becomes "2 Kings".
    if (StartsWithIgnoringAsciiCase(text, roman)) {
      std::string result(1, digit);
      result.append(text.substr(roman.size() - 1));  // keeps the space
      return result;
    }
  }
  return std::string(text);
}

SplitReference SplitReferenceText(std::string_view text) {
  SplitReference split;
  const std::string s = NormaliseBookName(skipLeadingSpaces(leadingCharacters(text, kSplitLength)));
  // `end` is where the book text stops and the search for numbers starts. It stays 0, giving no
  // book text, when a leading digit is not followed directly by a name letter.
  std::size_t end = 0;
  // "1John" and "1st John": a leading digit followed by a letter starts a book name.
  const bool numberedBook = s.size() > 1 && IsAsciiDigit(s[0]) && IsNameLetter(s[1]);
  if (s.empty() || !IsAsciiDigit(s[0]) || numberedBook) {
    end = numberedBook ? 1 : 0;
    // The name stops at a digit or at a space just before one. Starting at 1 keeps the book's own
    // digit from ending it: "1John 3:16" stops at index 5.
    while (end < s.size() && !IsAsciiDigit(s[end]) && !(s[end] == ' ' && end + 1 < s.size() && IsAsciiDigit(s[end + 1])))
      ++end;
  }

  std::string_view bookText = std::string_view(s).substr(0, end);
  const std::size_t first = bookText.find_first_not_of(' ');
  bookText = first == std::string_view::npos ? std::string_view() : bookText.substr(first);
  while (!bookText.empty() && bookText.back() == ' ') bookText.remove_suffix(1);
  // Drops trailing characters that are neither letters nor digits, but keeps the last one left, so
  // the book text cannot become empty here.
  while (bookText.size() > 1 && !IsNameLetter(bookText.back()) && !IsAsciiDigit(bookText.back()))
    bookText.remove_suffix(1);
  split.bookText = std::string(bookText);

  std::size_t at = end;
  // With no digit, or a separator ahead of it, both numbers stay -1.
  if (!skipToDigit(s, at)) return split;
  split.first = readDigits(s, at);
  // In "3:16" the colon is passed over and second becomes 16; in "3-4" the hyphen ends the search
  // and second stays -1.
  if (skipToDigit(s, at)) split.second = readDigits(s, at);
  return split;
}

int32_t ApplySingleChapterRule(int book, const CRefMap& map, SplitReference& split) {
  if (split.first < 0 || !map.IsSingleChapterBook(book) || map.GetFirstChapter(book) != 1) return kReadExact;
  // A lone 5 arrives as first 5, second -1 and leaves as first 1, second 5.
  if (split.second < 0) {
    split.second = split.first;
    split.first = 1;
    return kReadExact;
  }
  // Chapter 0 or 1 passes as exact, while 3:16 becomes 1:16 and is reported as clamped.
  const int32_t code = split.first == 0 || split.first == 1 ? kReadExact : kReadChapterClamped;
  split.first = 1;
  return code;
}

int32_t ResolveFirstReference(const SplitReference& split, const CRefMap& map, const CBibleNameMap& names, int& book,
                              int& chapter, int& verse, int& granularity) {
  granularity = kGrainNone;
  if (split.bookText.empty()) return kReadNoBook;
  const int found = names.FindBook(split.bookText);
  if (found <= 0) return kReadNoBook;
  // A book this edition lacks has no chapter or verse to read into.
  if (!map.HasBook(found) || map.Book(found).GetChapterCount() == 0) return kReadNoBook;

  granularity = kGrainBook;
  SplitReference numbers = split;
  const int32_t ruleCode = ApplySingleChapterRule(found, map, numbers);
  book = found;
  // A book name alone reads as the book's first verse, with the granularity left at kGrainBook.
  if (numbers.first < 0) {
    chapter = map.GetFirstChapter(book);
    verse = map.GetFirstVerse(book, chapter);
    return ruleCode;
  }

  bool clamped = false;
  int32_t clampCode = kReadExact;
  chapter = clampInto(numbers.first, map.GetFirstChapter(book), map.GetLastChapter(book), clamped);
  if (clamped) clampCode = kReadChapterClamped;
  if (numbers.second < 0) {
    verse = map.GetFirstVerse(book, chapter);
    granularity = kGrainChapter;
  } else {
    // The verse limits are those of the chapter as already clamped, so the chapter must be settled
    // first. A clamped verse replaces the code of a clamped chapter.
    verse = clampInto(numbers.second, map.GetFirstVerse(book, chapter), map.GetLastVerse(book, chapter), clamped);
    if (clamped) clampCode = kReadVerseClamped;
    granularity = kGrainVerse;
  }
  // The single-chapter rule's code wins: in a one-chapter book of 25 verses, 3:99 reads as 1:25
  // and answers kReadChapterClamped, not kReadVerseClamped.
  return ruleCode != kReadExact ? ruleCode : clampCode;
}

}  // namespace refs
