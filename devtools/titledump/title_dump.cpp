/*
 * Turns a title file, and optionally its book index, into one text. The title's chunk tree is read
 * first, and the sections on version, names and title data each look up their chunk by path in it.
 * The index then supplies, article by article, the offset at which the record reader finds that
 * article's record in the title's "tart" chunk. The text is gathered in memory and returned only
 * at the end, so an exception from any step leaves the caller with no partial dump.
 */
#include "titledump/title_dump.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "core/port/utf16_text.h"
#include "files/implode/expand_imploded.h"
#include "files/input/file.h"
#include "files/input/read_values.h"
#include "files/riff/chunk_file.h"
#include "indexes/article/article_index.h"
#include "indexes/book/bk_index.h"
#include "text/mlstring/mlstring.h"

namespace vestamar::test {
namespace {

constexpr std::size_t kExpandStep = 16384;
// An imploded copy of at most 518 bytes takes at least 9 bits, so a packed
// stream never expands to more than 512 times its length; a larger stated
// length is a broken record, refused before anything is allocated.
constexpr std::uint64_t kMaxExpansion = 512;

// Other reads move the file's position, so each walk of the tree starts by going back to 0.
std::unique_ptr<riff::Chunk> titleTree(input::File& title) {
  title.seek(0);
  return riff::readChunkTree(title, riff::makeTag("GTTL"));
}

// The first character is the tag's lowest byte: 0x4C545447 gives "GTTL".
std::string tagText(riff::Tag tag) {
  std::string text;
  for (int i = 0; i < 4; ++i) text += static_cast<char>((tag >> (8 * i)) & 0xFF);
  return text;
}

std::string hex(std::uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%X", value);
  return buffer;
}

std::string utf8(const std::u16string& text) { return Utf16TextToUtf8(text.c_str()); }

// The count leaves out one closing unit, which is read with the text and then dropped. A count of
// 0 therefore still consumes one unit and gives an empty string. Adding 1u keeps the sum unsigned
// and wider than 16 bits, so a count of 65535 reads 65536 units.
std::u16string readMultilingual(input::File& file) {
  const auto count = input::ReadValue<std::uint16_t>(file);
  std::vector<std::uint16_t> units = input::ReadArray<std::uint16_t>(file, count + 1u);
  return std::u16string(units.begin(), units.end() - 1);
}

std::string readShort(input::File& file) {
  std::string text;
  input::ReadShortString(file, text);
  return text;
}

void listChunks(std::ostream& out, const riff::Chunk& chunk, const std::string& path) {
  std::vector<std::pair<riff::Tag, riff::Tag>> seen;
  for (const riff::Chunk& sub : chunk) {
    const auto key = std::make_pair(sub.tag(), sub.form());
    // Siblings may share both tag and form; the number of equal ones already seen tells their
    // paths apart, so the third of a kind gets index 2.
    const auto index = static_cast<std::size_t>(std::count(seen.begin(), seen.end(), key));
    seen.push_back(key);
    const std::string subPath = riff::makeChunkPath(path, sub.tag(), sub.form(), index);
    out << "  " << subPath << " offset " << sub.offset() << " length " << sub.length() << "\n";
    listChunks(out, sub, subPath);
  }
}

void dumpVersion(std::ostream& out, input::File& title, const riff::Chunk& root) {
  const auto bkid = riff::Chunk::findPath(root, "\\LISTINFO\\bkid");
  if (!bkid) return;
  input::Range range = riff::chunkRange(title, *bkid);
  const auto type = input::ReadValue<std::uint16_t>(range);
  const auto subtype = input::ReadValue<std::uint16_t>(range);
  const auto publisher = input::ReadValue<std::uint32_t>(range);
  const auto date = input::ReadValue<std::uint16_t>(range);
  out << "version: type " << type << " subtype " << subtype << " publisher " << publisher << " date " << date << "\n";
}

void dumpFieldNames(std::ostream& out, input::File& title, const riff::Chunk& root, const char* path) {
  const auto flds = riff::Chunk::findPath(root, path);
  if (!flds) return;
  input::Range range = riff::chunkRange(title, *flds);
  input::ReadValue<std::uint16_t>(range);
  const auto count = input::ReadValue<std::uint32_t>(range);
  // The count comes from the file, so it is checked at two bytes a name before the loop relies on
  // it.
  input::CheckItemCount(range, count, 2);
  out << "names " << path << ":";
  for (std::uint32_t i = 0; i < count; ++i) out << " \"" << readShort(range) << "\"";
  out << "\n";
}

void dumpTitleData(std::ostream& out, input::File& title, const riff::Chunk& root) {
  const auto gtdt = riff::Chunk::findPath(root, "\\gtdt");
  if (!gtdt) {
    out << "title data: none\n";
    return;
  }
  input::Range range = riff::chunkRange(title, *gtdt);
  // The fixed part is 15 words and 12 bytes, 72 bytes in all. The strings after it vary in length
  // and are found only by reading on from there, so the reads below must keep the file's order.
  const std::vector<std::uint32_t> words = input::ReadArray<std::uint32_t>(range, 15);
  const std::vector<std::uint8_t> codes = input::ReadArray<std::uint8_t>(range, 12);
  out << "title data: count " << words[0] << " first " << words[1] << " last " << words[2] << " default " << words[3]
      << " options " << hex(words[5]) << " flags " << hex(words[6]) << " band mask " << hex(words[8]) << "\n";
  out << "code characters:";
  for (const std::uint8_t c : codes) out << " " << hex(c);
  out << "\n";
  // Not printed, but it has to be read to reach the title behind it.
  const std::string firstShort = readShort(range);
  out << "title: " << utf8(readMultilingual(range)) << "\n";
  out << "abbreviation: " << utf8(readMultilingual(range)) << "\n";
  out << "resource name: " << readShort(range) << "\n";
  static const char* const kTextNames[] = {"text 3", "copyright", "author", "subtitle", "text 7", "text 8"};
  for (const char* name : kTextNames) {
    // An empty text is left out of the dump, yet it is still read, since the next one starts where
    // it ends.
    const std::u16string text = readMultilingual(range);
    if (!text.empty()) out << name << ": " << utf8(text) << "\n";
  }
  out << "reference map: " << readShort(range) << "\n";
}

std::string recordSummary(const TitleArticleRecord& record) {
  std::string text = record.kind == 0 ? "stored" : "imploded from " + std::to_string(record.packedLength);
  return text + ", " + std::to_string(record.data.size()) + " bytes";
}

void dumpBytes(std::ostream& out, const std::vector<std::uint8_t>& data) {
  char buffer[24];
  // Each row covers 16 bytes and the last may be shorter: 20 bytes give row 000000 with sixteen
  // and row 000010 with four. Empty data prints no row.
  for (std::size_t i = 0; i < data.size(); i += 16) {
    std::snprintf(buffer, sizeof buffer, "%06zX", i);
    out << "  " << buffer << ":";
    for (std::size_t j = i; j < std::min(data.size(), i + 16); ++j) {
      std::snprintf(buffer, sizeof buffer, " %02X", data[j]);
      out << buffer;
    }
    out << "\n";
  }
}

}  // namespace

TitleArticleRecord readTitleArticleRecord(input::File& title, std::uint32_t recordOffset) {
  const std::unique_ptr<riff::Chunk> root = titleTree(title);
  const auto tart = root->find(riff::makeTag("tart"), 0);
  if (tart == root->end()) throw std::runtime_error("the title file has no article records (\"tart\")");
  input::Range range = riff::chunkRange(title, *tart);
  // The offset counts from the start of the "tart" range, not of the file. A stored record is then
  // kind, 32-bit length and bytes; an imploded one has a 16-bit value after the kind, which is
  // skipped, then the expanded length, the packed length and the packed stream.
  range.seek(recordOffset);
  TitleArticleRecord record;
  record.kind = input::ReadValue<std::uint16_t>(range);
  if (record.kind == 0) {
    const auto length = input::ReadValue<std::uint32_t>(range);
    record.data = input::ReadArray<std::uint8_t>(range, length);
    return record;
  }
  if (record.kind != 1) {
    throw std::runtime_error("article record at " + std::to_string(recordOffset) + " has kind " +
                             std::to_string(record.kind) + ", neither stored (0) nor imploded (1)");
  }
  input::ReadValue<std::uint16_t>(range);
  const auto length = input::ReadValue<std::uint32_t>(range);
  record.packedLength = input::ReadValue<std::uint32_t>(range);
  input::CheckItemCount(range, record.packedLength, 1);
  // The product is taken in 64 bits because 32 would wrap: 8388608 packed bytes times 512 is
  // exactly 2^32, which would become 0. As an example, 100 packed bytes may state at most 51200,
  // and 0 packed bytes only 0.
  if (length > std::uint64_t{record.packedLength} * kMaxExpansion) {
    throw std::runtime_error("article record at " + std::to_string(recordOffset) + " states " + std::to_string(length) +
                             " expanded bytes, more than " + std::to_string(record.packedLength) +
                             " packed bytes can hold");
  }
  record.data.resize(length);
  std::vector<std::uint8_t> scratch(kExpandStep);
  // The step stays between 1 and the scratch buffer's size: 300 packed bytes give 300, 40000 give
  // 16384, and 0 gives 1.
  const std::size_t step = std::max<std::size_t>(1, std::min<std::size_t>(record.packedLength, kExpandStep));
  const std::size_t written = input::ExpandImploded(range, scratch.data(), step, record.data.data(), length);
  // Cut to what was really expanded, so the size shown in the dump is the number of bytes
  // produced, not the length the record states.
  record.data.resize(written);
  return record;
}

std::string dumpTitle(input::File& title, input::File* index, const TitleDumpOptions& options) {
  std::ostringstream out;
  const std::unique_ptr<riff::Chunk> root = titleTree(title);
  out << "title file: " << title.length() << " bytes, form " << tagText(root->form()) << "\n";
  out << "chunks:\n";
  listChunks(out, *root, "");
  dumpVersion(out, title, *root);
  if (riff::Chunk::findPath(*root, "\\LISTINFO\\marc")) out << "marc record: present\n";
  dumpFieldNames(out, title, *root, "\\LISTINFO\\flds");
  dumpFieldNames(out, title, *root, "\\misc\\flds");
  dumpFieldNames(out, title, *root, "\\misc\\dlev");
  dumpTitleData(out, title, *root);
  // Without an index there are no offsets to follow, so the dump ends here and a requested article
  // is ignored. The same holds below for an index that has no article index.
  if (!index) return out.str();

  index->seek(0);
  indexes::CBkIndex book(index);
  book.Open(*index, nullptr, "\\", false);
  const indexes::CArticleIndex* articles = book.GetArticleIndex();
  if (!articles) {
    out << "articles: the index has no article index\n";
    return out.str();
  }
  const std::int32_t count = articles->GetArticleCount();
  out << "articles: " << count << "\n";
  for (std::int32_t a = 0; a < count; ++a) {
    indexes::ArticleIndexHdr hdr;
    articles->GetArticleHdr(a, hdr);
    const auto offset = static_cast<std::uint32_t>(hdr.bodyOffset);
    // Every record is read and expanded in full just to be listed, so one broken record ends the
    // whole dump with its exception. Each call also reads the chunk tree again.
    const TitleArticleRecord record = readTitleArticleRecord(title, offset);
    out << "  article " << a << " at " << offset << ": " << recordSummary(record);
    if (hdr.HasTitle()) {
      CMLString name;
      articles->GetKeyString(hdr.titleOffset, name);
      out << " \"" << utf8(std::u16string(name.GetText().begin(), name.GetText().end())) << "\"";
    }
    out << "\n";
  }
  if (options.article) {
    const std::int32_t a = *options.article;
    // Articles are numbered from 0, so with a count of 3 the numbers 0 to 2 pass. The check must
    // come before the header is fetched by that number.
    if (a < 0 || a >= count) throw std::runtime_error("no article " + std::to_string(a) + " in the index");
    indexes::ArticleIndexHdr hdr;
    articles->GetArticleHdr(a, hdr);
    const TitleArticleRecord record = readTitleArticleRecord(title, static_cast<std::uint32_t>(hdr.bodyOffset));
    out << "article " << a << "\nrecord: " << (record.kind == 0 ? "stored" : "imploded") << "\n";
    out << "length: " << record.data.size() << "\n";
    dumpBytes(out, record.data);
  }
  return out.str();
}

}  // namespace vestamar::test
