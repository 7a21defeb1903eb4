/*
 * Turns a description of languages, font maps, collation tables and character tables into the
 * bytes of a "LANG" chunk file. Small helpers each lay out one structure with a ByteWriter, and
 * writeLanguageFile wraps their results in chunks in a fixed order. Character values, case pairs
 * and font map tables pass through expandedStream, while the other chunks hold their bytes
 * directly. The two trie builders only fill in table descriptions, which translationTableBytes
 * later lays out. No state is kept between calls.
 */
#include "support/language_file_writer.h"

#include <algorithm>
#include <stdexcept>

#include "support/byte_writer.h"
#include "support/chunk_writer.h"
#include "support/expanded_writer.h"

namespace vestamar::test {
namespace {

// The length prefix counts bytes, not characters. Longer text is refused, since a cut length would
// make every following field be read from the wrong place.
void shortString(ByteWriter& w, const std::string& text) {
  if (text.size() > 0xFFFF) throw std::invalid_argument("a short string holds at most 65535 bytes");
  w.u16(static_cast<std::uint16_t>(text.size())).text(text);
}

std::vector<std::uint8_t> expandedStream(std::vector<std::uint8_t> content) {
  StreamExpandedWriter stream(4096);
  // Stored records hold at most 32767 bytes each.
  constexpr std::size_t kRecord = 0x7FFF;
  // The loop below adds nothing for empty content, so one empty record is stored explicitly.
  if (content.empty()) return stream.stored({}).build();
  // Content is cut at kRecord: 70000 bytes become records of 32767, 32767 and 4466 bytes.
  for (std::size_t at = 0; at < content.size(); at += kRecord) {
    const std::size_t end = std::min(content.size(), at + kRecord);
    stream.stored(std::vector<std::uint8_t>(content.begin() + static_cast<std::ptrdiff_t>(at),
                                            content.begin() + static_cast<std::ptrdiff_t>(end)));
  }
  return stream.build();
}

// Each pair takes four bytes (16-bit character, value, a zero byte), so three pairs make 2 + 12 =
// 14 bytes before they are wrapped as a stream.
std::vector<std::uint8_t> characterValues(const std::vector<std::pair<std::uint16_t, std::uint8_t>>& values) {
  ByteWriter w;
  w.u16(static_cast<std::uint16_t>(values.size()));
  for (const auto& [ch, value] : values) w.u16(ch).u8(value).u8(0);
  return expandedStream(w.take());
}

void casePairs(ByteWriter& w, const std::vector<std::pair<std::uint16_t, std::uint16_t>>& pairs) {
  w.u16(static_cast<std::uint16_t>(pairs.size()));
  for (const auto& [upper, lower] : pairs) w.u16(upper).u16(lower);
}

}  // namespace

// Every entry is a leaf whose offset points at a length byte followed by the output. Keys 0x41
// writing 61 and 0x42 writing 62 63 give the blob 01 61 02 62 63 and the offsets 0 and 2. The
// length is one byte, so an output may have at most 255 bytes.
TranslationTableFields TranslationTableFields::flat(
    std::uint16_t flags, const std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>>& keys) {
  TranslationTableFields table;
  table.flags = flags;
  table.topLevelCount = static_cast<std::uint16_t>(keys.size());
  for (const auto& [key, output] : keys) {
    table.entries.push_back({0, 0, static_cast<std::uint16_t>(table.blob.size()), key});
    table.blob.push_back(static_cast<std::uint8_t>(output.size()));
    table.blob.insert(table.blob.end(), output.begin(), output.end());
  }
  return table;
}

// Builds two levels: first an entry for each low byte, then the high bytes of each as its
// children. Units 0x0041, 0x0141 and 0x0042 give top entries 0x41 (two children from index 2) and
// 0x42 (one child from index 4), then the children at indexes 2, 3 and 4. The ordered maps keep
// the keys ascending among siblings.
TranslationTableFields TranslationTableFields::unitsToBytes(const std::map<char16_t, char>& pairs) {
  std::map<std::uint8_t, std::map<std::uint8_t, char>> byLow;
  for (auto [unit, byte] : pairs)
    byLow[static_cast<std::uint8_t>(unit & 0xFF)][static_cast<std::uint8_t>(unit >> 8)] = byte;
  TranslationTableFields t;
  t.flags = 1;  // 16-bit input
  t.topLevelCount = static_cast<std::uint16_t>(byLow.size());
  // Children begin right after the top-level entries. The indexes given out here hold only because
  // the second loop walks byLow in the same order as the first.
  auto next = static_cast<std::uint16_t>(byLow.size());
  for (const auto& [low, highs] : byLow) {
    // A low byte alone has no output, so 0xFFFF stands where a leaf has its blob offset.
    t.entries.push_back(TrieEntryFields{static_cast<std::uint16_t>(highs.size()), next, 0xFFFF, low});
    next = static_cast<std::uint16_t>(next + highs.size());
  }
  for (const auto& [low, highs] : byLow) {
    for (auto [high, byte] : highs) {
      t.entries.push_back(TrieEntryFields{0, 0, static_cast<std::uint16_t>(t.blob.size()), high});
      t.blob.push_back(1);
      t.blob.push_back(static_cast<std::uint8_t>(byte));
    }
  }
  return t;
}

std::vector<std::uint8_t> languageRecordBytes(const LanguageRecordFields& r) {
  ByteWriter w;
  if (r.version == 0)
    w.u16(r.id);
  else
    w.u16(r.version).u16(r.id);
  w.u16(r.group).u16(r.direction).u8(r.charSet);
  shortString(w, r.firstText);
  shortString(w, r.name);
  shortString(w, r.thirdText);
  if (r.version != 0) {
    shortString(w, r.font);
    w.u8(r.fontByte);
  }
  for (const std::string& text : r.otherTexts) shortString(w, text);
  shortString(w, r.outputOrdering);
  shortString(w, r.inputOrdering);
  shortString(w, r.lastText);
  w.u16(0).u16(0).u16(0);
  w.u16(r.collation).u16(r.phonetic);
  return w.take();
}

// Holds no tables, so the same bytes serve as an item of the "pcfm" list and as the start of a
// "ufmp" chunk.
std::vector<std::uint8_t> fontMapHeaderBytes(const FontMapFields& map) {
  ByteWriter w;
  for (const std::string& text : map.texts) shortString(w, text);
  w.u16(map.defaultUnit).u8(map.defaultByte).u16(map.value).u16(map.readOnFirstUse);
  return w.take();
}

// Six bytes of header, eight per entry, then the blob behind its 16-bit size: two entries and a
// blob of five bytes make 6 + 16 + 2 + 5 = 29 bytes.
std::vector<std::uint8_t> translationTableBytes(const TranslationTableFields& table) {
  ByteWriter w;
  w.u16(table.flags).u16(table.topLevelCount).u16(static_cast<std::uint16_t>(table.entries.size()));
  for (const TrieEntryFields& e : table.entries) w.u16(e.childCount).u16(e.firstChild).u16(e.outputOffset).u8(e.key).u8(0);
  w.u16(static_cast<std::uint16_t>(table.blob.size())).bytes(table.blob);
  return w.take();
}

std::vector<std::uint8_t> fontMapTablesStream(const TranslationTableFields& decoding,
                                              const TranslationTableFields& encoding) {
  // The tables follow each other without a separator. The counts inside the first one tell where
  // the second begins, so the order, decoding before encoding, must stay.
  std::vector<std::uint8_t> content = translationTableBytes(decoding);
  const std::vector<std::uint8_t> second = translationTableBytes(encoding);
  content.insert(content.end(), second.begin(), second.end());
  return expandedStream(std::move(content));
}

std::vector<std::uint8_t> writeLanguageFile(const LanguageFileContents& contents) {
  ChunkFileWriter file("LANG");
  ChunkSpec& root = file.root();
  if (contents.firstLanguage) root.add(ChunkSpec("flng", "", ByteWriter().u16(*contents.firstLanguage).take()));

  if (contents.layout == LanguageFileContents::FontMapLayout::List && !contents.fontMaps.empty()) {
    ByteWriter list;
    list.u16(static_cast<std::uint16_t>(contents.fontMaps.size()));
    for (const FontMapFields& map : contents.fontMaps) list.bytes(fontMapHeaderBytes(map));
    root.add(ChunkSpec("pcfm", "", list.take()));
  }
  for (const CollationFields& c : contents.collations) {
    ByteWriter w;
    w.u16(c.id).u16(static_cast<std::uint16_t>(c.entries.size()));
    for (const auto& entry : c.entries)
      for (std::uint16_t v : entry) w.u16(v);
    root.add(ChunkSpec("coll", "", w.take()));
  }
  for (const CollationFields& p : contents.phonetics) {
    ByteWriter w;
    w.u16(p.id).u16(static_cast<std::uint16_t>(p.entries.size()));
    // Phonetic entries take five bytes, against ten for a collation entry. The last two values of
    // the array are not written.
    for (const auto& entry : p.entries) w.u16(entry[0]).u16(entry[1]).u8(static_cast<std::uint8_t>(entry[2]));
    root.add(ChunkSpec("phon", "", w.take()));
  }
  for (const LanguageRecordFields& record : contents.languages) root.add(ChunkSpec("ldat", "", languageRecordBytes(record)));
  if (!contents.classes.empty()) root.add(ChunkSpec("chrc", "", characterValues(contents.classes)));
  if (!contents.types.empty()) root.add(ChunkSpec("ctyp", "", characterValues(contents.types)));
  // writeCaseChunk forces the chunk out even when both lists are empty; it then holds two zero
  // counts.
  if (contents.writeCaseChunk || !contents.upperCasing.empty() || !contents.lowerCasing.empty()) {
    ByteWriter w;
    casePairs(w, contents.upperCasing);
    casePairs(w, contents.lowerCasing);
    root.add(ChunkSpec("case", "", expandedStream(w.take())));
  }
  for (const FontMapFields& map : contents.fontMaps) {
    const bool listed = contents.layout == LanguageFileContents::FontMapLayout::List;
    // A listed map without tables is already complete in "pcfm". One with tables still gets its
    // own chunk, which repeats the header.
    if (listed && !map.tables) continue;
    std::vector<std::uint8_t> data = fontMapHeaderBytes(map);
    if (map.tables) {
      const std::vector<std::uint8_t> tables = fontMapTablesStream(map.tables->first, map.tables->second);
      // Only the tables are in stream form; the header before them stays plain.
      data.insert(data.end(), tables.begin(), tables.end());
    }
    root.add(ChunkSpec("ufmp", "", std::move(data)));
  }
  return file.build();
}

}  // namespace vestamar::test
