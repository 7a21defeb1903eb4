// Reading a ".VMP" reference map: a chunk file of form "VMAP" whose "data"
// chunk holds, little-endian:
//
//   size | meaning
//   -----+------------------------------------------------------------------
//    2+n | map name: length n, then n bytes
//      2 | first book (signed)
//      2 | book count (signed), then each book:
//     10 |   flag (not used), first and last reference number, first
//        |   chapter (signed), chapter count (signed), then each chapter:
//     10 |     kind (0 contiguous, 1 ascending, 2 any order), first and last
//        |     reference number, first verse (signed), verse count (signed)
//    2*v |     unless contiguous: the reference number of each verse
//
// An optional "fver" chunk holds four 16-bit version numbers, not used. Every
// count and range is checked before it is used, so a damaged file is refused
// whole and never half-loaded.
#include <algorithm>
#include <string>
#include <vector>

#include "files/input/mmap_file.h"
#include "files/input/read_values.h"
#include "files/riff/chunk_file.h"
#include "refs/maps/map_format_error.h"
#include "refs/maps/ref_map.h"

namespace refs {
namespace {

using input::ReadValue;

constexpr int kLargestPart = 32767;

[[noreturn]] void refuse(const std::string& where, const std::string& problem) {
  throw MapFormatError(where + ": " + problem);
}

std::string bookPlace(int book) { return "book " + std::to_string(book); }
std::string chapterPlace(int book, int chapter) {
  return bookPlace(book) + " chapter " + std::to_string(chapter);
}

// First and count of a run of books, chapters or verses numbered from `first`.
void checkRun(const std::string& where, const char* what, int first, int count, int minimumCount) {
  if (count < minimumCount) refuse(where, std::string("bad ") + what + " count " + std::to_string(count));
  if (first < 0) refuse(where, std::string("negative first ") + what + " " + std::to_string(first));
  if (first + count - 1 > kLargestPart) refuse(where, std::string(what) + " numbers pass " + std::to_string(kLargestPart));
}

std::unique_ptr<CRefChapterInfo> readChapter(input::File& data, const CRefBookInfo& book, int chapter) {
  const std::string where = chapterPlace(book.GetBook(), chapter);
  const std::uint16_t kind = ReadValue<std::uint16_t>(data);
  const RefNumber first = ReadValue<std::uint16_t>(data);
  const RefNumber last = ReadValue<std::uint16_t>(data);
  const int firstVerse = ReadValue<std::int16_t>(data);
  const int verseCount = ReadValue<std::int16_t>(data);
  if (kind > static_cast<std::uint16_t>(ChapterKind::AnyOrder)) refuse(where, "unknown kind " + std::to_string(kind));
  checkRun(where, "verse", firstVerse, verseCount, 1);
  if (first == 0 || first > last) refuse(where, "bad number range " + std::to_string(first) + "-" + std::to_string(last));
  if (first < book.GetFirstNumber() || last > book.GetLastNumber()) refuse(where, "numbers outside the book's range");

  if (kind == static_cast<std::uint16_t>(ChapterKind::Contiguous)) {
    if (last - first + 1 != verseCount) refuse(where, "number range does not match the verse count");
    return std::make_unique<CRefChapterInfo>(book.GetBook(), chapter, first, last, firstVerse, verseCount,
                                             ChapterKind::Contiguous, nullptr);
  }

  const std::vector<RefNumber> table = input::ReadArray<RefNumber>(data, static_cast<std::size_t>(verseCount));
  for (RefNumber number : table) {
    if (number < first || number > last) refuse(where, "verse number " + std::to_string(number) + " outside the chapter's range");
  }
  const ChapterKind chapterKind = static_cast<ChapterKind>(kind);
  if (chapterKind == ChapterKind::Ascending) {
    if (std::adjacent_find(table.begin(), table.end(), std::greater_equal<>()) != table.end())
      refuse(where, "table not in ascending order");
  } else {
    std::vector<RefNumber> sorted = table;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) refuse(where, "a number given to two verses");
  }
  return std::make_unique<CRefChapterInfo>(book.GetBook(), chapter, first, last, firstVerse, verseCount, chapterKind,
                                           table.data());
}

std::unique_ptr<CRefBookInfo> readBook(input::File& data, int book) {
  const std::string where = bookPlace(book);
  ReadValue<std::uint16_t>(data);  // stored flag: recomputed from the chapters
  const RefNumber first = ReadValue<std::uint16_t>(data);
  const RefNumber last = ReadValue<std::uint16_t>(data);
  const int firstChapter = ReadValue<std::int16_t>(data);
  const int chapterCount = ReadValue<std::int16_t>(data);
  checkRun(where, "chapter", firstChapter, chapterCount, 0);
  if (chapterCount == 0) {
    // A book the edition lacks holds the empty range that starts at `first`.
    if (first == 0 || last + 1 != first) refuse(where, "a book without chapters must hold an empty number range");
  } else if (first == 0 || first > last) {
    refuse(where, "bad number range " + std::to_string(first) + "-" + std::to_string(last));
  }

  auto info = std::make_unique<CRefBookInfo>(book, first, last, firstChapter);
  for (int i = 0; i < chapterCount; ++i) info->AddChapter(readChapter(data, *info, firstChapter + i));

  // The chapter search bisects unless the book is unordered.
  if (!info->IsUnordered()) {
    for (int i = 1; i < chapterCount; ++i) {
      if (info->ChapterAt(i - 1).GetLastNumber() >= info->ChapterAt(i).GetFirstNumber())
        refuse(chapterPlace(book, firstChapter + i), "number range overlaps or precedes the previous chapter");
    }
  }
  return info;
}

}  // namespace

bool CRefMap::Load(const std::filesystem::path& path) {
  input::MmapFile file(path.c_str());
  return Load(file, path);
}

bool CRefMap::Load(input::File& file, const std::filesystem::path& path) {
  const std::unique_ptr<riff::Chunk> root = riff::readChunkTree(file, kMapFileForm);
  if (auto version = root->find(riff::makeTag("fver"), 0); version != root->end()) {
    input::Range range = riff::chunkRange(file, *version);
    range.skip(8);  // the version is not used
  }
  const auto dataChunk = root->find(riff::makeTag("data"), 0);
  if (dataChunk == root->end()) return false;
  input::Range data = riff::chunkRange(file, *dataChunk);

  std::string name;
  input::ReadShortString(data, name);
  const int firstBook = ReadValue<std::int16_t>(data);
  const int bookCount = ReadValue<std::int16_t>(data);
  checkRun("map", "book", firstBook, bookCount, 1);

  // Read into a map of its own, so that a refused file leaves this one as it was.
  CRefMap loaded;
  loaded.firstBook_ = static_cast<std::int16_t>(firstBook);
  int nextFree = 1;  // the lowest number the next book may use
  bool hasVerses = false;
  for (int i = 0; i < bookCount; ++i) {
    std::unique_ptr<CRefBookInfo> book = readBook(data, firstBook + i);
    if (book->GetFirstNumber() < nextFree)
      refuse(bookPlace(firstBook + i), "number range overlaps or precedes the previous book");
    nextFree = book->GetLastNumber() + 1;
    hasVerses = hasVerses || book->GetChapterCount() > 0;
    loaded.SetAtGrow(loaded.GetSize(), book.get());
    book.release();
  }
  if (!hasVerses) refuse("map", "no verses");

  RemoveAllBooks();
  SetSize(loaded.GetSize());
  for (int32_t i = 0; i < loaded.GetSize(); ++i) CObArray::SetAt(i, loaded.GetAt(i));
  loaded.RemoveAll();  // the books now belong to this map
  firstBook_ = loaded.firstBook_;
  name_ = name;
  path_ = path;
  index_.Build(*this);
  return true;
}

}  // namespace refs
