/*
 * Turns readable tables of book names, one per language, into records, and prints those records as
 * C++ source. Reading a table checks its fields, takes the books from its own lines or from
 * another table, and fills in a generated scan pattern where the table gives none. That generator
 * lower-cases the names, sets numbered ones apart from plain ones and folds each set into a
 * regular expression. Names become UTF-16 while a pattern or literal is built, since both work
 * unit by unit, while records keep UTF-8. The printing step relies on the checks made while
 * reading, such as the form of the language tag.
 */
#include "support/book_name_record_writer.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace vestamar::test {
namespace {

// Serves both as the number of books in a record and as the number of its last book.
constexpr int kBookCount = 87;

// A line of 0 stands for a fault of the table as a whole and leaves the line number out of the
// message.
[[noreturn]] void badRecord(const std::filesystem::path& table, int line, const std::string& problem) {
  throw std::runtime_error(table.string() + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + problem);
}

// Ill-formed UTF-8 does not fail here: ICU puts U+FFFD in its place, which plainText relies on to
// find it.
std::u16string utf16(const std::string& text) {
  const icu::UnicodeString wide = icu::UnicodeString::fromUTF8(text);
  return std::u16string(wide.getBuffer(), static_cast<std::size_t>(wide.length()));
}

std::string utf8(const std::u16string& text) {
  std::string out;
  icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())).toUTF8String(out);
  return out;
}

// The root locale keeps the result the same on every machine. Under a Turkish default locale, "I"
// would become a dotless i and the pattern would change.
std::u16string lowered(const std::string& text) {
  icu::UnicodeString wide = icu::UnicodeString::fromUTF8(text);
  wide.toLower(icu::Locale::getRoot());
  return std::u16string(wide.getBuffer(), static_cast<std::size_t>(wide.length()));
}

// A text that is well-formed UTF-8 without control characters.
bool plainText(const std::string& text) {
  // An ill-formed sequence comes back from the round trip as the bytes of U+FFFD and so differs
  // from the input.
  if (utf8(utf16(text)) != text) return false;
  // Bytes of multi-byte characters are 0x80 and up. Without the cast they would be negative where
  // char is signed, and count as below 0x20.
  return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// The quotes let a value begin or end with a blank, or be one. Fewer than three bytes means
// nothing stands between them, so an empty text is refused too. Inner quotes and backslashes stay
// as they are.
std::string quoted(const std::filesystem::path& table, const BookNameTable::Field& field) {
  const std::string& value = field.value;
  if (value.size() < 3 || value.front() != '"' || value.back() != '"')
    badRecord(table, field.line, field.key + " takes a quoted text");
  return value.substr(1, value.size() - 2);
}

// ---- pattern generation ----

std::u16string escaped(const std::u16string& text) {
  static const std::u16string kSpecial = u"\\.^$|?*+()[]{}";
  std::u16string out;
  for (char16_t unit : text) {
    if (kSpecial.find(unit) != std::u16string::npos) out += u'\\';
    out += unit;
  }
  return out;
}

// Sorted names, each run where a name extends the one before written as
// nested optional endings.
std::u16string folded(const std::set<std::u16string>& names) {
  // The set is sorted by code unit, so a name comes before the names that extend it. "ge", "gen",
  // "genesis" form one run: "ge", then "(n" and "(esis", then ")?" twice, giving "ge(n(esis)?)?".
  std::vector<std::u16string> alternatives;
  std::vector<std::u16string> run;
  const auto closeRun = [&] {
    if (run.empty()) return;
    std::u16string text = escaped(run.front());
    // Each ending is escaped by itself after the cut, so a cut cannot part a backslash from its
    // character.
    for (std::size_t i = 1; i < run.size(); ++i) text += u"(" + escaped(run[i].substr(run[i - 1].size()));
    for (std::size_t i = 1; i < run.size(); ++i) text += u")?";
    alternatives.push_back(std::move(text));
    run.clear();
  };
  for (const std::u16string& name : names) {
    // A name is compared with the last of the run only. After "gen" and "gene", "genu" does not
    // extend "gene", so the result is "gen(e)?|genu".
    if (!run.empty() && !(name.size() > run.back().size() && name.starts_with(run.back()))) closeRun();
    run.push_back(name);
  }
  // The last run has no following name to close it.
  closeRun();
  std::u16string out;
  for (const std::u16string& alternative : alternatives) {
    if (!out.empty()) out += u'|';
    out += alternative;
  }
  return out;
}

// A name split for grouping: "1st samuel" gives number 1, prefix "1st" and stem "samuel". The
// blank between them belongs to neither.
struct NumberedName {
  int number = 0;
  std::u16string prefix;
  std::u16string stem;
};

// "1 sam", "1sam", "1.mo", "1st samuel", "ii kings", "first peter": the number
// and its written form, and the rest of the name. Ordinal endings and words
// count only before a blank, so "1th" stays "1" + "th".
std::optional<NumberedName> numberedName(const std::u16string& name) {
  static const std::pair<const char16_t*, int> kWords[] = {
      {u"i", 1},     {u"ii", 2},     {u"iii", 3},   {u"iv", 4},
      {u"first", 1}, {u"second", 2}, {u"third", 3}, {u"fourth", 4}};
  static const char16_t* const kOrdinalEndings[] = {u"st", u"nd", u"rd", u"th"};
  NumberedName result;
  std::size_t end = 0;
  // Two digits at most are read. A third one lands at the start of the stem, and the check at the
  // end then rejects the name.
  while (end < name.size() && end < 2 && name[end] >= u'0' && name[end] <= u'9') {
    result.number = result.number * 10 + (name[end] - u'0');
    ++end;
  }
  if (end > 0) {
    if (end < name.size() && name[end] == u'.') {
      ++end;
    } else {
      for (const char16_t* ending : kOrdinalEndings) {
        const std::u16string withBlank = std::u16string(ending) + u' ';
        // Only the two letters are passed over; the blank stays for the common step below.
        if (name.compare(end, withBlank.size(), withBlank) == 0) end += 2;
      }
    }
  } else {
    for (const auto& [word, number] : kWords) {
      // The blank keeps "isaiah" from being read as "i" and "saiah", and lets at most one of the
      // words match. The words are lower-case, so the name must be lowered before the call.
      const std::u16string withBlank = std::u16string(word) + u' ';
      if (name.starts_with(withBlank)) {
        end = withBlank.size() - 1;
        result.number = number;
      }
    }
    if (end == 0) return std::nullopt;
  }
  result.prefix = name.substr(0, end);
  if (end < name.size() && name[end] == u' ') ++end;
  result.stem = name.substr(end);
  // Names such as "1" or "1 2" have no usable stem and are treated as plain names.
  if (result.stem.empty() || (result.stem[0] >= u'0' && result.stem[0] <= u'9')) return std::nullopt;
  return result;
}

// Breaks the literal only between tokens, a token being one character or one whole escape, so no
// escape is cut in two. The compiler joins the adjacent literals again. The caller has already
// written the indent of the first line.
void writeLiteral(std::ostringstream& out, const std::u16string& text, std::size_t indent) {
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit == u'"' || unit == u'\\') {
      tokens.push_back(std::string("\\") + static_cast<char>(unit));
    } else if (unit >= 0x20 && unit < 0x7F) {
      tokens.push_back(std::string(1, static_cast<char>(unit)));
    } else {
      char code[16];
      if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size()) {
        // C++ does not allow an escape for half a surrogate pair, so the two units become one code
        // point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 1F600. The text comes from utf16, so a
        // high unit is followed by its low one.
        const char32_t point = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        std::snprintf(code, sizeof code, "\\U%08X", static_cast<unsigned>(point));
        ++i;
      } else {
        std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(unit));
      }
      tokens.push_back(code);
    }
  }
  constexpr std::size_t kLineWidth = 100;
  std::string line = "u\"";
  bool first = true;
  for (const std::string& token : tokens) {
    // The 1 is room for the closing quote, so a continuation line has at most 100 characters,
    // indent included.
    if (line.size() + token.size() + indent + 1 > kLineWidth) {
      out << (first ? "" : std::string(indent, ' ')) << line << "\"\n";
      first = false;
      line = "u\"";
    }
    line += token;
  }
  out << (first ? "" : std::string(indent, ' ')) << line << '"';
}

std::string literal(const std::string& text) {
  std::ostringstream out;
  writeLiteral(out, utf16(text), 0);
  return out.str();
}

}  // namespace

// In "john 3:16-18; 4:2" the first line takes " 3:16-18" and the repeated group takes "; 4:2". A
// comma may part chapter and verse only in the first reference; in the later ones it starts a new
// list item. At least one number must follow the name.
const char* const kScanPatternTail =
    R"(\.? *[0-9]{1,3}( *[,:\.] *[0-9]{1,3})?( *- *[0-9]{1,3}( *[,:\.] *[0-9]{1,3})?)?)"
    R"(([;, ]+[0-9]{1,3}( *[\:\.] *[0-9]{1,3})?( *- *[0-9]{1,3}( *[\:\.] *[0-9]{1,3})?)?)*)";

std::string scanPatternFor(const std::vector<BookNames>& books) {
  // Sets drop names shared by forms or books and fix the order, so the pattern does not depend on
  // the order of the books.
  std::set<std::u16string> plain;
  std::map<int, std::pair<std::set<std::u16string>, std::set<std::u16string>>> groups;  // prefixes, stems
  for (const BookNames& book : books) {
    std::vector<std::string> names(book.forms.begin(), book.forms.end());
    names.insert(names.end(), book.further.begin(), book.further.end());
    for (const std::string& name : names) {
      const std::u16string lower = lowered(name);
      if (const std::optional<NumberedName> numbered = numberedName(lower)) {
        // Prefixes and stems are kept apart and joined freely: "1 Sam" and "I Kings" give "(1|i)
        // ?(kings|sam)", which also matches "i sam" and "1 kings".
        groups[numbered->number].first.insert(numbered->prefix);
        groups[numbered->number].second.insert(numbered->stem);
      } else {
        plain.insert(lower);
      }
    }
  }
  std::u16string alternation = folded(plain);
  for (const auto& [number, group] : groups) {
    std::u16string prefixes;
    for (const std::u16string& prefix : group.first) prefixes += (prefixes.empty() ? u"" : u"|") + escaped(prefix);
    // Without plain names a leading "|" would add an empty alternative, and a bare reference would
    // match with no name.
    if (!alternation.empty()) alternation += u'|';
    alternation += u"(" + prefixes + u") ?(" + folded(group.second) + u")";
  }
  return "\\b(" + utf8(alternation) + ")" + kScanPatternTail;
}

BookNameRecordTable readBookNameRecordTable(const std::filesystem::path& table) {
  const BookNameTable lines = readBookNameTableLines(table);
  BookNameRecordTable record;
  // A copy, since a "names" field may put another table's books in its place.
  std::vector<BookNames> books = lines.books;
  std::set<std::string> seen;
  static const std::map<std::string, int> kSeparatorFields = {
      {"book-chapter-separator", 0}, {"chapter-verse-separator", 1}, {"list-separator", 2}};
  for (const BookNameTable::Field& field : lines.fields) {
    // The set of keys also serves the check for required fields after the loop.
    if (!seen.insert(field.key).second) badRecord(table, field.line, "a second " + field.key);
    if (!plainText(field.value)) badRecord(table, field.line, "not plain UTF-8 text");
    if (field.key == "language") {
      if (field.value.size() != 2 || !std::all_of(field.value.begin(), field.value.end(), [](char c) {
            return c >= 'a' && c <= 'z';
          }))
        badRecord(table, field.line, "a language tag is two lower-case letters");
      record.languageTag = field.value;
    } else if (const auto separator = kSeparatorFields.find(field.key); separator != kSeparatorFields.end()) {
      const std::string text = quoted(table, field);
      // The size counts UTF-16 units, so a character outside the Basic Multilingual Plane is
      // refused too.
      if (utf16(text).size() != 1) badRecord(table, field.line, "a separator is one character");
      record.separators[static_cast<std::size_t>(separator->second)] = text;
    } else if (field.key == "scan-separators") {
      record.scanSeparators = quoted(table, field);
    } else if (field.key == "scan-pattern") {
      // Further down an empty pattern means that one is to be generated, so the table may not give
      // an empty one.
      if (field.value.empty()) badRecord(table, field.line, "an empty scan pattern");
      record.scanPattern = field.value;
    } else if (field.key == "names") {
      if (!lines.books.empty()) badRecord(table, field.line, "names from another table and book lines");
      // Only the books of the other table are used; its header fields are not looked at.
      books = readBookNameTableLines(table.parent_path() / field.value).books;
    } else if (field.key != "source") {
      badRecord(table, field.line, "unknown field " + field.key);
    }
  }
  for (const char* required : {"language", "book-chapter-separator", "chapter-verse-separator", "list-separator",
                               "scan-separators"}) {
    if (!seen.contains(required)) badRecord(table, 0, std::string("no ") + required);
  }
  // The size is compared first, so back() is not reached on an empty list.
  if (books.size() != static_cast<std::size_t>(kBookCount) || books.back().book != kBookCount)
    badRecord(table, 0, "a record lists the books 1 to 87, each once");
  // The names may come from either table and carry no line number, so a fault is reported by book.
  for (const BookNames& book : books) {
    for (const std::string& name : book.forms) {
      if (!plainText(name)) badRecord(table, 0, "book " + std::to_string(book.book) + ": not plain UTF-8 text");
    }
    for (const std::string& name : book.further) {
      if (!plainText(name)) badRecord(table, 0, "book " + std::to_string(book.book) + ": not plain UTF-8 text");
    }
  }
  record.books = std::move(books);
  // Comes last because the generator needs the checked names already in the record.
  if (record.scanPattern.empty()) record.scanPattern = scanPatternFor(record.books);
  return record;
}

std::vector<BookNameRecordTable> readBookNameRecordTables(const std::filesystem::path& folder) {
  std::ifstream order(folder / "order");
  if (!order) throw std::runtime_error("cannot read " + (folder / "order").string());
  std::vector<BookNameRecordTable> records;
  std::string tag;
  while (order >> tag) {
    records.push_back(readBookNameRecordTable(folder / (tag + ".txt")));
    // Keeps file name and content in step: the tag "de" reads "de.txt", which must declare the
    // language "de".
    if (records.back().languageTag != tag)
      throw std::runtime_error((folder / (tag + ".txt")).string() + ": its language is not " + tag);
  }
  // The printed source could not declare its array of records with no elements.
  if (records.empty()) throw std::runtime_error((folder / "order").string() + ": no records");
  return records;
}

std::string bookNameRecordSource(const std::vector<BookNameRecordTable>& records) {
  std::ostringstream out;
  out << "// Generated by devtools/make_book_name_records from the tables in\n"
         "// data/booknames/records: edit those and run the tool. A test holds this file\n"
         "// to the tables.\n"
         "#include \"refs/records/book_name_record_source.h\"\n\n"
         "namespace refs {\n"
         "namespace {\n";
  // The rows name the constants printed in the loop, so they are held back until those have been
  // declared.
  std::vector<std::string> sources;
  for (const BookNameRecordTable& record : records) {
    std::string id = record.languageTag;
    // The reader has made sure of a lower-case ASCII letter. "de" gives the prefix "kDe" and names
    // such as "kDeFurther12".
    id[0] = static_cast<char>(id[0] - 'a' + 'A');
    const std::string prefix = "k" + id;
    out << '\n';
    for (const BookNames& book : record.books) {
      // C++ has no arrays of size zero, so a book without further names gets no array and its row
      // below holds a null pointer.
      if (book.further.empty()) continue;
      out << "constexpr const char16_t* " << prefix << "Further" << book.book << "[] = {";
      for (std::size_t i = 0; i < book.further.size(); ++i) out << (i ? ", " : "") << literal(book.further[i]);
      out << "};\n";
    }
    out << "constexpr BookFurtherNames " << prefix << "FurtherNames[kRecordBookCount] = {\n";
    for (const BookNames& book : record.books) {
      if (book.further.empty()) {
        out << "    {0, nullptr},\n";
      } else {
        out << "    {" << book.further.size() << ", " << prefix << "Further" << book.book << "},\n";
      }
    }
    out << "};\n";
    out << "constexpr const char16_t* const " << prefix << "DisplayNames[kRecordBookCount][3] = {\n";
    for (const BookNames& book : record.books) {
      out << "    {" << literal(book.forms[0]) << ", " << literal(book.forms[1]) << ", " << literal(book.forms[2])
          << "},\n";
    }
    out << "};\n";
    out << "constexpr const char16_t " << prefix << "ScanPattern[] =\n    ";
    // The indent of 4 matches the blanks just written after the line break.
    writeLiteral(out, utf16(record.scanPattern), 4);
    out << ";\n";
    // The values are given by position, so their order must follow the members of
    // BookNameRecordSource.
    sources.push_back("    {" + literal(record.languageTag) + ", kRecordBookCount, kRecordDisplayFormCount, " + prefix +
                      "FurtherNames, " + prefix + "DisplayNames,\n     " + literal(record.separators[0]) + ", " +
                      literal(record.separators[1]) + ", " + literal(record.separators[2]) + ", " + prefix +
                      "ScanPattern, " + literal(record.scanSeparators) + "},\n");
  }
  out << "\nconstexpr BookNameRecordSource kSources[] = {\n";
  for (const std::string& source : sources) out << source;
  out << "};\n\n"
         "}  // namespace\n\n"
         "std::span<const BookNameRecordSource> BookNameRecordSources() { return kSources; }\n\n"
         "}  // namespace refs\n";
  return out.str();
}

}  // namespace vestamar::test
