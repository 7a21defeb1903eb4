// The clipboard writer on its own: the copy cycle, the output and its
// growth, the field filter and the set-up calls.
#include "layout/copy/copy_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "core/com/method_frame.h"
#include "core/unicode/wide_text.h"
#include "layout/title/title.h"
#include "support/recorded_assertions.h"
#include "copy_output.h"

namespace {

using copy_testing::Bytes;
using copy_testing::Copied;
using copy_testing::Narrow;
using copy_testing::Units;

// Before Begin the writer already answers GetBuffer with a real pointer and a length of zero, so a
// caller can read an unused writer without a null check. The main text and the notes sit in two
// separate blocks, each starting with 1024 bytes of room.
TEST(CopyDataCycle, NewWriterIsCompleteAndEmptyWithRoomInBothBlocks) {
  CCopyData sink(CD_UNICODE, nullptr, nullptr);
  EXPECT_EQ(sink.GetObjectType(), MFCObjectType::CopyData);
  // Pins the numeric value as well as the name, so inserting or reordering enumerators ahead of
  // this one fails here.
  EXPECT_EQ(static_cast<int>(sink.GetObjectType()), 112);
  EXPECT_NE(sink.GetBuffer(), nullptr);
  EXPECT_EQ(sink.GetLength(), 0u);
  EXPECT_EQ(sink.GetOutput().GetMain().GetCapacity(), 1024u);
  EXPECT_EQ(sink.GetOutput().GetNotes().GetCapacity(), 1024u);
  EXPECT_EQ(sink.GetOutput().GetNotes().GetLength(), 0u);
  EXPECT_EQ(sink.GetFieldFilter(), nullptr);
  EXPECT_EQ(sink.GetCitation(), nullptr);
}

// Begin then End: the closing zeros only, in every form but RTF, which
// ends with its closing brace before them.
TEST(CopyDataCycle, BeginThenEndHoldsTheClosingZeros) {
  struct Case {
    const char* name;
    std::uint32_t flags;
  };
  const Case cases[] = {
      {"plain", CD_UNICODE},
      {"language tags", CD_UNICODE_LANG},
      {"HTML units", CD_HTML_UNICODE},
      {"HTML as UTF-8", CD_HTML},
      {"rich text", CD_HTML_UNICODE | CD_RICH_TEXT},
      {"language runs", CD_LANGUAGE_RUNS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCopyData sink(c.flags, nullptr, nullptr);
    ASSERT_TRUE(sink.Begin());
    ASSERT_TRUE(sink.End());
    // Two zero bytes end the output whatever the unit size: one NUL unit for the 16-bit forms, two
    // NUL characters for the 8-bit ones. The explicit count is needed because a plain literal
    // would stop at its first zero.
    EXPECT_EQ(Bytes(sink), std::string(2, '\0'));
  }
  CCopyData rtf(CD_RTF, nullptr, nullptr);
  rtf.Begin();
  rtf.End();
  const std::string bytes = Bytes(rtf);
  // The size check must come first and must abort the test, because the substr below would start
  // before the beginning of a shorter string.
  ASSERT_GE(bytes.size(), 3u);
  EXPECT_EQ(bytes.substr(bytes.size() - 3), std::string("}\0\0", 3));
}

// While a copy is running, the buffer is withheld and the length reads as zero although text has
// been written. After End the four units of "text" take 8 bytes and the closing NUL 2 more, which
// gives the length of 10.
TEST(CopyDataCycle, BufferAndLengthAnswerOnlyOutsideTheCopy) {
  CCopyData sink(CD_UNICODE, nullptr, nullptr);
  sink.Begin();
  sink.WriteText(u"text", -1);
  EXPECT_EQ(sink.GetBuffer(), nullptr);
  EXPECT_EQ(sink.GetLength(), 0u);
  sink.End();
  EXPECT_EQ(Units(sink), u"text");
  EXPECT_EQ(sink.GetLength(), 10u);
}

// A null title is accepted, but a title that is given must have its format list, otherwise Begin
// returns false. A caller therefore has to test the result whenever it passes a title.
TEST(CopyDataCycle, BeginNeedsTheTitlesFormatListButNoTitle) {
  CTitle withoutTables;  // no files: no format list
  CCopyData sink(CD_UNICODE, &withoutTables, nullptr);
  EXPECT_FALSE(sink.Begin());
  // Nothing was begun: the buffer still answers, empty.
  EXPECT_NE(sink.GetBuffer(), nullptr);
  EXPECT_EQ(sink.GetLength(), 0u);

  CCopyData untitled(CD_UNICODE, nullptr, nullptr);
  EXPECT_TRUE(untitled.Begin());
}

TEST(CopyDataCycle, HtmlBecomesUtf8WithTwoZerosAndUnitsKeepOneNul) {
  // The six units before the terminator cover each encoding length: one byte for a, two for
  // U+00E9, four for the surrogate pair, three for the lone 0xD800 and one for b. That makes 11
  // bytes, and the two closing zeros bring it to the 13 expected. In the 16-bit form the same text
  // is 12 bytes plus one NUL unit, hence 14.
  const char16_t text[] = {u'a', 0x00E9, 0xD83D, 0xDE00, 0xD800, u'b', 0};
  CCopyData utf8(CD_HTML, nullptr, nullptr);
  utf8.Begin();
  utf8.WriteText(text, -1);
  utf8.End();
  // A pair becomes one sequence; a lone high surrogate its own three bytes.
  EXPECT_EQ(Bytes(utf8), std::string("a\xC3\xA9\xF0\x9F\x98\x80\xED\xA0\x80"
                                     "b\0\0",
                                     13));

  CCopyData units(CD_HTML_UNICODE, nullptr, nullptr);
  units.Begin();
  units.WriteText(text, -1);
  units.End();
  EXPECT_EQ(units.GetLength(), 14u);
  EXPECT_EQ(Units(units), std::u16string(text));
}

// End adds the citation, and only when the flag is set, the form accepts one and the text is
// neither null nor empty. The line break belongs to the citation, so the cases without one end in
// plain "text" with no stray "\r\n". In the first case the italic tags are dropped while their
// content stays.
TEST(CopyDataCycle, PlainCitationFollowsTheTextOnItsOwnLine) {
  struct Case {
    const char* name;
    std::uint32_t flags;
    const char16_t* citation;
    std::u16string expected;
  };
  const Case cases[] = {
      {"rendered as plain text", CD_UNICODE | CD_CITATION, u"<i>KJV</i>, 1611", u"text\r\nKJV, 1611"},
      {"with language tags", CD_UNICODE_LANG | CD_CITATION, u"KJV", u"text\r\nKJV"},
      {"not asked for", CD_UNICODE, u"KJV", u"text"},
      {"empty", CD_UNICODE | CD_CITATION, u"", u"text"},
      {"none", CD_UNICODE | CD_CITATION, nullptr, u"text"},
      {"multi-language strings take none", CD_LANGUAGE_RUNS | CD_CITATION, u"KJV", u"text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Copied(c.flags,
                     [&](CCopyData& sink) {
                       sink.SetCitation(c.citation, false);
                       sink.WriteText(u"text", -1);
                     }),
              c.expected);
  }
}

// The footnote bit alone selects the list, and adding the marker bit moves the notes inline. The
// form of the output makes no difference, and the endnote bit added to the footnote bit still
// gives the list.
TEST(CopyDataSetUp, NoteModeFollowsTheOptionBits) {
  struct Case {
    std::uint32_t flags;
    std::uint16_t mode;
  };
  const Case cases[] = {
      {CD_UNICODE, 0},
      {CD_UNICODE | CD_FOOTNOTES, CCopyData::kNotesInList},
      {CD_UNICODE | CD_FOOTNOTES | CD_FOOTNOTE_MARKERS, CCopyData::kNotesInline},
      {CD_HTML_UNICODE | CD_RICH_TEXT | CD_FOOTNOTES | CD_FOOTNOTE_MARKERS, CCopyData::kNotesInline},
      {CD_HTML | CD_FOOTNOTES | CD_ENDNOTES, CCopyData::kNotesInList},
  };
  for (const Case& c : cases) EXPECT_EQ(CCopyData(c.flags, nullptr, nullptr).GetNoteMode(), c.mode) << c.flags;
}

// Null means "leave this one as it is", not "go back to the default". The third call shows the
// difference: the prefix stays " (" from the second call and does not return to " [".
TEST(CopyDataSetUp, FootnoteMarkersKeepTheirDefaultsForNull) {
  CCopyData sink(CD_UNICODE | CD_FOOTNOTES | CD_FOOTNOTE_MARKERS, nullptr, nullptr);
  sink.SetFootnoteMarkers(nullptr, nullptr);
  EXPECT_EQ(std::u16string(sink.GetFootnoteMarkers().m_pPrefix), u" [");
  EXPECT_EQ(std::u16string(sink.GetFootnoteMarkers().m_pSuffix), u"] ");
  sink.SetFootnoteMarkers(u" (", nullptr);
  EXPECT_EQ(std::u16string(sink.GetFootnoteMarkers().m_pPrefix), u" (");
  EXPECT_EQ(std::u16string(sink.GetFootnoteMarkers().m_pSuffix), u"] ");
  sink.SetFootnoteMarkers(nullptr, u") ");
  EXPECT_EQ(std::u16string(sink.GetFootnoteMarkers().m_pPrefix), u" (");
  EXPECT_EQ(std::u16string(sink.GetFootnoteMarkers().m_pSuffix), u") ");
}

// Ownership is checked by the address sanitizer: an owned text left behind
// leaks, a borrowed one freed is a bad free, either freed twice a double free.
TEST(CopyDataSetUp, CitationIsFreedOnceAndOnlyByItsOwner) {
  // Declared outside the inner block so that it outlives the writer that borrows it. With false as
  // the second argument the writer keeps the caller's pointer itself, which the address comparison
  // below confirms.
  const char16_t borrowed[] = u"borrowed";
  {
    CCopyData sink(CD_UNICODE | CD_CITATION, nullptr, nullptr);
    sink.SetCitation(WideStrDupNew(u"first"), true);
    sink.SetCitation(WideStrDupNew(u"second"), true);  // frees the first
    EXPECT_EQ(std::u16string(sink.GetCitation()), u"second");
    sink.SetCitation(borrowed, false);  // frees the second
    EXPECT_EQ(sink.GetCitation(), borrowed);
  }  // the borrowed text is left alone
  {
    CCopyData sink(CD_UNICODE | CD_CITATION, nullptr, nullptr);
    sink.SetCitation(WideStrDupNew(u"kept until the end"), true);
    sink.Begin();
    sink.End();
    // The line break comes before the citation even when no text was written, so a copy holding
    // only a citation begins with "\r\n".
    EXPECT_EQ(Units(sink), u"\r\nkept until the end");
  }  // freed with the writer
  EXPECT_EQ(std::u16string(borrowed), u"borrowed");
}

// Nothing carries over from the earlier filter: the pushed field, the pending separators and the
// mask all go. Depth falls from 2 to 1, so fields pushed before the call must be pushed again if
// they are still meant to apply.
TEST(CopyDataSetUp, SetFieldFilterReplacesTheFilterWithAFreshOne) {
  CCopyData sink(CD_UNICODE, nullptr, nullptr);
  sink.SetFieldFilter(0x1);
  sink.PushField(0x2);
  sink.WriteText(u"left out\n", -1);
  ASSERT_EQ(sink.GetFieldFilter()->GetDepth(), 2u);
  ASSERT_FALSE(sink.GetFieldFilter()->GetSeparators().empty());

  sink.SetFieldFilter(0x2);
  const CCopyFieldFilter* filter = sink.GetFieldFilter();
  EXPECT_EQ(filter->GetMask(), 0x2u);
  EXPECT_EQ(filter->GetDepth(), 1u);
  EXPECT_EQ(filter->GetCurrentFields(), 0u);
  EXPECT_TRUE(filter->GetSeparators().empty());
}

// What left-out text leaves for the next selected text: a line feed, then
// a space, at most two units, a line feed never followed by more.
TEST(CopyFieldFilter, LeftOutTextLeavesALineFeedThenASpace) {
  struct Case {
    const char* name;
    std::vector<std::u16string> skipped;
    std::u16string separators;
  };
  // Whether line feed and space arrive in one text or in two matters. "a b\nc" holds both and
  // leaves "\n ", whatever their order inside it. Across calls the first one found stays in front:
  // a space can still gain a line feed, giving " \n", but once the separators end in a line feed a
  // later space adds nothing.
  const Case cases[] = {
      {"nothing", {u"word"}, u""},
      {"spaces only", {u"two words here"}, u" "},
      {"a line feed only", {u"line\nline"}, u"\n"},
      {"both in one text", {u"a b\nc"}, u"\n "},
      {"a space, then a line feed", {u"a b", u"c\nd"}, u" \n"},
      {"a line feed, then a space", {u"a\nb", u"c d"}, u"\n"},
      {"a space kept once", {u"a b", u"c d"}, u" "},
      {"two units are all", {u"a b\n", u"\n \n"}, u"\n "},
      {"neither leaves them as they are", {u"a b", u"cd"}, u" "},
      {"carriage returns do not count", {u"a\rb"}, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCopyFieldFilter filter(0x1);
    for (const std::u16string& text : c.skipped) filter.NoteSkippedText(text.data(), text.size());
    EXPECT_EQ(std::u16string(filter.GetSeparators().view()), c.separators);
  }
}

// The first entry carries no fields, and 0 shares no bit with mask 0x4, so text outside every
// field is left out. Pushing 0x5 selects, since 0x5 & 0x4 is not zero. Three pops follow one push,
// and the two surplus ones leave the first entry in place.
TEST(CopyFieldFilter, StackKeepsItsFirstEntry) {
  CCopyFieldFilter filter(0x4);
  EXPECT_TRUE(filter.LeavesOut());
  filter.Push(0x5);
  EXPECT_FALSE(filter.LeavesOut());
  filter.Pop();
  filter.Pop();
  filter.Pop();
  EXPECT_EQ(filter.GetDepth(), 1u);
  EXPECT_EQ(filter.GetCurrentFields(), 0u);
  EXPECT_TRUE(filter.LeavesOut());
}

// Selected text is written in field 0x1; anything else is left out.
struct FilterPiece {
  // Bits pushed around this piece's text. They have no effect when paragraphEnd is set.
  std::uint32_t fields;
  std::u16string text;
  bool paragraphEnd = false;
};

// Each text piece is pushed, written and popped on its own, so no field is open between pieces.
// Paragraph ends are written at that bottom level, and so reach the output through the pending
// separators and not through a field of their own.
std::u16string Filtered(std::uint32_t mask, const std::vector<FilterPiece>& pieces, std::uint32_t flags = CD_UNICODE) {
  return Copied(flags, [&](CCopyData& sink) {
    sink.SetFieldFilter(mask);
    for (const FilterPiece& piece : pieces) {
      if (piece.paragraphEnd) {
        sink.WriteParagraphBreak(piece.text.data(), static_cast<std::int32_t>(piece.text.size()));
        continue;
      }
      sink.PushField(piece.fields);
      sink.WriteText(piece.text.data(), static_cast<std::int32_t>(piece.text.size()));
      sink.PopField();
    }
  });
}

TEST(CopyDataFieldFilter, SeparatorsStandOnlyBetweenSelectedStretches) {
  struct Case {
    const char* name;
    std::uint32_t mask;
    std::vector<FilterPiece> pieces;
    std::u16string expected;
  };
  // With mask 0 even 0xFFFFFFFF shares no bit, so nothing is selected. With mask 0x5 both 0x4 and
  // 0x6 share bit 0x4, and the space in "one two" comes from the second text, not from a
  // separator. In the paragraph case "x y" leaves a space, but the "\r\n" takes its place, giving
  // "one\r\ntwo" and not "one\r\n two". A break still pending when the copy ends is dropped.
  const Case cases[] = {
      {"a mask selecting nothing", 0, {{0x1, u"one"}, {0x3, u"two"}, {0xFFFFFFFF, u"three"}}, u""},
      {"between stretches: line feed, then space",
       0x1,
       {{0x1, u"one"}, {0x2, u"x y\nz"}, {0x1, u"two"}},
       u"one\n two"},
      {"nothing before the first stretch", 0x1, {{0x2, u"x y\nz"}, {0x1, u"one"}}, u"one"},
      {"nothing after the last stretch", 0x1, {{0x1, u"one"}, {0x2, u"x y\nz"}}, u"one"},
      {"any shared bit selects", 0x5, {{0x4, u"one"}, {0x6, u" two"}}, u"one two"},
      {"a paragraph end replaces what was left",
       0x1,
       {{0x1, u"one"}, {0x2, u"x y"}, {0, u"\r\n", true}, {0x1, u"two"}},
       u"one\r\ntwo"},
      {"a paragraph end waits for selected text",
       0x1,
       {{0x1, u"one"}, {0, u"\r\n", true}, {0x2, u"heading"}, {0, u"\r\n", true}},
       u"one"},
      {"text outside every field is left out", 0x1, {{0, u"frame"}, {0x1, u"one"}}, u"one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Filtered(c.mask, c.pieces), c.expected);
  }
}

TEST(CopyDataFieldFilter, EmptyTextsLeaveTheSeparatorsAlone) {
  CCopyData sink(CD_UNICODE, nullptr, nullptr);
  sink.Begin();
  sink.SetFieldFilter(0x1);
  sink.PushField(0x1);
  sink.WriteText(u"one", -1);
  sink.PopField();
  sink.WriteText(u"x y", -1);  // leaves a space
  sink.WriteText(nullptr, -1);
  // The zero count wins over the text behind the pointer. If the line feed were looked at, the
  // pending separators would become " \n" and the check below would fail.
  sink.WriteText(u"a\nb", 0);
  sink.WriteText(u"", -1);
  EXPECT_EQ(std::u16string(sink.GetFieldFilter()->GetSeparators().view()), u" ");
  sink.PushField(0x1);
  sink.WriteText(u"two", -1);
  // The field pushed just before is still open here, and End completes the copy without a matching
  // pop.
  sink.End();
  EXPECT_EQ(Units(sink), u"one two");
}

TEST(CopyDataFieldFilter, WrittenCountsTheSeparatorsAndLeftOutTextNothing) {
  CCopyData sink(CD_UNICODE, nullptr, nullptr);
  sink.Begin();
  sink.SetFieldFilter(0x1);
  // 99 is a marker value that no write here produces, so an untouched counter can be told from one
  // set to zero.
  std::uint64_t written = 99;
  sink.PushField(0x1);
  sink.WriteText(u"one", -1, &written);
  // The count is in bytes, not units: three units of two bytes each.
  EXPECT_EQ(written, 6u);
  sink.PushField(0x2);
  written = 99;
  sink.WriteText(u"a b\nc", -1, &written);
  // Left-out text does not touch the caller's counter at all. Code that adds up counts must set
  // the variable before each call, or it will add the previous value again.
  EXPECT_EQ(written, 99u);
  // Uncovers the 0x1 entry pushed first, which was never popped, so the next text is selected
  // again.
  sink.PopField();
  sink.WriteText(u"two", 3, &written);
  // Separators are charged to the write that releases them: two units for them and three for the
  // word, at two bytes each.
  EXPECT_EQ(written, 10u);  // "\n " and "two"
}

// Without a filter there is no stack to keep balanced, so a pop before any push and a surplus pop
// at the end are both harmless, and the field bits leave nothing out.
TEST(CopyDataWriting, PushAndPopWithoutAFilterChangeNothing) {
  EXPECT_EQ(Copied(CD_UNICODE,
                   [](CCopyData& sink) {
                     sink.PopField();
                     sink.PushField(0x2);
                     sink.WriteText(u"all", -1);
                     sink.PopField();
                     sink.PopField();
                   }),
            u"all");
}

TEST(CopyDataWriting, ParagraphEndsAreOneSpaceInPlainFormsWithoutNewlines) {
  struct Case {
    const char* name;
    std::uint32_t flags;
    std::u16string expected;
  };
  // The flag swaps each whole "\r\n" for a single space, the last one included, so the plain
  // result ends in a space. The HTML form ignores the flag and writes the break as passed.
  const Case cases[] = {
      {"plain", CD_UNICODE | CD_NO_NEWLINES, u"a b "},
      {"language tags", CD_UNICODE_LANG | CD_NO_NEWLINES, u"a b "},
      {"plain with line ends", CD_UNICODE, u"a\r\nb\r\n"},
      {"HTML keeps what it is given", CD_HTML_UNICODE | CD_NO_NEWLINES, u"a\r\nb\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Copied(c.flags,
                     [](CCopyData& sink) {
                       sink.WriteText(u"a", -1);
                       sink.WriteParagraphBreak(u"\r\n", 2);
                       sink.WriteText(u"b", -1);
                       sink.WriteParagraphBreak(u"\r\n", 2);
                     }),
              c.expected);
  }
  // Under a field filter the space waits like any paragraph end.
  EXPECT_EQ(Filtered(0x1, {{0x1, u"a"}, {0, u"\r\n", true}, {0x1, u"b"}, {0, u"\r\n", true}},
                     CD_UNICODE | CD_NO_NEWLINES),
            u"a b");
}

// The string is emptied by the write, which lets a caller keep one buffer of pending closing tags
// and write it repeatedly without repeating its content.
TEST(CopyDataWriting, WriteUStringWritesAndEmptiesIt) {
  CCopyData sink(CD_HTML_UNICODE, nullptr, nullptr);
  sink.Begin();
  unicode::ustring closers(u"</b></p>");
  sink.WriteUString(closers);
  EXPECT_TRUE(closers.empty());
  sink.WriteUString(closers);  // nothing more
  sink.End();
  EXPECT_EQ(Units(sink), u"</b></p>");
}

TEST(CopyDataWriting, BytesAndRawCountsAndTheirEmptyCases) {
  CCopyData sink(CD_RTF, nullptr, nullptr);
  sink.Begin();
  std::uint64_t written = 99;
  // A length of -1 measures up to the terminating zero, here nine characters. A null pointer or a
  // zero length writes nothing and returns 0, and the counter argument may be null.
  EXPECT_EQ(sink.WriteBytes("{\\b bold}", -1, &written), 9u);
  EXPECT_EQ(written, 9u);
  EXPECT_EQ(sink.WriteBytes("ignored", 0, &written), 0u);
  EXPECT_EQ(sink.WriteBytes(nullptr, -1, nullptr), 0u);
  EXPECT_EQ(sink.WriteRaw("xyz", 2, &written), 2u);
  EXPECT_EQ(written, 2u);
  EXPECT_EQ(sink.WriteRaw("xyz", 0), 0u);
  sink.End();
  // Nine bytes and two raw ones are followed by the closing brace and two zeros, 14 in all. Begin
  // itself put nothing in front of them.
  EXPECT_EQ(Bytes(sink), std::string("{\\b bold}xy}\0\0", 14));
}

TEST(CopyDataWriting, RawWritesGoToTheNoteDataWhileAskedAndWhileItExists) {
  CCopyData sink(CD_HTML_UNICODE, nullptr, nullptr);
  sink.Begin();
  CCopyBuffer& output = sink.GetOutput();
  sink.WriteRaw("main", 4);
  // The switch redirects raw and text writes alike, so the main block stays at 4 bytes while the
  // notes take 6: "note", then the letter n as one 16-bit unit, low byte first.
  output.SetToNotes(true);
  sink.WriteRaw("note", 4);
  sink.WriteText(u"n", 1);
  EXPECT_EQ(output.GetMain().GetLength(), 4u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(output.GetNotes().GetData()), output.GetNotes().GetLength()),
            std::string("noten\0", 6));
  // Once the note data is gone the flag no longer diverts anything.
  output.GetNotes().Free();
  sink.WriteRaw("more", 4);
  output.SetToNotes(false);
  sink.End();
  EXPECT_EQ(Bytes(sink), std::string("mainmore\0\0", 10));
}

// Growth in either manner keeps every byte, in order, across many steps.
TEST(CopyBlock, GrowsInEitherMannerAndKeepsTheBytes) {
  for (const CopyGrowth growth : {CopyGrowth::kDoubling, CopyGrowth::kSteps1024}) {
    CCopyData sink(CD_UNICODE, nullptr, nullptr, growth);
    sink.Begin();
    std::u16string expected;
    // 700 pieces of 32 bytes make 22400 bytes, far beyond the initial 1024, so both manners must
    // grow several times. The letter changes with each piece, so a lost, repeated or misplaced
    // stretch shows up in the comparison.
    for (int i = 0; i < 700; ++i) {
      std::u16string piece(16, static_cast<char16_t>(u'A' + i % 26));
      sink.WriteText(piece.data(), 16);
      expected += piece;
    }
    sink.End();
    EXPECT_EQ(Units(sink), expected);
    EXPECT_GE(sink.GetOutput().GetMain().GetCapacity(), sink.GetLength());
  }
}

TEST(CopyBlock, StepsGrowByWholeKilobytes) {
  CCopyBlock block(CopyGrowth::kSteps1024);
  const std::vector<char> bytes(5000, 'x');
  // One byte more than a kilobyte, so the capacity has to go to the next whole step and not to
  // 1025.
  block.Append(bytes.data(), 1025);
  EXPECT_EQ(block.GetCapacity(), 2048u);
  block.Append(bytes.data(), 3000);  // 4025 needed: 1977 missing, two steps
  EXPECT_EQ(block.GetCapacity(), 4096u);
}

TEST(CopyBlock, FailedGrowthThrowsOutOfMemoryAndKeepsTheBlock) {
  // Must exist before the failing writes, because the failed growth raises an assertion before it
  // throws and the test reads that assertion back.
  vestamar::test::RecordedAssertions assertions;
  CCopyData sink(CD_UNICODE, nullptr, nullptr);
  sink.Begin();
  sink.WriteText(u"kept", -1);
  const char small[4] = {'a', 'b', 'c', 'd'};
  // A count no block can hold: nothing is read from the four bytes.
  EXPECT_THROW(sink.WriteRaw(small, std::numeric_limits<std::uint64_t>::max() - 4), std::bad_alloc);
  ASSERT_EQ(assertions.expressions().size(), 1u);
  EXPECT_EQ(assertions.expressions()[0], "tmpPtr != 0");
  // An interface method answers out of memory.
  EXPECT_EQ(MethodFrame([&] { sink.WriteRaw(small, std::numeric_limits<std::uint64_t>::max() / 2); }),
            E_OUTOFMEMORY);
  // The copy is still open after both failures, and End finishes it with the earlier text intact.
  sink.End();
  EXPECT_EQ(Units(sink), u"kept");
}

TEST(CopyInterlinearTable, MaximumWidthAboveFiftyElseTheDefault) {
  struct Case {
    std::int32_t given;
    std::int32_t maximum;
  };
  // 51 is the smallest width taken as given. From 50 downwards, zero and negative values included,
  // the table uses 528.
  const Case cases[] = {{51, 51}, {50, 528}, {0, 528}, {-1, 528}, {1000, 1000}};
  for (const Case& c : cases) {
    CCopyInterlinearTable table(c.given);
    EXPECT_EQ(table.GetMaximumWidth(), c.maximum) << c.given;
    EXPECT_FALSE(table.m_bTableOpen);
    EXPECT_EQ(table.m_nUsedWidth, 0);
    EXPECT_EQ(table.m_nRowCount, 0u);
  }
  CCopyInterlinearTable table(-1);
  table.SetMaximumWidth(300);
  EXPECT_EQ(table.GetMaximumWidth(), 300);
  // An unusable width restores the default and does not keep the 300 set just before, unlike the
  // footnote markers, where null leaves the current value.
  table.SetMaximumWidth(-1);
  EXPECT_EQ(table.GetMaximumWidth(), 528);
}

}  // namespace
