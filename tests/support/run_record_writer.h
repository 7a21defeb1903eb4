// Writers of the run records of article streams, for tests: each writes the
// u16 type code and the record of that type. Layouts are described at the top
// of src/layout/runs/run.h (common header and link block), mark_run.h,
// tab_run.h, embedded_runs.h and document_level_run.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/byte_writer.h"

namespace vestamar::test {

// The extended link block (link length 0xF00D). The optional fields store
// a value instead of the true one, for broken blocks.
struct LinkBlockSpec {
  std::uint16_t parts = 0x0003;
  std::uint16_t version = 1;
  std::vector<std::string> links;
  std::vector<std::uint32_t> numbers;
  std::optional<std::uint16_t> linkCount;
  std::optional<std::int16_t> linkLength;  // stored for every link
  std::optional<std::uint16_t> numberCount;
};

struct RunHeaderSpec {
  std::uint16_t flags = 0;
  std::string link;  // the single link; empty: none
  std::optional<LinkBlockSpec> block;  // wins over the single link
  std::optional<std::uint16_t> linkLength;  // stored instead of the link's length
};

// The common header alone (no type code).
void writeRunHeader(ByteWriter& w, const RunHeaderSpec& header);

// Run types.
inline constexpr std::uint16_t kTextRunType = 17;
inline constexpr std::uint16_t kCompactTextRunType = 18;
inline constexpr std::uint16_t kFieldTextRunType = 19;
inline constexpr std::uint16_t kDataTypeRunType = 82;
inline constexpr std::uint16_t kTabRunType = 33;
inline constexpr std::uint16_t kPositionedTabRunType = 34;
inline constexpr std::uint16_t kMetafileRunType = 49;
inline constexpr std::uint16_t kEmbeddedRunType = 65;
inline constexpr std::uint16_t kMarkRunType = 81;
inline constexpr std::uint16_t kSpecialRunType = 113;
inline constexpr std::uint16_t kFieldRunType = 129;
inline constexpr std::uint16_t kDocumentLevelRunType = 769;
inline constexpr std::uint16_t kInputRunType = 1025;
inline constexpr std::uint16_t kDynamicInsertRunType = 1281;

void writeRunType(ByteWriter& w, std::uint16_t type);
void writeTabRun(ByteWriter& w, std::uint16_t type, const RunHeaderSpec& header = {});
void writeSpecialRun(ByteWriter& w, std::uint16_t flags, std::uint32_t value);
void writeFieldRun(ByteWriter& w);
void writeEmbeddedRun(ByteWriter& w, const RunHeaderSpec& header, const std::string& data);
// `storedLength` stands for the metafile's length instead of its bytes'.
void writeMetafileRun(ByteWriter& w, const RunHeaderSpec& header, std::int16_t widthTwips, std::int16_t heightTwips,
                      const std::vector<std::uint8_t>& metafile,
                      std::optional<std::uint32_t> storedLength = std::nullopt);
void writeDocumentLevelRun(ByteWriter& w, std::uint16_t flags, std::uint32_t value, std::uint8_t flag);
// An input field's record: its texts are stored as 16-bit units.
struct InputRunFields {
  std::uint16_t flags = 0;
  std::uint16_t rows = 1;
  std::uint16_t size = 20;
  std::uint16_t format = 0;
  std::u16string text1;
  std::u16string text2;
};
void writeInputRun(ByteWriter& w, const InputRunFields& fields);
void writeDynamicInsertRun(ByteWriter& w, std::uint16_t flags, std::uint16_t format, const std::string& text1,
                           const std::string& text2, const std::string& text3);

// Text runs. The text is stored as UTF-16 (set 0xF0) or, with `charSet`,
// as bytes of that set; `count` stands for the stored count when given (the
// text is written as it is).
struct TextRunSpec {
  std::uint16_t type = 17;
  RunHeaderSpec header;  // types 17 and 19
  std::uint32_t fields = 0;  // type 19
  std::uint16_t language = 1033;  // types 17 and 19
  std::u16string text;
  std::optional<std::uint8_t> charSet;  // bytes of `bytes` in that set
  std::string bytes;
  std::optional<std::uint16_t> count;
  std::uint16_t format = 0;
};
void writeTextRun(ByteWriter& w, const TextRunSpec& spec);

// A data-type run: flags, options, the text's length (or `storedLength`),
// the text and its zero byte.
void writeDataTypeRun(ByteWriter& w, std::uint16_t flags, std::uint16_t options, const std::string& text,
                      std::optional<std::uint32_t> storedLength = std::nullopt);

// Marks. Texts of types 1, 3, 7, 16 and 32, and Bible reference texts of
// types 2 and 6, behind a u16 length (stored instead when given).
void writeTextMark(ByteWriter& w, std::uint16_t flags, std::uint16_t markType, const std::string& text,
                   std::optional<std::uint16_t> storedLength = std::nullopt);
void writeVerseNumberMark(ByteWriter& w, std::uint16_t flags, std::int16_t v, std::int16_t n, std::int16_t p);
// Type 8: the scheme's name and the values in the compact form.
void writeScriptureMark(ByteWriter& w, std::uint16_t flags, const std::string& scheme,
                        const std::vector<std::uint32_t>& values);
// A mark of another type, which has nothing after its type.
void writeBareMark(ByteWriter& w, std::uint16_t flags, std::uint16_t markType);

}  // namespace vestamar::test
