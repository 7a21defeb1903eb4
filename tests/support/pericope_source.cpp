/*
 * Reads the text form of a pericope set, checks it against book names and a versification, and
 * hands the result to the file writer. A line without a tab is a header; any other is a reference,
 * a tab and a title. Once all lines are read, a copy sorted by start is searched for overlaps, and
 * then for gaps in the books named in `cover`, a step that relies on there being no overlaps. The
 * pericopes themselves keep the order of the source, and input that fails a check ends in a
 * std::runtime_error.
 */
#include "support/pericope_source.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>

#include "core/unicode/utf8.h"
#include "support/files.h"

namespace vestamar::test {

// Named, so that the unity batches keep these apart from neighbours' helpers.
namespace pericope_source_parts {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  // Text of blanks only returns here; substr would throw on the npos.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Lower(std::string text) {
  // The cast matters because std::tolower is undefined for negative values. Bytes are lowered one
  // at a time, so in the default locale only ASCII letters change and other letters must match in
  // case.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// An empty part in the middle is kept, but nothing follows a closing separator: "a||b" gives three
// parts, "a|b|" two, and empty text none.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(Trimmed(part));
  return parts;
}

[[noreturn]] void Refuse(std::size_t line, const std::string& why) {
  throw std::runtime_error("line " + std::to_string(line) + ": " + why);
}

// The defaulted comparison goes by book, then chapter, then verse, so the order of the members is
// the reading order.
struct Verse {
  int book = 0, chapter = 0, verse = 0;
  auto operator<=>(const Verse&) const = default;
};

// Answers the questions the parser asks of the two data texts: which number a book name has, and
// how many chapters and verses there are. Names are stored in lower case and looked up the same
// way.
class Bible {
 public:
  Bible(const std::string& bookNames, const std::string& versification) {
    std::istringstream names(bookNames);
    for (std::string line; std::getline(names, line);) {
      const std::vector<std::string> fields = Split(line, '|');
      if (line.empty() || line[0] == '#' || fields.size() < 4) continue;
      const int book = std::stoi(fields[0]);
      // The first line of a book sets its long name; further lines for it only add names to look
      // up. A name claimed by two books stays with the first, since emplace does not replace.
      if (!longNames_.contains(book)) longNames_[book] = fields[1];
      for (std::size_t i = 1; i < 4; ++i)
        for (const std::string& name : Split(fields[i], ';'))
          if (!name.empty()) books_.emplace(Lower(name), book);
    }
    std::istringstream map(versification);
    int book = 0;
    for (std::string line; std::getline(map, line);) {
      std::istringstream words(line);
      std::string first;
      if (!(words >> first) || first[0] == '#' || first == "map") continue;
      if (first == "book") {
        words >> book;
        continue;
      }
      // The first word is already a count, so it is stored before the rest. Lines add up until the
      // next "book" line: "book 1", "31 25" and "24" give book 1 three chapters.
      verses_[book].push_back(std::stoi(first));
      for (int count; words >> count;) verses_[book].push_back(count);
    }
  }

  // Returns 0 for an unknown name, so no book may have the number 0.
  int book(const std::string& name) const {
    const auto found = books_.find(Lower(name));
    return found == books_.end() ? 0 : found->second;
  }
  // Verses of a chapter, 0 for a chapter the book lacks.
  int verses(int book, int chapter) const {
    const auto found = verses_.find(book);
    if (found == verses_.end() || chapter < 1 || chapter > static_cast<int>(found->second.size())) return 0;
    return found->second[static_cast<std::size_t>(chapter - 1)];
  }
  int chapters(int book) const {
    const auto found = verses_.find(book);
    return found == verses_.end() ? 0 : static_cast<int>(found->second.size());
  }
  std::string name(const Verse& v) const {
    const auto found = longNames_.find(v.book);
    return (found == longNames_.end() ? std::to_string(v.book) : found->second) + " " + std::to_string(v.chapter) +
           ":" + std::to_string(v.verse);
  }
  // After the last verse of a book this gives verse 1 of a chapter the book lacks; the cover check
  // reads that as the end of the book.
  Verse next(Verse v) const {
    if (v.verse < verses(v.book, v.chapter)) return {v.book, v.chapter, v.verse + 1};
    return {v.book, v.chapter + 1, 1};
  }

 private:
  std::map<std::string, int> books_;
  std::map<int, std::string> longNames_;
  std::map<int, std::vector<int>> verses_;
};

// "C", "C:V": the numbers, or nothing when it is not one of these.
bool ChapterVerse(const std::string& text, int& chapter, int& verse) {
  // A verse of 0 means that none was given: "3" gives 3 and 0, "3:16" gives 3 and 16.
  chapter = verse = 0;
  std::size_t at = 0;
  const auto number = [&](int& value) {
    const std::size_t start = at;
    // Stopping after four digits keeps the value from overflowing; a fifth digit is left over and
    // fails the final test for the end of the text.
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 4)
      value = value * 10 + (text[at++] - '0');
    return at > start;
  };
  if (!number(chapter)) return false;
  if (at < text.size() && text[at] == ':') {
    ++at;
    if (!number(verse)) return false;
  }
  return at == text.size();
}

// "Book C:V-V", "Book C:V-C:V", "Book C:V", "Book C", "Book C-C".
std::pair<Verse, Verse> ParseReference(const Bible& bible, const std::string& text, std::size_t line) {
  // Book names may hold blanks, so the split is at the last one: "1 John 2:3" gives "1 John" and
  // "2:3".
  const std::size_t blank = text.find_last_of(' ');
  // Refuse throws, so the code after each call can rely on the condition having been ruled out.
  const auto refuse = [&] { Refuse(line, "\"" + text + "\" is not a reference"); };
  if (blank == std::string::npos) refuse();
  const int book = bible.book(Trimmed(text.substr(0, blank)));
  if (book == 0 || bible.chapters(book) == 0) refuse();
  const std::string numbers = text.substr(blank + 1);
  const std::size_t dash = numbers.find('-');
  int c1 = 0, v1 = 0, c2 = 0, v2 = 0;
  if (!ChapterVerse(numbers.substr(0, dash), c1, v1)) refuse();
  if (dash == std::string::npos) {
    c2 = c1;
    v2 = v1;
  } else {
    const std::string end = numbers.substr(dash + 1);
    if (!ChapterVerse(end, c2, v2)) refuse();
    // "John 3:1-21": a lone number after a verse is a verse of the same chapter.
    if (v1 != 0 && end.find(':') == std::string::npos) {
      v2 = c2;
      c2 = c1;
    }
  }
  // Either both ends name a verse or neither does: "3-4:2" is refused.
  if ((v1 == 0) != (v2 == 0)) refuse();
  // Whole chapters run from verse 1 of the first to the final verse of the last. If that last
  // chapter does not exist its count is 0, which the check below refuses.
  if (v1 == 0) {
    v1 = 1;
    v2 = bible.verses(book, c2);
  }
  const Verse start{book, c1, v1}, last{book, c2, v2};
  // A missing chapter has 0 verses, so the upper limits catch it too; the comparison refuses
  // reversed ranges such as "3:5-2".
  if (v1 > bible.verses(book, c1) || v2 > bible.verses(book, c2) || v1 < 1 || v2 < 1 || last < start) refuse();
  return {start, last};
}

std::u16string Dotted(const Verse& v) {
  return unicode::Utf16(std::to_string(v.book) + "." + std::to_string(v.chapter) + "." + std::to_string(v.verse));
}

}  // namespace pericope_source_parts

PericopeSource readPericopeSource(const std::string& source, const std::string& bookNamesText,
                                  const std::string& versificationText, const std::vector<std::string>& cover) {
  using namespace pericope_source_parts;
  const Bible bible(bookNamesText, versificationText);
  PericopeSource result;
  result.options.titles.clear();
  struct Placed {
    Verse start, last;
    std::size_t line;
  };
  std::vector<Placed> placed;
  std::string title;
  std::istringstream in(source);
  std::size_t number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Trimmed(line).empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    // A header given twice keeps its later value.
    if (tab == std::string::npos) {
      const std::size_t blank = line.find(' ');
      const std::string key = line.substr(0, blank);
      const std::string value = blank == std::string::npos ? std::string() : Trimmed(line.substr(blank + 1));
      if (value.empty()) Refuse(number, "\"" + key + "\" has no value");
      if (key == "name")
        result.options.name = value;
      else if (key == "guid")
        result.options.guid = value;
      else if (key == "title")
        title = value;
      else if (key == "sort-as")
        result.options.sortAs = value;
      else if (key == "data-type")
        result.options.dataType = value;
      else
        Refuse(number, "unknown header \"" + key + "\" (a pericope line needs a tab)");
      continue;
    }
    const auto [start, last] = ParseReference(bible, Trimmed(line.substr(0, tab)), number);
    const std::string pericopeTitle = Trimmed(line.substr(tab + 1));
    if (pericopeTitle.empty()) Refuse(number, "the pericope has no title");
    placed.push_back({start, last, number});
    // A single verse is written once, as "bible.43.3.16"; a range gets its second half after a
    // dash, as "bible.43.3.1-43.3.21".
    result.pericopes.push_back({unicode::Utf16(pericopeTitle),
                                u"bible." + Dotted(start) + (start == last ? std::u16string() : u"-" + Dotted(last))});
  }
  if (title.empty()) Refuse(number, "the set has no title");
  result.options.titles = {{"en", title}};

  std::vector<Placed> sorted = placed;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Placed& a, const Placed& b) { return a.start < b.start; });
  // Comparing neighbours is enough: as long as no overlap has been found, the one before ends
  // later than all before it in that book. The error is reported at whichever line comes later in
  // the source.
  for (std::size_t i = 1; i < sorted.size(); ++i)
    if (sorted[i].start.book == sorted[i - 1].last.book && sorted[i].start <= sorted[i - 1].last)
      Refuse(std::max(sorted[i].line, sorted[i - 1].line),
             "overlaps the pericope of line " + std::to_string(std::min(sorted[i].line, sorted[i - 1].line)) + " at " +
                 bible.name(sorted[i].start));

  for (const std::string& name : cover) {
    const int book = bible.book(name);
    if (book == 0) throw std::runtime_error("--cover: \"" + name + "\" is not a book");
    // `expected` is the first verse not yet covered. After a pericope ending at 1:31 of a 31-verse
    // chapter it is 2:1, and the next pericope of the book has to start exactly there.
    Verse expected{book, 1, 1};
    for (const Placed& p : sorted) {
      if (p.start.book != book) continue;
      if (p.start != expected) Refuse(p.line, bible.name(expected) + " is in no pericope");
      expected = bible.next(p.last);
    }
    // If `expected` still lies within the book, its tail is uncovered; no pericope marks that
    // spot, so the last line of the source is named.
    if (expected.chapter <= bible.chapters(book)) Refuse(number, bible.name(expected) + " is in no pericope");
  }
  return result;
}

// `source` is the text itself, not a path; only the book names and the versification are read from
// files, at fixed places under `dataFolder`.
std::vector<std::uint8_t> buildPericopeSet(const std::string& source, const std::string& dataFolder,
                                           const std::vector<std::string>& cover) {
  const PericopeSource read = readPericopeSource(source, readFileText(dataFolder + "/booknames/Default.bnm.txt"),
                                                 readFileText(dataFolder + "/versification/Default.vmap.txt"), cover);
  return writePericopeSetFile(read.pericopes, read.options);
}

}  // namespace vestamar::test
