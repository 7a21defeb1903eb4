// Writer of title files (chunk files of form "GTTL") for tests, tools and
// seeds: the information list "LIST"/"INFO" ("bkid", "mufm", "wlnk", "marc",
// "ilin" or "ili2", "flds"), "misc" ("flds", "dlev"), "ttbl", "gtdt", the
// article records of "tart" (stored or imploded) and "BAGS". A chunk is
// written only when its field is set. Every count, length and record kind
// can be stored instead of the true one, for broken files.
//
// Encodings: a short string is a u16 byte count and the bytes; a
// multilingual string is a u16 unit count, the units (already in the
// multilingual text's internal form) and one terminator unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/byte_writer.h"
#include "support/chunk_writer.h"
#include "support/implode_writer.h"
#include "support/ttbl_writer.h"

namespace vestamar::test {

struct TitleVersionFields {
  std::uint16_t type = 1;
  std::uint16_t subtype = 0;
  std::uint32_t publisher = 0;
  std::uint16_t date = 0;  // days since 1 January 1980
};

struct LemmaFontFields {
  std::uint16_t lemmaLanguage = 1033;
  std::string lemmaFont;
  std::uint16_t glossLanguage = 1033;
  std::string glossFont;
};

struct WordLinkFields {
  std::string name;
  std::uint16_t language = 1033;
  std::string font;
};

// One interlinear line; which fields are written depends on the format.
struct InterlinearLineFields {
  std::uint16_t language = 1033;  // formats 1 and 2
  std::string font;               // formats 1 and 2
  std::u16string displayName;     // format 1 (multilingual string)
  bool visible = true;            // format 1
  std::uint32_t lineFlags = 1;    // formats 2 and 3
  std::uint32_t fieldMask = 0;    // formats 2 and 3
  std::u16string name;            // format 2, and format 3 in "ili2"
};

struct InterlinearFields {
  std::uint16_t format = 1;
  std::uint16_t option = 0;
  std::vector<InterlinearLineFields> lines;
  std::optional<std::uint16_t> lineCount;  // stored instead of lines.size()
};

struct TitleDataFields {
  std::uint32_t articleCount = 0;
  std::uint32_t firstArticle = 0;
  std::uint32_t lastArticle = 0;
  std::uint32_t defaultArticle = 0;
  std::uint32_t stored16 = 0;
  std::uint32_t options = 0;
  std::uint32_t titleFlags = 0;
  std::uint32_t stored28 = 0;
  std::uint32_t bandColorMask = 0;
  std::uint32_t bandColors[6] = {0, 0, 0, 0, 0, 0};
  std::string codeCharacters;  // zero-padded or cut to 12 bytes
  std::string firstShortText;
  std::u16string title;
  std::u16string abbreviation;
  std::string resourceName;
  std::u16string texts[6];  // text 3, copyright, author, subtitle, text 7, text 8
  std::string refMapName;
  std::optional<std::size_t> cutTo;  // the chunk's bytes cut to a length
};

// One article record of "tart". Stored: u16 kind 0, u32 length, the bytes.
// Imploded: u16 kind 1, u16 0, u32 expanded length, u32 packed length, the
// packed bytes.
struct TitleArticleFields {
  std::vector<std::uint8_t> data;  // the article record (article_record_writer.h)
  bool imploded = false;
  ImplodeOptions implodeOptions;
  std::optional<std::uint16_t> kind;          // stored instead of 0 or 1
  std::optional<std::uint32_t> length;        // stored instead of the data's length
  std::optional<std::uint32_t> packedLength;  // stored instead of the packed length
  std::optional<std::size_t> cutPackedTo;     // the packed bytes cut to a length
};

struct TitleFileSpec {
  bool infoList = true;                       // "LIST" of form "INFO", with what is set below
  std::optional<TitleVersionFields> version;  // "bkid"
  std::optional<LemmaFontFields> lemmaFonts;  // "mufm"
  std::optional<WordLinkFields> wordLink;     // "wlnk"
  bool marc = false;                          // "marc"
  std::optional<InterlinearFields> ilin;
  std::optional<InterlinearFields> ili2;
  std::optional<std::vector<std::string>> infoFields;  // "LISTINFO"/"flds"
  bool misc = true;
  std::optional<std::vector<std::string>> miscFields;     // "misc"/"flds"
  std::optional<std::vector<std::string>> displayLevels;  // "misc"/"dlev"
  std::optional<TtblFields> ttbl;
  std::optional<TitleDataFields> titleData;                 // "gtdt"
  std::optional<std::vector<TitleArticleFields>> articles;  // "tart"
  std::optional<std::vector<std::uint8_t>> pictures;        // "BAGS" data, one "bdir" inside
  // Broken files: the stored length of the top-level chunk with this tag
  // ("tart", "gtdt", ...), instead of the true one.
  std::vector<std::pair<std::string, std::uint32_t>> storedLengths;
};

struct TitleFileBytes {
  std::vector<std::uint8_t> bytes;
  // Each article record's byte offset inside "tart", the value the article
  // index's header records carry as body offset.
  std::vector<std::uint32_t> recordOffsets;
};

TitleFileBytes titleFile(const TitleFileSpec& spec);

// The chunk tree of a title file, for callers that add chunks of their own.
ChunkFileWriter titleChunks(const TitleFileSpec& spec, std::vector<std::uint32_t>* recordOffsets = nullptr);

// The pieces, for tests of one chunk's reader.
std::vector<std::uint8_t> titleVersionBytes(const TitleVersionFields& fields);
std::vector<std::uint8_t> lemmaFontBytes(const LemmaFontFields& fields);
std::vector<std::uint8_t> wordLinkBytes(const WordLinkFields& fields);
// `withNames`: format 3 lines carry their names (the "ili2" form).
std::vector<std::uint8_t> interlinearBytes(const InterlinearFields& fields, bool withNames);
// "flds" and "dlev": u16 0, u32 count, counted names.
std::vector<std::uint8_t> nameListBytes(const std::vector<std::string>& names);
std::vector<std::uint8_t> titleDataBytes(const TitleDataFields& fields);
// "tart"; the record offsets are appended to `offsets` when given.
std::vector<std::uint8_t> articleRecordsBytes(const std::vector<TitleArticleFields>& articles,
                                              std::vector<std::uint32_t>* offsets = nullptr);

void writeShortString(ByteWriter& w, const std::string& text);
void writeMultilingualString(ByteWriter& w, const std::u16string& units);

}  // namespace vestamar::test
