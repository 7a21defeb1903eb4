/*
 * Turns a title description into the bytes of a "GTTL" chunk file. The byte functions each encode
 * one chunk's data with a ByteWriter; titleChunks wraps their results in a chunk tree, leaving out
 * the parts whose fields are unset, and titleFile builds that tree into bytes. Article record
 * offsets travel beside the data, through a vector that articleRecordsBytes fills while "tart" is
 * encoded. Overrides change only the stored number, so the data around a false count or length
 * stays as it was.
 */
#include "support/title_file_writer.h"

#include <algorithm>

namespace vestamar::test {

// The count is cast to 16 bits while the text is written whole, so the two agree only up to 65535
// bytes. An empty text is just the count 0.
void writeShortString(ByteWriter& w, const std::string& text) {
  w.u16(static_cast<std::uint16_t>(text.size())).text(text);
}

// The count covers the units without the terminator, so an empty string still takes four bytes:
// count 0 and the terminator unit.
void writeMultilingualString(ByteWriter& w, const std::u16string& units) {
  w.u16(static_cast<std::uint16_t>(units.size())).utf16(units, true);
}

std::vector<std::uint8_t> titleVersionBytes(const TitleVersionFields& fields) {
  ByteWriter w;
  w.u16(fields.type).u16(fields.subtype).u32(fields.publisher).u16(fields.date);
  return w.take();
}

std::vector<std::uint8_t> lemmaFontBytes(const LemmaFontFields& fields) {
  ByteWriter w;
  w.u16(0).u16(fields.lemmaLanguage);
  writeShortString(w, fields.lemmaFont);
  w.u16(fields.glossLanguage);
  writeShortString(w, fields.glossFont);
  return w.take();
}

std::vector<std::uint8_t> wordLinkBytes(const WordLinkFields& fields) {
  ByteWriter w;
  w.u16(0);
  writeShortString(w, fields.name);
  w.u16(fields.language);
  writeShortString(w, fields.font);
  return w.take();
}

// The format picks the fields of a line, and values other than 1 and 2 take the default layout.
// There `withNames` decides whether a name follows: one line without names gives 6 bytes of head
// and 8 of line, 14 in all. `withNames` has no effect on formats 1 and 2.
std::vector<std::uint8_t> interlinearBytes(const InterlinearFields& fields, bool withNames) {
  ByteWriter w;
  w.u16(fields.format).u16(fields.option);
  // A lineCount override does not change the loop below, which still writes all of `lines`.
  w.u16(fields.lineCount.value_or(static_cast<std::uint16_t>(fields.lines.size())));
  for (const InterlinearLineFields& line : fields.lines) {
    switch (fields.format) {
      case 1:
        w.u16(line.language);
        writeShortString(w, line.font);
        writeMultilingualString(w, line.displayName);
        w.u8(line.visible ? 1 : 0);
        break;
      case 2:
        w.u16(line.language);
        writeShortString(w, line.font);
        w.u32(line.lineFlags).u32(line.fieldMask);
        // This name has a 32-bit unit count, unlike the 16-bit count of format 1's display name.
        w.u32(static_cast<std::uint32_t>(line.name.size())).utf16(line.name);
        break;
      default:
        w.u32(line.lineFlags).u32(line.fieldMask);
        if (withNames) w.u32(static_cast<std::uint32_t>(line.name.size())).utf16(line.name);
        break;
    }
  }
  return w.take();
}

std::vector<std::uint8_t> nameListBytes(const std::vector<std::string>& names) {
  ByteWriter w;
  w.u16(0).u32(static_cast<std::uint32_t>(names.size()));
  for (const std::string& name : names) writeShortString(w, name);
  return w.take();
}

// The part before the first string has a fixed size: nine u32 values (36 bytes), six colours (24)
// and 12 code characters, 72 bytes in all. The strings after it vary in length, so a reader has to
// walk them in this order.
std::vector<std::uint8_t> titleDataBytes(const TitleDataFields& f) {
  ByteWriter w;
  w.u32(f.articleCount).u32(f.firstArticle).u32(f.lastArticle).u32(f.defaultArticle);
  w.u32(f.stored16).u32(f.options).u32(f.titleFlags).u32(f.stored28).u32(f.bandColorMask);
  for (const std::uint32_t colour : f.bandColors) w.u32(colour);
  w.fixedName(f.codeCharacters, 12);
  writeShortString(w, f.firstShortText);
  writeMultilingualString(w, f.title);
  writeMultilingualString(w, f.abbreviation);
  writeShortString(w, f.resourceName);
  for (const std::u16string& text : f.texts) writeMultilingualString(w, text);
  writeShortString(w, f.refMapName);
  std::vector<std::uint8_t> bytes = w.take();
  // The cut can only shorten: a cutTo at or past the end leaves the bytes alone. With cutTo 72
  // just the fixed part remains.
  if (f.cutTo && *f.cutTo < bytes.size()) bytes.resize(*f.cutTo);
  return bytes;
}

std::vector<std::uint8_t> articleRecordsBytes(const std::vector<TitleArticleFields>& articles,
                                              std::vector<std::uint32_t>* offsets) {
  ByteWriter w;
  for (const TitleArticleFields& article : articles) {
    // Taken before the record's head is written, so it points at the kind field. Two stored
    // records of 10 data bytes start at 0 and 16, since a stored head takes 6 bytes.
    if (offsets) offsets->push_back(static_cast<std::uint32_t>(w.size()));
    // For an imploded article this is still the length of the expanded data; the packed length is
    // stored separately.
    const auto length = article.length.value_or(static_cast<std::uint32_t>(article.data.size()));
    if (!article.imploded) {
      w.u16(article.kind.value_or(0)).u32(length).bytes(article.data);
      continue;
    }
    std::vector<std::uint8_t> packed = implode(article.data, article.implodeOptions);
    // The cut comes before the packed length is worked out, so the default length matches the
    // shortened bytes. To store a length that disagrees with them, set packedLength as well.
    if (article.cutPackedTo && *article.cutPackedTo < packed.size()) packed.resize(*article.cutPackedTo);
    w.u16(article.kind.value_or(1)).u16(0).u32(length);
    w.u32(article.packedLength.value_or(static_cast<std::uint32_t>(packed.size()))).bytes(packed);
  }
  return w.take();
}

ChunkFileWriter titleChunks(const TitleFileSpec& spec, std::vector<std::uint32_t>* recordOffsets) {
  ChunkFileWriter writer("GTTL");
  ChunkSpec& root = writer.root();
  if (spec.infoList) {
    ChunkSpec info("LIST", "INFO");
    if (spec.version) info.add(ChunkSpec("bkid", {}, titleVersionBytes(*spec.version)));
    if (spec.lemmaFonts) info.add(ChunkSpec("mufm", {}, lemmaFontBytes(*spec.lemmaFonts)));
    if (spec.wordLink) info.add(ChunkSpec("wlnk", {}, wordLinkBytes(*spec.wordLink)));
    if (spec.marc) info.add(ChunkSpec("marc", {}, {0, 0}));
    if (spec.ilin) info.add(ChunkSpec("ilin", {}, interlinearBytes(*spec.ilin, false)));
    if (spec.ili2) info.add(ChunkSpec("ili2", {}, interlinearBytes(*spec.ili2, true)));
    if (spec.infoFields) info.add(ChunkSpec("flds", {}, nameListBytes(*spec.infoFields)));
    root.add(std::move(info));
  }
  if (spec.misc) {
    ChunkSpec misc("misc");
    if (spec.miscFields) misc.add(ChunkSpec("flds", {}, nameListBytes(*spec.miscFields)));
    if (spec.displayLevels) misc.add(ChunkSpec("dlev", {}, nameListBytes(*spec.displayLevels)));
    root.add(std::move(misc));
  }
  if (spec.ttbl) root.add(ChunkSpec("ttbl", {}, ttblBytes(*spec.ttbl)));
  if (spec.titleData) root.add(ChunkSpec("gtdt", {}, titleDataBytes(*spec.titleData)));
  if (spec.articles) root.add(ChunkSpec("tart", {}, articleRecordsBytes(*spec.articles, recordOffsets)));
  // The second add applies to the "BAGS" chunk just added, which puts "bdir" inside it rather than
  // beside it.
  if (spec.pictures) root.add(ChunkSpec("BAGS")).add(ChunkSpec("bdir", {}, *spec.pictures));
  // Runs after the chunks are added because it looks them up by tag. Only direct children of the
  // root are searched, the first match is changed, and a tag that isn't there is ignored. Chunks a
  // caller adds to the returned writer come too late for it.
  for (const auto& stored : spec.storedLengths) {
    // Not a structured binding: clang 14 cannot capture one in a lambda.
    const std::string& tag = stored.first;
    auto chunk =
        std::find_if(root.children.begin(), root.children.end(), [&](const ChunkSpec& c) { return c.tag == tag; });
    if (chunk != root.children.end()) chunk->length = stored.second;
  }
  return writer;
}

TitleFileBytes titleFile(const TitleFileSpec& spec) {
  TitleFileBytes out;
  out.bytes = titleChunks(spec, &out.recordOffsets).build();
  return out;
}

}  // namespace vestamar::test
