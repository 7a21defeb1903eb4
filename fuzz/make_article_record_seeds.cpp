// Writes article records into <folder>/article_record as the starting corpus
// of the article record fuzz program: whole articles (anchors, show command,
// header and body, floats, merged and break runs, an unknown paragraph kind)
// and articles of one paragraph holding every run type, marks of every type,
// text runs of each record type, data-type runs, headers with single links
// and extended link blocks, and broken blocks; and table cell paragraph
// lists.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "../tests/layout/runs/run_fakes.h"
#include "entry_points.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "layout/article/run_factory.h"
#include "support/article_record_writer.h"
#include "support/byte_writer.h"
#include "support/files.h"
#include "support/interlinear_record_writer.h"
#include "support/picture_stream_writer.h"
#include "support/run_record_writer.h"
#include "support/table_record_writer.h"

namespace {

using namespace vestamar::test;

// Builds binary article records from specs and writes each to a file of its own. A test fills a
// ByteWriter with run records, takes the bytes and passes them to WriteArticle, where AsArticle
// counts the runs by reading them back and wraps them as a one-paragraph article. FullArticle, the
// cell lists and the tables go around that path, because they are built from whole paragraph
// specs. FullBlock gives the well-formed link block that the broken variants alter one field at a
// time.
LinkBlockSpec FullBlock() {
  LinkBlockSpec block;
  block.links = {"bible.43.3.16", "strongs.g3056"};
  block.numbers = {1, 2, 3};
  return block;
}

// The run records as the one paragraph of an article's body; the run count
// is what the fuzz program's title reads of the stream.
std::vector<std::uint8_t> AsArticle(const std::vector<std::uint8_t>& stream) {
  // CreateRun reads against a title, so a fake one stands in, with four interlinear lines, all in
  // language 1033 (US English), for the stack records.
  layout_testing::FakeTitle title;
  CInterlinearData& lines = *title.GetInterlinearData(true);
  for (int i = 0; i < 4; ++i) lines.AddLine().language = 1033;
  input::MemFile<util::op::Noop> file(stream.data(), static_cast<io::offset_t>(stream.size()));
  std::uint16_t count = 0;
  // The bound keeps the 16-bit count from wrapping to 0 on a very long stream.
  while (!file.atEnd() && count < 0xFFFF) {
    // Counted before the read, so a run that throws is still part of the paragraph: two good runs
    // and a broken third give 3. Whatever follows the broken run is left out of the count, though
    // its bytes stay in the record.
    ++count;
    try {
      CreateRun(file, nullptr, &title, nullptr, 0);
    } catch (const io::Exception&) {
      break;
    }
  }
  ParagraphSpec para;
  // The stream goes in as a single element however many records it holds, so the number of
  // elements says nothing about the runs and the count is set separately.
  para.runs = {stream};
  para.runCount = count;
  ArticleSpec article;
  article.body = ParaListSpec{};
  article.body->entries.push_back(paragraphEntry(para));
  return articleRecord(article);
}

void WriteArticle(const std::filesystem::path& path, const std::vector<std::uint8_t>& stream) {
  writeFile(path, AsArticle(stream));
}

// Makes one text run as loose bytes, ready to be placed in the run list of a paragraph spec.
std::vector<std::uint8_t> TextRecord(const std::u16string& text, std::uint16_t flags) {
  ByteWriter w;
  TextRunSpec spec;
  spec.text = text;
  spec.header.flags = flags;
  writeTextRun(w, spec);
  return w.take();
}

// Every part of an article: anchors, show command, a header, and a body with
// a float (none under a drop-cap style, which makes its own), a group joined
// by flag 0x0200, a break run and an unknown kind.
std::vector<std::uint8_t> FullArticle(std::uint16_t style, bool withFloat = true) {
  ArticleSpec article;
  article.firstAnchor = 3;
  article.anchors = std::vector<AnchorSpec>{{"top", 0, 4, {}}, {"none", 0xFFFFFFFF, 0, {}}};
  article.showCommand = "ShowArticle";
  ParagraphSpec heading;
  heading.runs = {TextRecord(u"Psalm 119", 0)};
  // One more than the nine characters of "Psalm 119". The single-text paragraphs of the cell lists
  // and tables below follow the same pattern, such as 4 for "own" and 8 for "Genesis".
  heading.length = 10;
  article.header = ParaListSpec{};
  article.header->entries = {paragraphEntry(heading)};
  article.header->totalLength = 10;
  ParagraphSpec verse;
  verse.style = static_cast<std::int16_t>(style);
  if (withFloat) {
    verse.floatRun = TextRecord(u"B", 0);
    verse.floatWidth = 720;
    verse.floatExtent = 720;
  }
  verse.runs = {TextRecord(u"Blessed", 0), TextRecord(u" are", 0x0200), TextRecord(u" the", 0x0200 | 0x0001),
                TextRecord(u"undefiled", 0x0020)};
  verse.length = 30;
  ParagraphSpec end;
  article.body = ParaListSpec{};
  article.body->entries = {paragraphEntry(verse), bareParagraphEntry(2), paragraphEntry(end)};
  article.body->totalLength = 31;
  return articleRecord(article);
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_article_record_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_article_record_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "article_record";
  writeFile(folder / "full_article", FullArticle(0));
  writeFile(folder / "full_article_right_to_left", FullArticle(1));
  // Style 2 is the drop-cap style, hence no float of its own here.
  writeFile(folder / "full_article_drop_cap", FullArticle(2, false));

  ByteWriter types;
  writeTabRun(types, kTabRunType, {0x0020, "jump", {}, {}});
  writeTabRun(types, kPositionedTabRunType, {0x0080, "", FullBlock(), {}});
  writeMetafileRun(types, {0x0001, "wmf", {}, {}}, 1440, 720, {1, 2, 3, 4});
  writeEmbeddedRun(types, {}, "embedded object");
  writeSpecialRun(types, 0x0020, 1);
  writeSpecialRun(types, 0, 0);
  writeFieldRun(types);
  writeDocumentLevelRun(types, 0x2000, 5, 1);
  writeInputRun(types, {0, 3, 0, 1, u"name", u"value"});
  writeInputRun(types, {0x0080, 1, 20, 40, {}, {}});
  writeDynamicInsertRun(types, 0, 1, "insert", "", "after");
  writeDynamicInsertRun(types, 0, 300, "", "", "");
  // If CreateRun throws on type 99, the count ends with that record and the field run after it
  // lies beyond the counted runs; otherwise both are counted.
  writeRunType(types, 99);
  writeFieldRun(types);
  WriteArticle(folder / "types", types.take());

  PictureStreamSpec picture;
  picture.image = {'I', 'M', 'G', ' ', '8', ' ', '6'};
  picture.hotSpots = {{1, 1, 4, 4, 0, "bible.1.1.1"}};
  ByteWriter pictures;
  // The three pictures get their size in different ways: from a stream with image bytes and a hot
  // spot, from a percentage in the name, and from twips in the name, where 1440 by 720 is one inch
  // by half an inch.
  writePictureRun(pictures, {0x0010, "jump", {}, {}}, "", pictureStream(picture));
  writePictureRun(pictures, {}, "[Percent=50]!map");
  writePictureRun(pictures, {}, "[TwipsX=1440 TwipsY=720]plate.gif");
  writeFieldRun(pictures);
  WriteArticle(folder / "pictures", pictures.take());

  ByteWriter marks;
  writeTextMark(marks, 0, 1, "anchor");
  writeTextMark(marks, 0x0020, 2, "John 3:16");
  writeTextMark(marks, 0, 3, "name");
  writeVerseNumberMark(marks, 0, 2, 15, 7);
  writeTextMark(marks, 0, 6, "Gen 1:1");
  writeTextMark(marks, 0, 7, "BIBLE.1.1.1");
  writeScriptureMark(marks, 0, "VNP", {1, 2, 3});
  writeTextMark(marks, 0x0080, 16, "strongs+G.3056");
  writeTextMark(marks, 0, 32, "bible+kjv.1.1.1");
  writeBareMark(marks, 0, 5);
  WriteArticle(folder / "marks", marks.take());

  // Link blocks that end early, and broken ones.
  ByteWriter blocks;
  LinkBlockSpec noParts = FullBlock();
  noParts.parts = 0;
  LinkBlockSpec noVersion = FullBlock();
  noVersion.version = 0;
  LinkBlockSpec numbersOnly = FullBlock();
  numbersOnly.parts = 0x0002;
  // The three variants share one stream, each in a tab run of its own, so the reader meets the
  // second and third only if it gets past the ones before.
  for (const LinkBlockSpec& block : {noParts, noVersion, numbersOnly}) writeTabRun(blocks, kTabRunType, {0, "", block, {}});
  WriteArticle(folder / "blocks", blocks.take());
  LinkBlockSpec negative = FullBlock();
  // A negative length gets a file to itself, since a run that throws ends the count in AsArticle
  // and would hide any record placed behind it.
  negative.linkLength = -3;
  ByteWriter broken;
  writeEmbeddedRun(broken, {0, "", negative, {}}, "x");
  WriteArticle(folder / "negative_length", broken.take());
  LinkBlockSpec tooMany = FullBlock();
  // The claimed count is far above the three numbers the block holds, and also above 32767, the
  // largest signed 16-bit value.
  tooMany.numberCount = 40000;
  ByteWriter counts;
  writeTabRun(counts, kTabRunType, {0, "", tooMany, {}});
  WriteArticle(folder / "number_count", counts.take());
  ByteWriter texts;
  TextRunSpec seventeen;
  seventeen.header = {0x0020, "jump", {}, {}};
  seventeen.language = 1800;
  seventeen.text = u"In the beginning";
  writeTextRun(texts, seventeen);
  TextRunSpec hebrew;
  hebrew.type = kFieldTextRunType;
  hebrew.fields = 0x3;
  hebrew.language = 1037;
  // A Hebrew letter with vowel points, an accent and a maqaf, followed by three characters that
  // have a meaning in markup.
  hebrew.text = u"\u05D1\u05BC\u05B0\u0591\u05BE<&>";
  hebrew.format = 1;
  writeTextRun(texts, hebrew);
  TextRunSpec compact;
  compact.type = kCompactTextRunType;
  compact.charSet = 0x05;
  // This record type takes single bytes instead of 16-bit units: two above 0x7F, then both braces
  // and a backslash, five in all.
  compact.bytes = "\xD0\xD1{}\\";
  compact.format = 9;
  writeTextRun(texts, compact);
  TextRunSpec thai;
  thai.header = {0x8000 | 0x4000, "", FullBlock(), {}};
  thai.language = 1054;
  thai.text = u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E04\u0E23\u0E31\u0E1A";
  writeTextRun(texts, thai);
  TextRunSpec mark;
  // The text is nothing but U+FEFF, the byte order mark.
  mark.text = u"\uFEFF";
  writeTextRun(texts, mark);
  WriteArticle(folder / "texts", texts.take());

  ByteWriter dataTypes;
  writeDataTypeRun(dataTypes, 0x0020, 0, "bible.1.2.3");
  writeDataTypeRun(dataTypes, 0, 0, "bible+synodal.19.22.1");
  writeDataTypeRun(dataTypes, 0x0080, 0, "strongs.G3056 and text");
  writeDataTypeRun(dataTypes, 0, 1, "bible.43.3.16");
  writeDataTypeRun(dataTypes, 0, 0, "no dot");
  WriteArticle(folder / "data_types", dataTypes.take());
  ByteWriter wrapping;
  // The last argument is the largest 32-bit value, so adding to it in 32 bits wraps around; the
  // text itself has only 11 bytes.
  writeDataTypeRun(wrapping, 0, 0, "bible.1.2.3", 0xFFFFFFFF);
  WriteArticle(folder / "data_type_length", wrapping.take());

  // Interlinear stacks of the three record types, and broken ones.
  ByteWriter stacks;
  PackedStackSpec packed;
  // Cut at the bars, this gives five fields, the first and third of them empty.
  packed.values = "|logos||G3056|word";
  packed.runs = {textRunRecord(u"\u03BB\u03CC\u03B3\u03BF\u03C2")};
  writePackedStack(stacks, packed);
  LineStackSpec masked;
  masked.lines = {StackLineSpec{true, {textRunRecord(u"en", 0x0010), textRunRecord(u"x", 0x0200)}, {}, {}},
                  StackLineSpec{false, {}, {}, {}},
                  StackLineSpec{true, {textRunRecord(u"arche", 0x0001)}, {}, {}}};
  writeLineStack(stacks, masked);
  LineStackSpec segmented;
  segmented.type = kSegmentStackType;
  segmented.header = {0x8000, "strongs.G746", {}, {}};
  segmented.options = 0x0001;
  segmented.length = 3;
  // The pairs do not fit the runs one to one: the second line has three pairs for two runs, and
  // one of them starts with 7 although the length above is 3. The third line has neither runs nor
  // pairs.
  segmented.lines = {StackLineSpec{true, {textRunRecord(u"abc")}, {}, {{0, 1}}},
                     StackLineSpec{true, {textRunRecord(u"a"), textRunRecord(u"b")}, {}, {{0, 1}, {7, 1}, {1, 1}}},
                     StackLineSpec{true, {}, {}, {}}, StackLineSpec{true, {textRunRecord(u"g")}, {}, {{0, 0}}}};
  writeLineStack(stacks, segmented);
  WriteArticle(folder / "interlinear", stacks.take());
  ByteWriter nested;
  ByteWriter inner;
  writePackedStack(inner, packed);
  LineStackSpec outer;
  // A complete packed stack takes the place where the other stacks hold text runs, so reading the
  // line leads into a second stack.
  outer.lines = {StackLineSpec{true, {inner.take()}, {}, {}}};
  writeLineStack(nested, outer);
  WriteArticle(folder / "interlinear_nested", nested.take());
  ByteWriter negativeCount;
  LineStackSpec minus;
  minus.lineCount = -1;
  writeLineStack(negativeCount, minus);
  WriteArticle(folder / "interlinear_negative", negativeCount.take());

  // Table cell paragraph lists, which the program also reads the bytes as.
  CellListSpec cell;
  cell.own.runs = {TextRecord(u"own", 0)};
  cell.own.length = 4;
  for (const std::u16string text : {u"In the beginning", u"was the Word,", u"and the Word was God."}) {
    ParagraphSpec child;
    child.runs = {TextRecord(text, 0), TextRecord(u" link", 0x0001)};
    // The text, the five characters of " link" and one more: "In the beginning" gives 16 + 6 = 22.
    child.length = static_cast<std::uint16_t>(text.size() + 6);
    // Read before the push, so the three children get the styles 0, 1 and 2, the same values that
    // FullArticle is called with.
    child.style = static_cast<std::int16_t>(cell.children.size());
    cell.children.push_back(child);
  }
  writeFile(folder / "cell_list", cellListRecord(cell));
  // The cell's own paragraph stays, which leaves a list without children. The tables below start
  // from this emptied cell and give it two new ones.
  cell.children.clear();
  writeFile(folder / "cell_list_empty", cellListRecord(cell));

  // Tables of every alignment with cells of versions 2, 3 and others, row
  // spans, merged and shaded cells and a cell list; alone (the program also
  // reads the bytes as a table) and as the body of an article.
  for (std::uint16_t alignment = 0; alignment < 4; ++alignment) {
    TableFields table;
    table.alignment = alignment;
    // Matches the three cells of the top row, whose edges are 2000, 4000 and 6000. The lower row
    // has only two cells, ending at 2000 and 6000, so its second one covers the width of two
    // columns.
    table.columns = 3;
    TableRowFields top;
    top.padding = 100;
    top.minHeight = 240;
    top.borders[0].width = 20;
    TableCellFields spanning = textCell(2000, {TextRecord(u"Genesis", 0)});
    spanning.para.length = 8;
    spanning.rowSpan = 2;
    spanning.shading = 10000;
    spanning.flags = 0x0001 | 0x0004;
    spanning.foreground = 0x00C0C0C0;
    spanning.left = {4, 10, 0, 0x000000FF};
    TableCellFields listed;
    listed.version = 3;
    listed.rightEdge = 4000;
    listed.rowSpan = 1;
    listed.cellList = cell;
    listed.cellList->children = {ParagraphSpec{}, ParagraphSpec{}};
    listed.cellList->children[0].runs = {TextRecord(u"one", 0)};
    listed.cellList->children[0].length = 4;
    TableCellFields plain = textCell(6000, {TextRecord(u"In the beginning", 0x0001)});
    plain.version = 9;
    plain.para.length = 17;
    plain.flags = 0x0002 | 0x0008;
    plain.background = 0x0000FF00;
    plain.shading = 12001;
    plain.bottom = {5, 30, 0, 0x00FF0000};
    top.cells = {spanning, listed, plain};
    TableRowFields below;
    below.padding = 50;
    below.leftOffset = 300;
    // Lies under the Genesis cell, whose row span of 2 reaches into this row, and has the same
    // edge and no runs.
    TableCellFields merged = textCell(2000, {});
    merged.flags = 0x0020;
    below.cells = {merged, textCell(6000, {TextRecord(u"God created", 0)})};
    below.cells[1].para.length = 12;
    table.rows = {top, below};
    const std::string name = "table_" + std::to_string(alignment);
    writeFile(folder / name, tableRecord(table));
    ArticleSpec article;
    article.body = ParaListSpec{};
    ParagraphSpec before;
    before.runs = {TextRecord(u"Before", 0)};
    before.length = 7;
    // The same paragraph stands before and after the table, so the reader has to find its place
    // again once the table ends.
    article.body->entries = {paragraphEntry(before), tableEntry(table), paragraphEntry(before)};
    writeFile(folder / (name + "_article"), articleRecord(article));
  }
  return 0;
}
