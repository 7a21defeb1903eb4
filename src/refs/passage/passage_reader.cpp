// Reading a passage: items separated by ",", "-" and ";", each read with the
// display-text steps, the first as a reference, the others as range ends or
// list items relative to the item before them.
#include <algorithm>
#include <string>

#include "refs/maps/ref_map.h"
#include "refs/names/bible_name_map.h"
#include "refs/passage/passage.h"

namespace refs {
namespace {

bool isItemSeparator(char c) { return c == ',' || c == '-' || c == ';'; }

bool hasChapters(const CRefMap& map, int book) { return map.HasBook(book) && map.Book(book).GetChapterCount() > 0; }

// The book an item names: 0 when it names none, -1 when the name is unknown
// or the map has no chapters of that book.
int namedBook(const SplitReference& item, const CRefMap& map, const CBibleNameMap& names) {
  if (item.bookText.empty()) return 0;
  const int book = names.FindBook(item.bookText);
  return book > 0 && hasChapters(map, book) ? book : -1;
}

// std::clamp needs first <= last, so the book must have chapters; namedBook refuses a named book
// that has none.
int clampChapter(const CRefMap& map, int book, int chapter, bool& clamped) {
  const int first = map.GetFirstChapter(book);
  const int last = map.GetLastChapter(book);
  clamped = chapter < first || chapter > last;
  return std::clamp(chapter, first, last);
}

int clampVerse(const CRefMap& map, int book, int chapter, int verse, bool& clamped) {
  const int first = map.GetFirstVerse(book, chapter);
  const int last = map.GetLastVerse(book, chapter);
  clamped = verse < first || verse > last;
  return std::clamp(verse, first, last);
}

// Chapter and verse both read from the item, clamped: code 3 for a clamped
// verse (also after a clamped chapter), else 2 for a clamped chapter.
int32_t readChapterAndVerse(const CRefMap& map, int book, int chapter, int verse, PassagePosition& out) {
  bool chapterClamped = false, verseClamped = false;
  out.book = book;
  out.chapter = clampChapter(map, book, chapter, chapterClamped);
  // The verse is checked against the clamped chapter, since the chapter asked for may not exist in
  // the map and would have no verse bounds.
  out.verse = clampVerse(map, book, out.chapter, verse, verseClamped);
  return verseClamped ? kReadVerseClamped : chapterClamped ? kReadChapterClamped : kReadExact;
}

// The last verse of the whole book (granularity 1) or chapter (granularity 2).
PassagePosition endOf(const CRefMap& map, PassagePosition position, int granularity) {
  // The chapter must be settled first, because the last verse is looked up in it.
  if (granularity == kGrainBook) position.chapter = map.GetLastChapter(position.book);
  position.verse = map.GetLastVerse(position.book, position.chapter);
  return position;
}

// Stops at the map's first book without testing it, so the result has chapters only if some book
// of the map does.
int lastBookWithChapters(const CRefMap& map) {
  int book = map.GetLastBook();
  while (book > map.GetFirstBook() && !hasChapters(map, book)) --book;
  return book;
}

int firstBookWithChapters(const CRefMap& map) {
  int book = map.GetFirstBook();
  while (book < map.GetLastBook() && !hasChapters(map, book)) ++book;
  return book;
}

SplitReference splitItem(std::string_view item) { return SplitReferenceText(ConvertRomanPrefix(item)); }

struct Item {
  std::string_view text;
  char separator = 0;  // the separator after the item
};

// Text that is not empty gives one item more than it has separators: "John 3:16,18" gives "John
// 3:16" with "," and "18" with 0. A separator at the end therefore adds an empty last item. The
// items are views, so the text must outlive them.
std::vector<Item> splitItems(std::string_view text) {
  std::vector<Item> items;
  if (text.empty()) return items;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isItemSeparator(text[i])) continue;
    items.push_back({text.substr(start, i - start), text[i]});
    start = i + 1;
  }
  items.push_back({text.substr(start), 0});
  return items;
}

// The map's clamp code is dropped here; Parse reports the codes it got when the item was read.
CPsgElem elementAt(const CRefMap& map, const PassagePosition& position, char separator) {
  CPsgElem element;
  element.SetFromBookChapterVerse(position.book, position.chapter, position.verse, separator, map);
  return element;
}

}  // namespace

// Fills in what the item leaves out from the previous position. A lone number is a verse after a
// verse, and otherwise a chapter that is included up to its last verse. With no number the range
// runs to the end of the chapter after a verse, and to the end of the book otherwise.
int32_t ParseRangeEnd(const PassagePosition& previous, int granularity, SplitReference item, PassagePosition& end,
                      int& endGranularity, const CRefMap& map, const CBibleNameMap& names) {
  if (granularity != kGrainVerse && granularity != kGrainChapter && granularity != kGrainBook) return kReadNothing;
  const int named = namedBook(item, map, names);
  if (named < 0) return kReadNoBook;
  int book = named > 0 ? named : previous.book;
  // An open end after a whole book, as in "Exodus-", runs to the end of the map.
  if (granularity == kGrainBook && named == 0 && item.first < 0) book = lastBookWithChapters(map);
  ApplySingleChapterRule(book, map, item);  // its code is not reported here
  // Looked at only after the single-chapter rule: with its code ignored, that call matters only
  // through what it does to the item.
  const bool hasFirst = item.first >= 0;
  const bool hasSecond = item.second >= 0;
  bool clamped = false;
  end.book = book;

  if (hasFirst && hasSecond) {
    endGranularity = kGrainVerse;
    return readChapterAndVerse(map, book, item.first, item.second, end);
  }
  if (granularity == kGrainVerse) {
    end.chapter = clampChapter(map, book, previous.chapter, clamped);
    if (!hasFirst) {
      end.verse = map.GetLastVerse(book, end.chapter);
      // With book granularity, a following list item that names no book is refused by
      // ParseListItem.
      endGranularity = kGrainBook;
      return kReadExact;
    }
    end.verse = clampVerse(map, book, end.chapter, item.first, clamped);
    endGranularity = kGrainVerse;
    return clamped ? kReadVerseClamped : kReadExact;
  }
  if (!hasFirst) {
    end = endOf(map, {book, 0, 0}, kGrainBook);
    endGranularity = named > 0 ? kGrainBook : granularity;
    return kReadExact;
  }
  end.chapter = clampChapter(map, book, item.first, clamped);
  end.verse = map.GetLastVerse(book, end.chapter);
  endGranularity = kGrainChapter;
  return clamped ? kReadChapterClamped : kReadExact;
}

// Decides whether the item is a verse, a chapter or a book. Two numbers are chapter and verse; a
// lone number is a verse only after a verse and without a book name. For a whole chapter or book
// it gives just the first verse and sets wholeRange, and Parse adds the end.
int32_t ParseListItem(const PassagePosition& previous, int granularity, SplitReference item, PassagePosition& position,
                      int& itemGranularity, bool& wholeRange, const CRefMap& map, const CBibleNameMap& names) {
  // Cleared first, so every early return leaves a position that is not set, which is how Parse
  // knows to stop.
  position = {};
  wholeRange = false;
  if (granularity != kGrainVerse && granularity != kGrainChapter && granularity != kGrainBook) return kReadNothing;
  const int named = namedBook(item, map, names);
  // After a whole book a bare number has no chapter or verse to relate to, so the item must name
  // its book.
  if (named < 0 || (granularity == kGrainBook && named == 0)) return kReadNoBook;
  const int book = named > 0 ? named : previous.book;
  const int32_t ruleCode = granularity == kGrainVerse ? ApplySingleChapterRule(book, map, item) : kReadExact;
  const bool hasFirst = item.first >= 0;
  const bool hasSecond = item.second >= 0;

  if (!hasFirst) {
    if (granularity != kGrainBook) return kReadChapterClamped;  // a bare book name in a list of verses
    position = {book, map.GetFirstChapter(book), 0};
    position.verse = map.GetFirstVerse(book, position.chapter);
    itemGranularity = kGrainBook;
    wholeRange = true;
    return ruleCode;
  }
  int32_t code = kReadExact;
  if (hasSecond) {
    code = readChapterAndVerse(map, book, item.first, item.second, position);
    itemGranularity = kGrainVerse;
  } else if (granularity == kGrainVerse && named == 0) {
    // In "John 3:16, 18" the 18 becomes verse 18 of chapter 3.
    code = readChapterAndVerse(map, book, previous.chapter, item.first, position);
    itemGranularity = kGrainVerse;
  } else {
    bool clamped = false;
    position.book = book;
    // In "John 3:16; Acts 2" the 2 is a chapter, because a book is named; in "John 3, 5" the 5 is
    // one because a chapter came before.
    position.chapter = clampChapter(map, book, item.first, clamped);
    position.verse = map.GetFirstVerse(book, position.chapter);
    code = clamped ? kReadChapterClamped : kReadExact;
    itemGranularity = kGrainChapter;
    wholeRange = true;
  }
  return ruleCode != kReadExact ? ruleCode : code;
}

// Splits the text, resolves the first item on its own and reads each later one relative to the
// item before it, as a range end after "-" and as a list item otherwise. Elements gather in a
// local list that replaces the passage's own at the end, so a return before that leaves the
// passage empty. The loop keeps neighbouring list items in order where it can; Normalise then does
// the full sorting and merging.
int32_t CPassage::Parse(std::string_view text, int maximum, const CRefMap* map, const CBibleNameMap& names) {
  elements_.clear();
  text = TakeMapPrefix(text, map);
  // Tested only after the prefix is taken, since a leading "[name]" may choose the map.
  if (map == nullptr) return kRefFailed;
  const std::vector<Item> items = splitItems(text);
  if (items.empty()) return kReadExact;
  const int most = maximum <= 0 ? kMostElements : maximum;

  std::vector<CPsgElem> out;
  int written = 0;
  const auto put = [&](const CPsgElem& element) {
    out.resize(static_cast<std::size_t>(written) + 1);
    out[static_cast<std::size_t>(written++)] = element;
  };
  int32_t result = kReadExact;
  const auto note = [&](int32_t code) {
    if (result == kReadExact) result = code;
  };

  // The first item.
  PassagePosition position;
  int granularity = kGrainNone;
  const SplitReference first = splitItem(items[0].text);
  const bool blank = items[0].text.find_first_not_of(' ') == std::string_view::npos;
  // Needs room for two elements, the start of the map and the end of the range, hence not with a
  // maximum of 1.
  if (blank && items[0].separator == '-' && most != 1) {
    // "-Exodus": from the beginning of the map.
    position.book = firstBookWithChapters(*map);
    position.chapter = map->GetFirstChapter(position.book);
    position.verse = map->GetFirstVerse(position.book, position.chapter);
    granularity = kGrainBook;
  } else {
    const int32_t code =
        ResolveFirstReference(first, *map, names, position.book, position.chapter, position.verse, granularity);
    if (code == kReadNoBook || code == kReadNothing) return code;
    note(code);
  }
  // A whole book or chapter is written as a range from its first to its last verse. The first put
  // needs no check, as most is at least 1.
  if (granularity == kGrainBook || granularity == kGrainChapter) {
    put(elementAt(*map, position, '-'));
    position = endOf(*map, position, granularity);
  }
  if (written < most) put(elementAt(*map, position, items[0].separator));

  for (std::size_t i = 1; i < items.size() && written < most; ++i) {
    const SplitReference item = splitItem(items[i].text);
    PassagePosition next;
    int nextGranularity = granularity;
    if (items[i - 1].separator == '-') {
      const int32_t code = ParseRangeEnd(position, granularity, item, next, nextGranularity, *map, names);
      note(code);
      if (code == kReadNoBook || code == kReadNothing) break;
    } else {
      bool wholeRange = false;
      const int32_t code = ParseListItem(position, granularity, item, next, nextGranularity, wholeRange, *map, names);
      note(code);
      // A clamped item still has a position and is kept; only an item without one ends the
      // reading.
      if (!next.IsSet()) break;
      if (wholeRange && written < most) {
        put(elementAt(*map, next, '-'));
        next = endOf(*map, next, nextGranularity);
      }
    }

    const CPsgElem current = elementAt(*map, next, items[i].separator);
    // Points into out, and put may reallocate that vector, so the pointer must not be used after a
    // put.
    CPsgElem* before = written >= 1 ? &out[static_cast<std::size_t>(written) - 1] : nullptr;
    // "Genesis-Exodus" first writes the start and the end of Genesis, both with "-". The end of
    // Exodus then replaces the second element, which leaves a single range over both books.
    if (written >= 2 && out[static_cast<std::size_t>(written) - 2].StartsRange() && before->StartsRange()) {
      // A range followed by a further "-": its end moves on.
      if (current.GetNumber() > before->GetNumber()) {
        *before = current;
      } else {
        // The end never moves back; it only takes the new separator, so that a list can go on
        // after the range.
        before->SetSeparator(current.GetSeparator());
      }
    } else if (current.IsListItem() && before != nullptr && before->IsListItem() &&
               !(written >= 2 && out[static_cast<std::size_t>(written) - 2].StartsRange())) {
      // Two list items in a row are kept in order. The end of a range never
      // swaps places: the range would then end at the new item instead.
      if (current.GetNumber() < before->GetNumber()) {
        // Copied before it is overwritten. After "John 3:18," the item "16," takes the place of
        // 18, and 18 is put behind it. An item equal to the one before matches neither branch and
        // is dropped.
        const CPsgElem larger = *before;
        *before = current;
        if (written < most) put(larger);
      } else if (current.GetNumber() > before->GetNumber() && written < most) {
        put(current);
      }
    } else if (written < most) {
      put(current);
    }
    // The next item is relative to this one as it was read, even if its element was swapped or
    // dropped.
    position = next;
    granularity = nextGranularity;
  }

  elements_ = std::move(out);
  // Clears the last separator, which may be a "-" when the maximum cut a range or the reading
  // stopped early.
  SetCount(written);
  Normalise();
  return result;
}

}  // namespace refs
