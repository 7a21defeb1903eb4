/*
 * Supplies the small steps that moves by unit are built from: resolving an endpoint to a list
 * position, finding the word there, converting back to linear positions, and reading exact text to
 * count its marks. Most of the range helpers work on the range's current article, which
 * ResolveEndpoint changes, so the order of calls matters. Failures come back as empty values, not
 * as errors.
 */
#include "resource/textrange/text_range_units.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "core/icu/char_category.h"
#include "indexes/article/article_index.h"
#include "layout/article/article.h"
#include "layout/article/para_list.h"
#include "layout/copy/copy_data.h"

namespace KardoRes::range_units {
namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

bool IsMark(std::uint32_t codePoint) { return GetCharCategory(codePoint) == kCategoryNonSpacingMark; }

// Joins a surrogate pair into its code point. For D834 DD67 the high part gives 0x34 << 10 =
// 0xD000 and the low part 0x167, so the sum with 0x10000 is 0x1D167.
std::uint32_t Pair(char16_t high, char16_t low) {
  return 0x10000u + ((static_cast<std::uint32_t>(high) - 0xD800u) << 10) + (static_cast<std::uint32_t>(low) - 0xDC00u);
}

}  // namespace

ListPlace ResolveEndpoint(CKardoResourceTextRange& range, const Endpoint& endpoint) {
  ListPlace place;
  // LoadArticle has to succeed first, because ResolveOffset below works on the article it makes
  // current.
  if (!endpoint.IsSet() || !range.LoadArticle(endpoint.m_nArticle)) return place;
  CParaList* list = nullptr;
  range.ResolveOffset(endpoint.m_nOffset, range.GetCurrentArticle(), 0, place.position, list);
  // Drops a list that may have been set along with a negative position, so callers need to test
  // only the list pointer.
  if (place.position < 0) return ListPlace{};
  place.list = list;
  return place;
}

WordAround FindWordAround(CKardoResourceTextRange& range, const Endpoint& endpoint, bool simple) {
  WordAround word;
  word.place = ResolveEndpoint(range, endpoint);
  if (word.place.list == nullptr) return word;
  if (simple)
    word.place.list->ParseWordBreakSimple(word.place.position, word.start, word.end);
  else
    word.place.list->GetWordAt(word.place.position, word.start, word.end, false);
  // Asked at its very end, a list answers with its last paragraph's first
  // word moved past the end: no word there.
  if (word.start >= word.place.list->m_nLength) word.start = word.end = 0;
  return word;
}

// The list must belong to the article that is current now. Loading another article between
// ResolveEndpoint and this call would convert against the wrong one.
std::int32_t CurrentListLinear(CKardoResourceTextRange& range, const CParaList* list, std::int32_t position) {
  return range.ListPositionToLinear(position, list, range.GetCurrentArticle(), true);
}

std::int32_t ArticleStartOf(const CKardoResourceTextRange& range, std::uint32_t article) {
  indexes::CArticleIndex* index = range.GetArticleIndex();
  if (index == nullptr) return 0;
  return static_cast<std::int32_t>(index->GetCumulativeCount(static_cast<std::int32_t>(article), false));
}

// Differs from ArticleStartOf only in the flag, which makes the count include the article itself.
// If the articles before it hold 10 positions and it holds 20, its start is 10 and its end 30.
std::int32_t ArticleEndOf(const CKardoResourceTextRange& range, std::uint32_t article) {
  indexes::CArticleIndex* index = range.GetArticleIndex();
  if (index == nullptr) return 0;
  return static_cast<std::int32_t>(index->GetCumulativeCount(static_cast<std::int32_t>(article), true));
}

std::u16string ExactText(CKardoResourceTextRange& range, std::int32_t from, std::int32_t to) {
  Endpoint first;
  Endpoint last;
  range.SetPosition(from, first, -1);
  range.SetPosition(to, last, -1);
  // Compared after SetPosition, so a request that shrinks to nothing at the bounds, or runs
  // backwards, ends here before a writer is made.
  if (last.m_nLinear <= first.m_nLinear) return std::u16string();
  CCopyData writer(CD_EXACT | CD_UNICODE, range.GetTitle(), nullptr);
  if (!writer.Begin()) return std::u16string();
  range.CopyRange(writer, first, last);
  writer.End();
  const std::uint8_t* bytes = writer.GetBuffer();
  if (bytes == nullptr) return std::u16string();
  // The byte length is turned into whole units. The loop below then strips all NULs at the end,
  // not just one.
  std::u16string units(static_cast<std::size_t>(writer.GetLength() / sizeof(char16_t)), u'\0');
  std::memcpy(units.data(), bytes, units.size() * sizeof(char16_t));
  while (!units.empty() && units.back() == u'\0') units.pop_back();
  return units;
}

// Stops at the first unit that is no mark: U+0301, U+0308, "a" gives 2. A surrogate without its
// partner is tested alone and ends the run.
std::int32_t LeadingMarks(std::u16string_view text) {
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    const char16_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < size && IsLowSurrogate(text[i + 1])) {
      if (!IsMark(Pair(unit, text[i + 1]))) break;
      i += 2;
      continue;
    }
    if (!IsMark(unit)) break;
    ++i;
  }
  return static_cast<std::int32_t>(i);
}

// Counts backwards from `end`, which is cut to the text's size. For "a", U+0301, "b" and end 2 the
// result is 1; with end 3 it is 0, as "b" stops the walk.
std::int32_t MarksBefore(std::u16string_view text, std::size_t end) {
  std::size_t i = std::min(end, text.size());
  while (i > 0) {
    const char16_t unit = text[i - 1];
    if (IsLowSurrogate(unit) && i >= 2 && IsHighSurrogate(text[i - 2])) {
      if (!IsMark(Pair(text[i - 2], unit))) break;
      i -= 2;
      continue;
    }
    if (!IsMark(unit)) break;
    --i;
  }
  return static_cast<std::int32_t>(std::min(end, text.size()) - i);
}

std::optional<SchemeEntry> FindSchemeRecord(CReferenceNavigator& navigation, const unicode::ustring& name) {
  std::string upper;
  upper.reserve(name.size());
  for (char16_t unit : name) {
    // Scheme texts are ASCII; any other unit matches none.
    if (unit > 0x7F) return std::nullopt;
    upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(unit))));
  }
  // Declared outside the branch because `schemes` may point at it until the search is over. It is
  // filled only when the navigation's own list is empty.
  SchemeList listed;
  const SchemeList* schemes = &navigation.GetSchemeList();
  if (schemes->empty()) {
    navigation.ListReferenceSchemes(listed);
    schemes = &listed;
  }
  for (const SchemeEntry& entry : *schemes) {
    // Returns a copy of the entry, so the result stays valid after the local list is gone.
    if (entry.reference.GetSchemeText() == upper) return entry;
  }
  return std::nullopt;
}

// Level 5 in a scheme of 3 fields gives 3, level 2 gives 2, and level 0 gives -1.
std::int32_t ReferenceLevel(std::int32_t unitLevel, std::int32_t fieldCount) {
  if (unitLevel <= 0) return -1;
  return std::min(unitLevel, fieldCount);
}

}  // namespace KardoRes::range_units
