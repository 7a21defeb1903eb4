#include "kjvimport/osis_ids.h"

#include <charconv>
#include <utility>

#include "kjvimport/kjv_text.h"
#include "platform/folders.h"
#include "refs/names/bible_name_map.h"
#include "refs/names/book_name_text.h"

namespace vestamar::kjvimport {
namespace {

constexpr int kMaxNumber = 9999;

// OSIS book names that the "Default" map neither holds nor abbreviates,
// with a name of the same book that it does hold.
constexpr std::pair<std::string_view, std::string_view> kOsisNamesOutsideTheMap[] = {{"Phlm", "Philem"}};

bool ReadNumber(std::string_view text, int& value) {
  if (text.empty() || text.size() > 4 || text.front() == '0') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 1 && value <= kMaxNumber;
}

}  // namespace

std::filesystem::path DefaultBookNamesPath() { return platform::Folders::engineSystemData() / "Default.BNM"; }

std::unique_ptr<refs::CBibleNameMap> LoadBookNames(const std::filesystem::path& path) {
  auto names = std::make_unique<refs::CBibleNameMap>();
  try {
    if (names->Load(path)) return names;
  } catch (const std::exception& error) {
    throw ImportError("cannot read the book names " + path.string() + ": " + error.what());
  }
  throw ImportError("cannot read the book names " + path.string() + ": no book-name map in it");
}

std::optional<OsisVerseId> SplitOsisVerseId(std::string_view id) {
  const auto firstDot = id.find('.');
  if (firstDot == std::string_view::npos || firstDot == 0) return std::nullopt;
  const auto secondDot = id.find('.', firstDot + 1);
  if (secondDot == std::string_view::npos) return std::nullopt;
  OsisVerseId result;
  result.book = id.substr(0, firstDot);
  if (!ReadNumber(id.substr(firstDot + 1, secondDot - firstDot - 1), result.chapter) ||
      !ReadNumber(id.substr(secondDot + 1), result.verse))
    return std::nullopt;
  return result;
}

int OsisBookNumbers::Find(std::string_view osisBook) {
  if (const auto known = found_.find(osisBook); known != found_.end()) return known->second;
  // Names only: a book name with a space, a digit run alone or punctuation
  // would let the map's forgiving match pick some book.
  bool plain = !osisBook.empty();
  for (const char c : osisBook)
    plain = plain && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
  int book = plain ? names_.FindBook(osisBook) : 0;
  // The map also takes a text that merely begins with a name ("Psx" as
  // "Ps"); an id's book must be a name or the start of one.
  if (book != 0 && names_.FindBookExact(osisBook) != book) {
    bool abbreviates = false;
    for (int form = 0; form < refs::kBookNameForms; ++form) {
      const std::string* name = names_.GetBookName(book, form);
      abbreviates = abbreviates ||
                    (name != nullptr && refs::StartsWithIgnoringAsciiCase(refs::NormaliseBookName(*name), osisBook));
    }
    if (!abbreviates) book = 0;
  }
  for (const auto& [osis, known] : kOsisNamesOutsideTheMap) {
    if (book == 0 && osisBook == osis) book = names_.FindBookExact(known);
  }
  found_.emplace(std::string(osisBook), book);
  return book;
}

}  // namespace vestamar::kjvimport
