// Translation between the 8-bit encodings of legacy and symbol fonts and
// Unicode. Maps are made from the headers in the language file; a map marked
// for it reads its tables from that file on its first translation.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace input {
class File;
}

namespace fontmap {
class TranslationTable;
}

class CUnicodeFontMap {
 public:
  // A map whose tables, if any, live in the language file at that path.
  explicit CUnicodeFontMap(std::string languageFilePath);
  CUnicodeFontMap(const CUnicodeFontMap&) = delete;
  CUnicodeFontMap& operator=(const CUnicodeFontMap&) = delete;
  virtual ~CUnicodeFontMap();

  // The map standing for UTF-8: no tables, so both translations give nothing;
  // callers that meet it convert with the UTF-8 functions instead.
  static CUnicodeFontMap& Utf8Map();
  bool IsUtf8() const { return this == &Utf8Map(); }

  // Reads the header fields: five short strings (the second the font name),
  // the default unit, the default byte, a 16-bit value and the
  // read-on-first-use flag. False when the data runs out.
  bool ReadHeader(input::File& file);

  // Reads this map's tables from the first "ufmp" chunk on whose header names
  // the same font. Marks the map loaded whatever happens; read errors of the
  // language file pass to the caller. A table that cannot be walked safely is
  // dropped with a log line.
  void LoadTables();
  // Reads the two tables from the file (stream-expanded data) as LoadTables
  // does once it has found this map's chunk.
  void ReadTables(input::File& file);

  // 8-bit text to 16-bit units: at most outUnits - 1 units and a terminating
  // 0 unit; answers the units written before the terminator. inLength -1
  // reads up to in's NUL. outUnits 0 writes nothing.
  int ToUnicode(char16_t* out, int outUnits, const char* in, int inLength);
  // 16-bit units to bytes: at most outBytes - 1 bytes and a terminating 0;
  // answers the bytes written before it. inUnits -1 reads up to in's NUL.
  int FromUnicode(char* out, int outBytes, const char16_t* in, int inUnits);

  const std::string& FontName() const { return texts_[1]; }
  // The language whose text the map carries: the first header text.
  const std::string& LanguageName() const { return texts_[0]; }
  // The low byte of the first of the two header words marks a map that
  // converts nothing: text passes through it as given.
  bool PassesThrough() const { return (headerValue_ & 0xFF) != 0; }
  const std::string& HeaderText(int i) const { return texts_.at(static_cast<std::size_t>(i)); }
  std::uint16_t DefaultUnit() const { return defaultUnit_; }
  std::uint8_t DefaultByte() const { return defaultByte_; }
  bool ReadsTablesOnFirstUse() const { return readOnFirstUse_ != 0; }
  bool TablesLoaded() const { return tablesLoaded_; }
  bool NameStartsWithStar() const { return nameStartsWithStar_; }
  bool NameWithoutAmpersand() const { return nameWithoutAmpersand_; }
  bool HasDecodingTable() const { return decoding_ != nullptr; }
  bool HasEncodingTable() const { return encoding_ != nullptr; }

 private:
  void loadTablesIfNeeded();

  std::string path_;
  std::array<std::string, 5> texts_;
  std::uint16_t defaultUnit_ = 0;
  std::uint8_t defaultByte_ = 0;
  std::uint16_t headerValue_ = 0;
  std::uint16_t readOnFirstUse_ = 0;
  bool tablesLoaded_ = false;
  bool nameStartsWithStar_ = false;
  bool nameWithoutAmpersand_ = true;
  std::unique_ptr<fontmap::TranslationTable> decoding_;
  std::unique_ptr<fontmap::TranslationTable> encoding_;
};
