/*
 * Turns the definition tables into UTF-8 text with one value per line, and such text back into
 * tables. The order is signature, version, stamp, entry count and alias total, then each entry
 * followed by its aliases, then the implementation records. Lines carry no labels, so
 * WriteDefinitionCache and ReadDefinitionCache have to agree on this order, and a change to one
 * needs the same change in the other. The reader judges the header first, fills local tables, and
 * hands them over only when the whole text has been used up.
 */
#include "datatypes/manager/definition_cache.h"

#include <charconv>
#include <limits>
#include <vector>

#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"

namespace DataTypeManager {
namespace {

constexpr std::string_view kSignature = "CMTD";
// A cache with any other number is refused as kWrongSignature, so raising this when the layout
// changes keeps old files from being misread.
constexpr std::int64_t kVersion = 1;

class CacheWriter {
 public:
  // A line break inside a value would split it in two and shift every later line, so such a value
  // is refused and the whole cache is given up.
  bool text(const std::u16string& value) {
    if (value.find_first_of(u"\r\n") != std::u16string::npos) return false;
    UnicodeRangeToUTF8(value.data(), value.data() + value.size(), utf8_);
    out_ += utf8_;
    out_ += '\n';
    return true;
  }
  void number(std::int64_t value) {
    out_ += std::to_string(value);
    out_ += '\n';
  }
  // Moves the text out, so the writer is finished after this call.
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
  std::string utf8_;
};

// Lines of the cache text; every line must end in "\n".
class CacheLines {
 public:
  explicit CacheLines(std::string_view text) : text_(text) {
    // Counted up front so that count() can tell how many lines are left without searching the text
    // again.
    for (const char c : text) totalLines_ += c == '\n';
  }

  std::optional<std::string_view> line() {
    const size_t end = text_.find('\n', position_);
    // A last piece without its line break is not a line, which is how a cut-off file shows. From
    // "a\n\nb" come "a", then an empty value, then nothing.
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = text_.substr(position_, end - position_);
    position_ = end + 1;
    ++linesRead_;
    return line;
  }
  std::optional<std::u16string> text() {
    const auto bytes = line();
    if (!bytes) return std::nullopt;
    const unicode::ustring decoded = UTF8ToUString(bytes->data(), bytes->size());
    return std::u16string(decoded.c_str(), decoded.size());
  }
  // A decimal number in [low, high]: an optional '-' and digits, nothing else.
  std::optional<std::int64_t> number(std::int64_t low, std::int64_t high) {
    const auto digits = line();
    if (!digits || digits->empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits->data(), digits->data() + digits->size(), value);
    // from_chars reads 12 from "12x" and stops, so the end has to be compared too. A number too
    // large for 64 bits is reported through error.
    if (error != std::errc() || end != digits->data() + digits->size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
  }
  // A count of items that take at least `linesEach` lines: bounded by what
  // is left, so that a damaged count reserves nothing it cannot fill.
  std::optional<std::int64_t> count(std::int64_t linesEach) {
    const auto value = number(0, std::numeric_limits<std::int32_t>::max());
    // Divides instead of multiplying, so a huge count cannot overflow. With 9 lines left and 2
    // lines per item, 4 passes and 5 is refused.
    if (!value || *value > remainingLines() / linesEach) return std::nullopt;
    return value;
  }
  bool atEnd() const { return position_ == text_.size(); }

 private:
  std::int64_t remainingLines() const { return totalLines_ - linesRead_; }

  std::string_view text_;
  size_t position_ = 0;
  std::int64_t linesRead_ = 0;
  std::int64_t totalLines_ = 0;
};

// Only the language comes from the cache. The other two fields start as nullptr and false, since
// the writer does not save them.
template <class Implementation>
bool ReadLanguages(CacheLines& lines, std::vector<Implementation>& list) {
  const auto count = lines.count(1);
  if (!count) return false;
  list.reserve(static_cast<size_t>(*count));
  for (std::int64_t i = 0; i < *count; ++i) {
    auto language = lines.text();
    if (!language) return false;
    list.push_back({std::move(*language), nullptr, false});
  }
  return true;
}

// Rebuilds entries and aliases together. firstAlias is not in the file: it is the table's size
// when the entry is reached, so each entry again owns one unbroken run of records.
bool ReadEntries(CacheLines& lines, std::int64_t entryCount, std::int64_t aliasCount,
                 DefinitionTables& tables) {
  for (std::int64_t i = 0; i < entryCount; ++i) {
    auto name = lines.text();
    auto path = lines.text();
    const auto flag = lines.number(0, 1);
    if (!name || !path || !flag) return false;
    DataTypeEntry entry;
    entry.path = std::move(*path);
    entry.titleCacheValid = *flag == 1;
    // The three title lines are in the file only when the flag is 1; reading them otherwise would
    // take the alias count for a title.
    if (entry.titleCacheValid) {
      auto title = lines.text();
      auto sortTitle = lines.text();
      auto languages = lines.text();
      if (!title || !sortTitle || !languages) return false;
      entry.title = std::move(*title);
      entry.sortTitle = std::move(*sortTitle);
      entry.titleLanguages = std::move(*languages);
    }
    const auto aliases = lines.count(2);
    if (!aliases) return false;
    entry.firstAlias = static_cast<std::int32_t>(tables.aliases.size());
    entry.aliasCount = static_cast<std::int32_t>(*aliases);
    // Checked before the records are added, so the table never grows past the total given in the
    // header.
    if (static_cast<std::int64_t>(tables.aliases.size()) + *aliases > aliasCount) return false;
    for (std::int64_t a = 0; a < *aliases; ++a) {
      auto alias = lines.text();
      auto language = lines.text();
      if (!alias || !language) return false;
      // Copies the name for each record, as the key itself is moved into the table only after this
      // loop.
      tables.aliases.push_back({std::move(*alias), std::move(*language), *name});
    }
    // Names are written in table order, each once.
    if (!tables.definitions.empty() && !(tables.definitions.rbegin()->first < *name)) return false;
    // The name has just been shown to sort after the last key, so the end is the exact place for
    // it and the insertion cannot meet a duplicate.
    tables.definitions.emplace_hint(tables.definitions.end(), std::move(*name), std::move(entry));
  }
  // Too few aliases are refused as well; the header's total has to match exactly.
  return static_cast<std::int64_t>(tables.aliases.size()) == aliasCount;
}

bool ReadImplementations(CacheLines& lines, DefinitionTables& tables) {
  // A record takes at least 3 lines: its key and the two language counts, which may both be 0.
  const auto count = lines.count(3);
  if (!count) return false;
  for (std::int64_t i = 0; i < *count; ++i) {
    auto key = lines.text();
    if (!key) return false;
    ImplementationRecord record;
    if (!ReadLanguages(lines, record.parseRender) || !ReadLanguages(lines, record.scanText)) return false;
    // A key that occurs twice makes the insertion fail, and the cache is then refused.
    if (!tables.implementations.emplace(std::move(*key), std::move(record)).second) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> WriteDefinitionCache(const DefinitionTables& tables, std::int32_t stamp) {
  CacheWriter out;
  // Has to spell the same text as kSignature, which the reader compares with. The result needs no
  // check because the text has no line break.
  out.text(u"CMTD");
  out.number(kVersion);
  out.number(stamp);
  out.number(static_cast<std::int64_t>(tables.definitions.size()));
  // Only the records of entries are written: a definition read twice under
  // one name leaves its first records in the table, owned by no entry.
  std::int64_t aliasTotal = 0;
  for (const auto& [name, entry] : tables.definitions) aliasTotal += entry.aliasCount;
  out.number(aliasTotal);
  for (const auto& [name, entry] : tables.definitions) {
    if (!out.text(name) || !out.text(entry.path)) return std::nullopt;
    out.number(entry.titleCacheValid ? 1 : 0);
    if (entry.titleCacheValid &&
        (!out.text(entry.title) || !out.text(entry.sortTitle) || !out.text(entry.titleLanguages))) {
      return std::nullopt;
    }
    out.number(entry.aliasCount);
    for (std::int32_t a = 0; a < entry.aliasCount; ++a) {
      // With firstAlias 10 and a = 2 this is record 12. An index outside the table throws here and
      // is not read.
      const AliasRecord& alias = tables.aliases.at(static_cast<size_t>(entry.firstAlias + a));
      if (!out.text(alias.alias) || !out.text(alias.language)) return std::nullopt;
    }
  }
  out.number(static_cast<std::int64_t>(tables.implementations.size()));
  for (const auto& [key, record] : tables.implementations) {
    if (!out.text(key)) return std::nullopt;
    out.number(static_cast<std::int64_t>(record.parseRender.size()));
    for (const auto& language : record.parseRender) {
      if (!out.text(language.language)) return std::nullopt;
    }
    out.number(static_cast<std::int64_t>(record.scanText.size()));
    for (const auto& language : record.scanText) {
      if (!out.text(language.language)) return std::nullopt;
    }
  }
  return out.take();
}

// The checks run from cheap to costly, so an outdated cache is refused after three lines. Returns
// that set no status leave the one CacheReadResult starts with.
CacheReadResult ReadDefinitionCache(std::string_view text, std::int32_t currentStamp) {
  CacheReadResult result;
  CacheLines lines(text);
  const auto signature = lines.line();
  const auto version = lines.number(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
  // A version line that is missing or not a number is an empty optional, which also differs from
  // kVersion and so ends here.
  if (!signature || *signature != kSignature || version != kVersion) {
    result.status = CacheReadStatus::kWrongSignature;
    return result;
  }
  const auto stamp = lines.number(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  if (!stamp) return result;
  // Stored before the comparison because LoadCache logs it when the cache is out of date.
  result.stamp = static_cast<std::int32_t>(*stamp);
  if (IsOutOfDate(result.stamp, currentStamp)) {
    result.status = CacheReadStatus::kOutOfDate;
    return result;
  }
  const auto entryCount = lines.number(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  if (!entryCount) return result;
  // Negative counts pass the range above and end here too. A count that is too large fails in
  // ReadEntries at the first missing line.
  if (*entryCount < kMinimumCachedEntries) {
    result.status = CacheReadStatus::kTooFewEntries;
    return result;
  }
  const auto aliasCount = lines.count(2);
  DefinitionTables tables;
  // The conditions run from left to right in the order of the file, and each reader goes on where
  // the last one stopped. Text left over at the end also refuses the cache.
  if (!aliasCount || !ReadEntries(lines, *entryCount, *aliasCount, tables) || !ReadImplementations(lines, tables) ||
      !lines.atEnd()) {
    return result;
  }
  result.tables = std::move(tables);
  result.status = CacheReadStatus::kLoaded;
  return result;
}

}  // namespace DataTypeManager
