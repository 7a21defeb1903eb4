// Writers of article records for tests: the article envelope, paragraph
// lists and paragraph records. Layouts are described at the top of
// src/layout/article/article.h, para_list.h and para.h. Run records come
// from run_record_writer.h (each with its type code). Every count and
// length can be stored instead of the true one, for broken records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/byte_writer.h"

namespace vestamar::test {

using RecordBytes = std::vector<std::uint8_t>;

inline constexpr std::uint16_t kTextParagraphKind = 1;

struct ParagraphSpec {
  std::uint16_t reserved = 0;
  std::int16_t style = 0;
  // The float bits are set from `floatRun` unless given.
  std::optional<std::uint16_t> flags;
  bool rightFloat = false;
  std::optional<RecordBytes> floatRun;  // a run record with its type code
  std::int16_t floatWidth = 0;
  std::int16_t floatExtent = 0;
  std::int16_t textTop = 0;
  std::uint16_t length = 1;  // positions, the end included
  std::uint16_t spare = 0;
  std::vector<RecordBytes> runs;
  std::optional<std::uint16_t> runCount;
};

// The paragraph record, without its kind.
void writeParagraph(ByteWriter& w, const ParagraphSpec& spec);
// A paragraph entry of kind 1: the kind and the record.
RecordBytes paragraphEntry(const ParagraphSpec& spec);
// An entry of another kind: the kind alone.
RecordBytes bareParagraphEntry(std::uint16_t kind);

// A table cell's paragraph list: its own paragraph record, a word that is
// not read, the child count and the children, each a paragraph record
// without a kind.
struct CellListSpec {
  ParagraphSpec own;
  std::uint16_t unread = 0;
  std::vector<ParagraphSpec> children;
  std::optional<std::uint16_t> childCount;
};
void writeCellList(ByteWriter& w, const CellListSpec& spec);
RecordBytes cellListRecord(const CellListSpec& spec);

struct ParaListSpec {
  std::uint16_t first = 0;
  std::uint16_t stored = 0;
  std::uint32_t totalLength = 0;
  std::vector<RecordBytes> entries;
  std::optional<std::uint16_t> count;
};
void writeParaList(ByteWriter& w, const ParaListSpec& spec);

struct AnchorSpec {
  std::string name;
  std::uint32_t value1 = 0;
  std::uint32_t value2 = 0;
  std::optional<std::int16_t> nameLength;
};

struct ArticleSpec {
  std::uint32_t first = 0;
  std::uint16_t second = 0;
  // Worked out from the other fields unless given; `extraFlags` are added.
  std::optional<std::uint32_t> flags;
  std::uint32_t extraFlags = 0;
  std::uint32_t firstAnchor = 0;
  std::optional<std::vector<AnchorSpec>> anchors;
  std::optional<std::int16_t> anchorCount;
  std::optional<std::string> showCommand;
  std::optional<ParaListSpec> header;
  std::optional<ParaListSpec> body;
};
void writeArticle(ByteWriter& w, const ArticleSpec& spec);
RecordBytes articleRecord(const ArticleSpec& spec);

}  // namespace vestamar::test
