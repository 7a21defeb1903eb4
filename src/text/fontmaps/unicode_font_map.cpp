/*
 * Reads a font map's header and its two translation tables, and converts text through them.
 * ReadHeader has to come first, since the name it reads is what LoadTables searches for and its
 * flag decides whether tables are loaded on demand. Both conversions trigger that loading, pass
 * the text to translate as little-endian bytes and terminate the output themselves. A map without
 * the table a conversion needs gives an empty, terminated result.
 */
#include "text/fontmaps/unicode_font_map.h"

#include <cstring>
#include <optional>
#include <utility>

#include "core/log/log.h"
#include "core/unicode/wide_text.h"
#include "files/expanded/stcomp_file.h"
#include "files/input/mmap_file.h"
#include "files/input/read_values.h"
#include "files/io/describe_load_error.h"
#include "files/io/exceptions.h"
#include "files/riff/chunk_file.h"
#include "text/fontmaps/chunk_data.h"
#include "text/fontmaps/translation_table.h"

namespace {

constexpr riff::Tag kLanguageForm = riff::makeTag("LANG");
constexpr riff::Tag kFontMapChunk = riff::makeTag("ufmp");

// Reads one table and keeps it only when it can be walked safely.
std::unique_ptr<fontmap::TranslationTable> readCheckedTable(input::File& file, std::uint16_t expectedFlags,
                                                            const std::string& fontName, const char* direction) {
  auto table = std::make_unique<fontmap::TranslationTable>();
  table->read(file);
  // Checked before the table is handed out, because translate does not test offsets as it walks. A
  // dropped table leaves the other direction usable.
  if (auto fault = table->fault(expectedFlags)) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, "FontMap", "Dropping the %s table of font map \"%s\": %s", direction, fontName.c_str(),
                 fault->c_str());
    return nullptr;
  }
  return table;
}

}  // namespace

CUnicodeFontMap::CUnicodeFontMap(std::string languageFilePath) : path_(std::move(languageFilePath)) {}

CUnicodeFontMap::~CUnicodeFontMap() = default;

CUnicodeFontMap& CUnicodeFontMap::Utf8Map() {
  // IsUtf8 compares addresses, so there has to be exactly one such object. Its read-on-first-use
  // flag stays 0, so translating with it opens no file.
  static CUnicodeFontMap map{std::string()};
  return map;
}

bool CUnicodeFontMap::ReadHeader(input::File& file) {
  try {
    // The order of these reads is the header's layout in the file.
    for (std::string& text : texts_) input::ReadShortString(file, text);
    defaultUnit_ = input::ReadValue<std::uint16_t>(file);
    defaultByte_ = input::ReadValue<std::uint8_t>(file);
    headerValue_ = input::ReadValue<std::uint16_t>(file);
    readOnFirstUse_ = input::ReadValue<std::uint16_t>(file);
  } catch (const io::Exception& error) {
    // The caller stops at this header: the log says why.
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, "FontMap", "Cannot read a font map header of %s: %s",
                 path_.empty() ? "the language file" : path_.c_str(),
                 io::DescribeLoadError(error, kLanguageForm).c_str());
    // Fields read before the failure keep their new values, while the two name flags below are not
    // updated.
    return false;
  }
  const std::string& name = FontName();
  // "*Foo" sets both flags, "&Foo" clears both, and an empty name gives false and true.
  nameStartsWithStar_ = !name.empty() && name[0] == '*';
  nameWithoutAmpersand_ = name.empty() || name[0] != '&';
  return true;
}

void CUnicodeFontMap::ReadTables(input::File& file) {
  // Both tables come from one expanded stream, so decoding must be read before encoding. A faulty
  // decoding table has still been read to its end, which leaves the stream at the start of the
  // next one.
  input::StCompFile data(file);
  decoding_ = readCheckedTable(data, fontmap::kWideOutput, FontName(), "decoding");
  encoding_ = readCheckedTable(data, fontmap::kWideInput, FontName(), "encoding");
}

void CUnicodeFontMap::LoadTables() {
  // Marked first, so that a failed read is not tried again on every use.
  tablesLoaded_ = true;
  if (path_.empty()) return;
  input::MmapFile file(path_.c_str());
  const std::unique_ptr<riff::Chunk> root = riff::readChunkTree(file, kLanguageForm);
  auto chunk = root->find(kFontMapChunk, 0);
  for (; chunk != root->end(); ++chunk) {
    std::optional<input::Range> range = fontmap::ChunkData(file, *chunk);
    CUnicodeFontMap header{std::string()};
    // A chunk without data or with an unreadable header ends the search; chunks after it are not
    // tried.
    if (!range || !header.ReadHeader(*range)) return;
    if (header.FontName() == FontName()) {
      // Reading the header has moved the range to the first byte after it, which is where the
      // tables are read from.
      ReadTables(*range);
      return;
    }
  }
}

void CUnicodeFontMap::loadTablesIfNeeded() {
  // A map without the flag keeps what ReadTables gave it, if anything.
  if (!tablesLoaded_ && ReadsTablesOnFirstUse()) LoadTables();
}

int CUnicodeFontMap::ToUnicode(char16_t* out, int outUnits, const char* in, int inLength) {
  if (out == nullptr || outUnits <= 0) return 0;
  // Terminated before any other exit, so the caller has a valid empty string even if loading
  // throws.
  out[0] = 0;
  if (in == nullptr) return 0;
  loadTablesIfNeeded();
  if (decoding_ == nullptr) return 0;
  const std::size_t inBytes = inLength < 0 ? std::strlen(in) : static_cast<std::size_t>(inLength);
  // Room for the terminator is kept back.
  const std::size_t capacityBytes = (static_cast<std::size_t>(outUnits) - 1) * 2;
  // With outUnits 10 the capacity is 18 bytes: 9 units, plus the slot kept for the terminator.
  // Going through bytes makes the result independent of the machine's byte order.
  std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[capacityBytes + 1]);
  const std::size_t written = decoding_->translate(reinterpret_cast<const std::uint8_t*>(in), inBytes, bytes.get(),
                                                   capacityBytes, {defaultUnit_, defaultByte_});
  // Exact, because readCheckedTable accepts only a 16-bit output table here and translate writes
  // that in whole units.
  const std::size_t units = written / 2;
  for (std::size_t i = 0; i < units; ++i)
    out[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  out[units] = 0;
  return static_cast<int>(units);
}

int CUnicodeFontMap::FromUnicode(char* out, int outBytes, const char16_t* in, int inUnits) {
  if (out == nullptr || outBytes <= 0) return 0;
  out[0] = 0;
  // Empty input returns before the tables are loaded.
  if (in == nullptr || inUnits == 0) return 0;
  loadTablesIfNeeded();
  if (encoding_ == nullptr) return 0;
  const std::size_t units = inUnits < 0 ? WideStrLen(in) : static_cast<std::size_t>(inUnits);
  std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[units * 2 + 1]);
  // The encoding trie is keyed by low byte, then high byte: 0x2022 is laid out as 0x22, 0x20.
  for (std::size_t i = 0; i < units; ++i) {
    bytes[2 * i] = static_cast<std::uint8_t>(in[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<std::uint8_t>(in[i] >> 8);
  }
  const std::size_t written = encoding_->translate(bytes.get(), units * 2, reinterpret_cast<std::uint8_t*>(out),
                                                   static_cast<std::size_t>(outBytes) - 1, {defaultUnit_, defaultByte_});
  // At most outBytes - 1 bytes were written, so this index is within the buffer.
  out[written] = 0;
  return static_cast<int>(written);
}
