/*
 * Follows a text run through its life: read from a record, copied to a sink, measured, broken into
 * lines, split, merged and drawn. Records are written to bytes and read back by CreateRun, while
 * most other tests build runs directly. A recording sink, device and view replace the real
 * outputs, so results are compared as transcripts and call texts. With each character 7 units
 * wide, the expected widths and offsets can be worked out by hand. A run with a line break has one
 * extra position before its text, which shifts positions in copying, splitting and hit testing.
 */
#include "layout/runs/char_run.h"

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>
#include <vector>

#include "files/io/exceptions.h"
#include "layout/base/copy_sink.h"
#include "layout/format/format_list.h"
#include "layout/format/language_list_once.h"
#include "layout/format/log_font.h"
#include "layout/runs/run_fakes.h"
#include "layout/runs/run_stream.h"
#include "layout/runs/tab_run.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "support/captured_log.h"
#include "support/run_record_writer.h"
#include "text/fontmaps/unicode_font_map.h"
#include "text/language_file_fixture.h"

namespace char_run_test {

using layout_testing::FakeTitle;
using layout_testing::RecordingSink;
using vestamar::test::ByteWriter;
using vestamar::test::CapturedLog;
using vestamar::test::TextRunSpec;

constexpr int kEnglish = 1033;
constexpr int kHebrew = 1037;
constexpr int kThai = 1054;
constexpr int kChinese = 2052;
constexpr char kMappedFace[] = "QWS System Hebrew";

// English, Hebrew (right to left), Thai and Chinese, a map for one Hebrew
// face, a formats table with a plain format (0), a words-of-Christ format
// (1) and a format in the mapped face (2), and a recording context (7 per
// unit, 12 high).
class CharRunTest : public langtest::LanguageFileTest {
 protected:
  void SetUp() override {
    vestamar::test::LanguageFileContents contents;
    // The two tables are each other's inverse for the Hebrew letters: 'k' becomes the bytes DB 05,
    // which is U+05DB with the low byte first, and U+05DB becomes 'k' again.
    vestamar::test::FontMapFields map(kMappedFace);
    map.tables = std::make_pair(
        vestamar::test::TranslationTableFields::flat(2, {{'k', {0xDB, 0x05}}, {'m', {0xDE, 0x05}}}),
        vestamar::test::TranslationTableFields::unitsToBytes(
            {{u'\\', '\\'}, {u'a', 'a'}, {u'{', '{'}, {u'}', '}'}, {0x05DB, 'k'}, {0x05DE, 'm'}}));
    contents.fontMaps.push_back(map);
    contents.languages.push_back(langtest::Record(kEnglish, kEnglish, "English"));
    contents.languages.push_back(langtest::Record(kHebrew, kHebrew, "Hebrew", {}, 2));
    contents.languages.push_back(langtest::Record(kThai, kThai, "Thai"));
    contents.languages.push_back(langtest::Record(kChinese, kChinese, "Chinese"));
    install(contents);
    load();
    // The languages are in place before the first format is made, since each format is given a
    // language number.
    layout_testing::LoadLanguageListOnce(system_);

    // Faces without a map of their own take the table's first map; the
    // plain formats here show Unicode text.
    formats.Add(Make(0))->SetFontMap(&CUnicodeFontMap::Utf8Map());
    formats.Add(Make(CFormat::kWordsOfChristColor))->SetFontMap(&CUnicodeFontMap::Utf8Map());
    // This format gets no Unicode map here, so its face leads to the map installed above. Tests
    // that need the font's own codes use it as format 2.
    formats.Add(Make(0, kHebrew, kMappedFace));
  }

  std::unique_ptr<CFormat> Make(std::uint32_t flags, std::uint16_t language = kEnglish,
                                const char* face = "Times New Roman", std::int32_t escapement = 0) {
    FontDescription font = MakeFontDescription(face, 240, 400, false);
    // Escapement is in tenths of a degree, as in a Windows LOGFONT, so 900 stands for a quarter
    // turn.
    font.escapement = escapement;
    return std::make_unique<CFormat>(&formats.GetFontTable(), font, flags, 0, 96, language, 0, 0xFFFFFF, 0, 0,
                                     0xFFFFFF, 0xFFFFFF);
  }

  std::unique_ptr<CCharRun> Read(const TextRunSpec& spec, ITitle* title = nullptr, std::uint16_t state = 0) {
    ByteWriter w;
    vestamar::test::writeTextRun(w, spec);
    layout_testing::RunStream stream(w.take());
    std::unique_ptr<CRun> run = CreateRun(stream.file, &formats, title, nullptr, state);
    // The reader must consume exactly one record. Bytes left over would mean that the writer and
    // CreateRun disagree about the layout.
    EXPECT_TRUE(stream.file.atEnd());
    // Another kind of run gives null and is freed here by its owner, so callers check the result
    // before using it.
    if (run == nullptr || run->GetObjectType() != MFCObjectType::CharRun) return nullptr;
    // Ownership moves from the base pointer to the derived one. The cast is valid only because the
    // object type was checked on the line before.
    return std::unique_ptr<CCharRun>(static_cast<CCharRun*>(run.release()));
  }

  // Format 0 unless given: the process's default format outlives the
  // language tables of the tests.
  std::unique_ptr<CCharRun> Text(const std::u16string& text, CFormat* format = nullptr, std::uint16_t flags = 0,
                                 int language = kEnglish) {
    return std::make_unique<CCharRun>(language, text.data(), static_cast<int>(text.size()),
                                      format != nullptr ? format : formats.GetFormat(0), flags, 0, 0);
  }

  static std::u16string TextOf(const CCharRun& run) {
    std::u16string text;
    for (int i = 0; i < run.GetText().GetLength(); ++i) text.push_back(run.GetText().GetAt(i));
    return text;
  }

  // Members are built in this order and destroyed in reverse. The installation refers to the
  // device and the context comes from the installed view, so neither device nor view may move
  // below what uses it.
  CFormatList formats;
  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 640, 480}};
  CDC* dc = VWndView::Install(view).cdc();
};

// --- Reading ---

TEST_F(CharRunTest, ReadsEachRecordType) {
  TextRunSpec seventeen;
  seventeen.header.flags = 0x0004;
  seventeen.header.link = "jump";
  seventeen.language = 1800;  // a resource's own kind of text: English
  seventeen.text = u"Hello";
  seventeen.format = 1;
  // The state does not come from the record. It is handed to CreateRun and must reach the run
  // unchanged, apart from the flags that the record stores.
  const auto a = Read(seventeen, nullptr, 0x0020);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(TextOf(*a), u"Hello");
  EXPECT_EQ(a->GetLength(), 5);
  EXPECT_EQ(a->GetText().GetLangId(), kEnglish);
  EXPECT_EQ(a->GetFormat(), formats.GetFormat(1));
  EXPECT_STREQ(a->GetLink(), "jump");
  EXPECT_EQ(a->GetFlags(), 0x0004);
  EXPECT_EQ(a->GetState(), 0x0020);  // the paragraph's

  TextRunSpec nineteen;
  nineteen.type = vestamar::test::kFieldTextRunType;
  nineteen.fields = 0x30;
  nineteen.language = kHebrew;
  nineteen.text = u"\u05D0\u05D1";
  const auto b = Read(nineteen);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetFields(), 0x30u);
  EXPECT_EQ(b->GetText().GetLangId(), kHebrew);

  // An 8-bit set: each byte is (set << 8) | byte once converted.
  TextRunSpec eightBit;
  eightBit.type = vestamar::test::kCompactTextRunType;
  // With set 0x05 the byte 0xD0 becomes (0x05 << 8) | 0xD0 = 0x05D0, the first of the two expected
  // letters.
  eightBit.charSet = 0x05;
  eightBit.bytes = "\xD0\xD1";
  eightBit.format = 2;
  const auto c = Read(eightBit);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(TextOf(*c), u"\u05D0\u05D1");
  EXPECT_EQ(c->GetFormat(), formats.GetFormat(2));

  // An empty type 17 stores no text at all.
  TextRunSpec empty;
  const auto d = Read(empty);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetLength(), 0);
}

TEST_F(CharRunTest, AFormatNumberWithoutAFormatGivesTheDefault) {
  TextRunSpec compact;
  compact.type = vestamar::test::kCompactTextRunType;
  compact.text = u"x";
  // The fixture fills numbers 0 to 2 only, so 7 has no format. The compact type logs the fallback,
  // while the full type below falls back silently.
  compact.format = 7;
  CapturedLog log(4, CapturedLog::StandardError::kSwallow);
  const auto run = Read(compact);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->GetFormat(), &GetDefaultFormat());
  EXPECT_NE(log.text().find("CFormat from number 7 is NULL. Using default format."), std::string::npos) << log.text();

  // Types 17 and 19 take the default without a word.
  TextRunSpec full;
  full.text = u"x";
  full.format = 300;
  CapturedLog quiet(4, CapturedLog::StandardError::kSwallow);
  const auto other = Read(full);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->GetFormat(), &GetDefaultFormat());
  EXPECT_EQ(quiet.text().find("CFormat from number"), std::string::npos);
}

TEST_F(CharRunTest, AByteOrderMarkIsDroppedAndALoneOneKeepsItsPlace) {
  TextRunSpec lone;
  lone.text = u"\uFEFF";
  FakeTitle verbatim;
  // Clearing the text options keeps typographic punctuation away, which makes the intermediate
  // U+200B visible. The later read has no title and shows the form after that step.
  verbatim.textOptions = 0;
  const auto run = Read(lone, &verbatim);
  ASSERT_NE(run, nullptr);
  // A lone mark is replaced rather than removed, so the run keeps a length of 1 and does not
  // become empty.
  EXPECT_EQ(TextOf(*run), u"\u200B");
  EXPECT_EQ(run->GetLength(), 1);
  // Typographic punctuation then makes it the no-break form.
  const auto typographic = Read(lone);
  ASSERT_NE(typographic, nullptr);
  EXPECT_EQ(TextOf(*typographic), u"\uFEFF");

  TextRunSpec leading;
  leading.text = u"\uFEFFab";
  const auto led = Read(leading);
  ASSERT_NE(led, nullptr);
  EXPECT_EQ(TextOf(*led), u"ab");
}

TEST_F(CharRunTest, FieldBitsAndFlagsFollowTheTitle) {
  FakeTitle title;
  title.fieldBits = {{"bible", 0x4}, {"words-of-christ", 0x8}};
  struct Case {
    const char* name;
    std::uint16_t type;
    std::uint16_t flags;
    std::uint32_t fields;
    std::uint16_t format;
    std::uint32_t titleOptions;
    std::uint16_t expectedFlags;
    std::uint32_t expectedFields;
  };
  // Flag and field are derived from each other in opposite directions. Type 19 stores fields, so
  // bit 0x4 in them sets the Bible flag. Types 17 and 18 store none, so the title's bits are
  // added: 0x4 for the Bible flag, 0x8 for format 1 with its words-of-Christ colour.
  // kNoStaticFieldBits stops that addition, which leaves 0 even when flag and format would both
  // call for a bit.
  const Case cases[] = {
      {"19 takes the Bible flag from its field", 19, 0, 0x4 | 0x1, 0, 0, CRun::kBibleText, 0x5},
      {"19 with other fields", 19, 0, 0x1, 0, 0, 0, 0x1},
      {"17 adds the Bible field", 17, CRun::kBibleText, 0, 0, 0, CRun::kBibleText, 0x4},
      {"17 adds the words-of-Christ field", 17, 0, 0, 1, 0, 0, 0x8},
      {"18 has neither", 18, 0, 0, 1, 0, 0, 0x8},
      {"the title keeps fields as stored", 17, CRun::kBibleText, 0, 1, ITitle::kNoStaticFieldBits, CRun::kBibleText,
       0},
      {"0x4000 sets 0x2000", 17, CRun::kHidableOnRead, 0, 0, 0, CRun::kHidableOnRead | CRun::kHidable, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextRunSpec spec;
    spec.type = c.type;
    spec.header.flags = c.flags;
    spec.fields = c.fields;
    spec.format = c.format;
    spec.text = u"w";
    title.options = c.titleOptions;
    // One title serves all the rows and its counter keeps growing, so each row compares against
    // the value just before its own read.
    const int styledBefore = title.styledRuns;
    const auto run = Read(spec, &title);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetFlags(), c.expectedFlags);
    EXPECT_EQ(run->GetFields(), c.expectedFields);
    EXPECT_EQ(title.styledRuns, styledBefore + 1);  // every run passes the display styles
  }
}

TEST_F(CharRunTest, EveryTruncationFailsCleanly) {
  TextRunSpec full;
  full.type = vestamar::test::kFieldTextRunType;
  full.header.link = "link";
  full.fields = 1;
  full.text = u"abc";
  TextRunSpec compact;
  compact.type = vestamar::test::kCompactTextRunType;
  compact.charSet = 0;
  compact.bytes = "abc";
  for (const TextRunSpec& spec : {full, compact}) {
    ByteWriter w;
    vestamar::test::writeTextRun(w, spec);
    const std::vector<std::uint8_t> whole = w.take();
    // Each cut keeps a prefix that is at least two bytes long and at least one byte short of the
    // complete record. Reading it must throw and not return a partly filled run.
    for (std::size_t cut = 2; cut < whole.size(); ++cut) {
      layout_testing::RunStream stream(std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(cut)));
      EXPECT_THROW(CreateRun(stream.file, &formats, nullptr, nullptr, 0), io::Exception) << spec.type << " " << cut;
    }
  }
  // A count larger than the record holds.
  TextRunSpec overlong;
  overlong.text = u"ab";
  // The record claims 65535 units but stores two. Reading must end in an exception when the data
  // runs out.
  overlong.count = 0xFFFF;
  ByteWriter w;
  vestamar::test::writeTextRun(w, overlong);
  layout_testing::RunStream stream(w.take());
  EXPECT_THROW(CreateRun(stream.file, &formats, nullptr, nullptr, 0), io::Exception);
}

// --- Copying ---

TEST_F(CharRunTest, CopiesInEachOutputForm) {
  CFormat* plain = formats.GetFormat(0);
  CFormat* mapped = formats.GetFormat(2);
  // The list takes ownership of the format, and the returned pointer stays usable while the
  // fixture's list lives.
  CFormat* hebrewUnicode = formats.Add(Make(0, kHebrew));
  CFormat* internal = formats.Add(Make(0, 1800));
  hebrewUnicode->SetFontMap(&CUnicodeFontMap::Utf8Map());
  internal->SetFontMap(&CUnicodeFontMap::Utf8Map());
  CFormat* symbol = formats.Add(Make(0, kEnglish, "Symbol"));
  // Gives Symbol a map that could convert U+05DB to 'k', so the Symbol row proves that the face
  // name, not a lack of a map, keeps the text in Unicode.
  symbol->SetFontMap(mapped->GetFontMap());
  // High surrogate shared by the Unicode tag characters. Paired with 0xDC68 it gives U+E0068, the
  // tag form of 'h', and with 0xDC65 the tag form of 'e'. 0xDC01 opens a language tag and 0xDC7F
  // cancels it.
  constexpr char16_t kTag = 0xDB40;
  struct Case {
    const char* name;
    std::u16string text;
    int language;
    CFormat* format;
    std::uint32_t flags;
    std::u16string expected;
  };
  // CD_CONSONANTS_ONLY works only together with CD_NO_CANTILLATION; alone it leaves the points and
  // the accent. The language tag follows the format, not the text: English text in a Hebrew format
  // is tagged "he". When CD_LANGUAGE_RUNS is set as well, the in-band codes replace the tags. In
  // the row using the font's codes, the letter and '<' change places before '<' is escaped, which
  // gives "&lt;k".
  const Case cases[] = {
      {"accents dropped", u"\u05D1\u05BC\u05B0\u0591", kHebrew, plain, CD_UNICODE | CD_NO_CANTILLATION,
       u"\u05D1\u05BC\u05B0"},
      {"consonants only", u"\u05D1\u05BC\u05B0\u0591", kHebrew, plain, CD_UNICODE | CD_NO_CANTILLATION | CD_CONSONANTS_ONLY,
       u"\u05D1"},
      {"maqaf becomes a space", u"\u05D0\u05BE\u05D1", kHebrew, plain, CD_UNICODE | CD_NO_CANTILLATION | CD_CONSONANTS_ONLY,
       u"\u05D0 \u05D1"},
      {"points kept", u"\u05D1\u05BC\u05B0\u0591", kHebrew, plain, CD_UNICODE | CD_CONSONANTS_ONLY,
       u"\u05D1\u05BC\u05B0\u0591"},
      {"other languages keep their marks", u"a\u0591", kEnglish, plain, CD_UNICODE | CD_NO_CANTILLATION, u"a\u0591"},
      {"a two-letter language tag", u"ab", kEnglish, hebrewUnicode, CD_UNICODE_LANG,
       std::u16string{kTag, 0xDC01, kTag, 0xDC68, kTag, 0xDC65, u'a', u'b', kTag, 0xDC01, kTag, 0xDC7F}},
      {"no tag for a resource's own text", u"ab", kEnglish, internal, CD_UNICODE_LANG,
       std::u16string{u'a', u'b', kTag, 0xDC01, kTag, 0xDC7F}},
      {"in-band language codes", u"ab", kEnglish, hebrewUnicode, CD_LANGUAGE_RUNS | CD_UNICODE_LANG,
       std::u16string{1, kHebrew, u'a', u'b', 2}},
      {"HTML escapes", u"a<b&c>", kEnglish, plain, CD_HTML, u"a&lt;b&amp;c&gt;"},
      // The font's codes are in visual order.
      {"HTML through the font's codes", u"\u05DB<", kHebrew, mapped, CD_HTML_UNICODE, u"&lt;k"},
      {"Symbol stays Unicode", u"\u05DB", kEnglish, symbol, CD_HTML, u"\u05DB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = Text(c.text, c.format, 0, c.language);
    RecordingSink sink(c.flags);
    // A count of -1 copies from the start position to the end of the run.
    run->Copy(sink, 0, -1);
    EXPECT_EQ(sink.units, c.expected);
  }
}

TEST_F(CharRunTest, CopiesAsBytesAndRtf) {
  CFormat* mapped = formats.GetFormat(2);
  struct Case {
    const char* name;
    std::u16string text;
    CFormat* format;
    std::uint32_t flags;
    const char* expected;
  };
  // In the transcript B(...) is a write of bytes and T(...) a write of Unicode text. The string
  // with a NUL is built with an explicit length of 4; otherwise it would end at the NUL before
  // reaching the run. In RTF, U+05D0 is written as decimal 1488 followed by '?' for readers
  // without Unicode support. CD_REFS selects no text form, so nothing is written.
  const Case cases[] = {
      {"8-bit: other characters are ?", u"a\u05D0\u00E9", nullptr, CD_TEXT8, "B(a?\xE9)"},
      {"8-bit: a NUL ends the text", std::u16string(u"ab\0c", 4), nullptr, CD_TEXT8, "B(ab)"},
      {"8-bit through the font's codes", u"\u05DB\u05DE", mapped, CD_TEXT8, "B(km)"},
      {"RTF escapes of converted text", u"{\u05DB}\\", mapped, CD_RTF, "B(\\{k\\}\\\\)"},
      {"RTF of Unicode text", u"a{\u05D0", nullptr, CD_RTF, "B(a\\{\\u1488?)"},
      {"no form", u"abc", nullptr, CD_REFS, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = Text(c.text, c.format);
    RecordingSink sink(c.flags);
    run->Copy(sink, 0, -1);
    EXPECT_EQ(sink.transcript, c.expected);
  }
}

TEST_F(CharRunTest, CopyRangesLineBreaksAndFields) {
  const auto run = Text(u"abcde");
  run->SetFields(0x11);
  RecordingSink sink(CD_UNICODE);
  run->Copy(sink, 1, 2);
  // A count of 0 writes no text but still pushes the fields, hence two entries in the list. The
  // depth back at 0 shows that each push was matched by a pop.
  run->Copy(sink, 0, 0);
  EXPECT_EQ(sink.transcript, "T(bc)");
  EXPECT_EQ(sink.fieldsPushed, (std::vector<std::uint32_t>{0x11, 0x11}));
  EXPECT_EQ(sink.fieldDepth, 0);

  // Past the end: the assertion line, and only what the run holds.
  RecordingSink past(CD_UNICODE);
  testing::internal::CaptureStdout();
  // Start 3 plus count 10 passes the length of 5. The condition is logged and the count is cut
  // down to the two remaining characters.
  run->Copy(past, 3, 10);
  const std::string logged = testing::internal::GetCapturedStdout();
  EXPECT_EQ(past.transcript, "T(de)");
  EXPECT_NE(logged.find("Error: nStart + nCount > (m_wFlags & RN_STATIC ? m_nLen : m_LString.GetLength())"),
            std::string::npos)
      << logged;

  // A static length past the text still copies only the text.
  const auto stretched = Text(u"abc", nullptr, CRun::RN_STATIC);
  RecordingSink statics(CD_UNICODE);
  testing::internal::CaptureStdout();
  stretched->Copy(statics, 0, -1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(statics.transcript, "T(abc)");

  // The line-break position comes first.
  const auto broken = Text(u"abc", nullptr, CRun::kLineBreak);
  // Three characters and the line-break position before them.
  EXPECT_EQ(broken->GetPositionCount(), 4);
  RecordingSink whole(CD_UNICODE);
  broken->Copy(whole, 0, -1);
  EXPECT_EQ(whole.transcript, "T( )T(abc)");
  RecordingSink tail(CD_RTF);
  // Position 0 is the line break, so position 2 is the second character and the copy yields "bc".
  broken->Copy(tail, 2, 2);
  EXPECT_EQ(tail.transcript, "B(bc)");
  const auto lineOnly = std::make_unique<CCharRun>(formats.GetFormat(0), CRun::kLineBreak, 0, 0);
  RecordingSink lone(CD_TEXT8);
  lineOnly->Copy(lone, 0, -1);
  EXPECT_EQ(lone.transcript, "B(\r\v)");

  // Hidden runs are not copied, but the fields were still pushed.
  broken->SetFlags(CRun::kHidden);
  RecordingSink hidden(CD_UNICODE);
  broken->Copy(hidden, 0, -1);
  EXPECT_EQ(hidden.transcript, "");
  // The push happens before the hidden check, so a sink sees the fields of a run that contributes
  // no text.
  EXPECT_EQ(hidden.fieldsPushed.size(), 1u);
}

// --- Measuring, breaking and splitting ---

TEST_F(CharRunTest, MeasuresAndBreaksByCharacters) {
  const auto run = Text(u"hello world foo");
  run->Measure(dc);
  // Fifteen characters of 7 units each.
  EXPECT_EQ(run->GetWidth(), 105);
  EXPECT_EQ(run->GetHeight(), 12);
  EXPECT_EQ(run->GetAscent(), 11);
  EXPECT_EQ(run->GetDescent(), 3);

  // Thirteen characters fit: the break is the start of that word.
  std::unique_ptr<CRun> tail = run->BreakWithinWidth(dc, 91);
  // A width of 91 has room for 13 characters, "hello world f". The break moves back to 12, just
  // after the space, so the head measures 84 and the tail 21. The run itself becomes the head, and
  // the tail is returned as a new run that the caller owns.
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(TextOf(*run), u"hello world ");
  EXPECT_EQ(TextOf(static_cast<CCharRun&>(*tail)), u"foo");
  EXPECT_EQ(run->GetWidth(), 84);
  EXPECT_EQ(tail->GetWidth(), 21);

  // Nothing fits, or the only break is at the start: none.
  EXPECT_EQ(run->BreakWithinWidth(dc, 3), nullptr);
  // Four characters fit into 30 units, but the word offers no break among them. A null result must
  // leave the run whole.
  const auto word = Text(u"unbroken");
  EXPECT_EQ(word->BreakWithinWidth(dc, 30), nullptr);
  EXPECT_EQ(TextOf(*word), u"unbroken");

  // Anywhere: the most characters that fit, at least one.
  std::unique_ptr<CRun> rest = word->BreakAnywhereWithinWidth(dc, 20);
  // 20 units hold two characters, since a third would need 21. In the next call 2 units hold none,
  // yet one character stays in the head, so repeated breaking always shortens the tail.
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(TextOf(*word), u"un");
  EXPECT_EQ(TextOf(static_cast<CCharRun&>(*rest)), u"broken");
  std::unique_ptr<CRun> one = static_cast<CCharRun&>(*rest).BreakAnywhereWithinWidth(dc, 2);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(TextOf(static_cast<CCharRun&>(*rest)), u"b");

  // The last word goes when the run is one unit too wide.
  const auto line = Text(u"one two");
  line->Measure(dc);
  std::unique_ptr<CRun> last = line->SplitOffLastWord(dc);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(TextOf(static_cast<CCharRun&>(*last)), u"two");
}

// The last ICU line break at or before a position, as expected values.
int IcuBreakAtOrBefore(const std::u16string& text, const char* locale, int limit) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createLineInstance(icu::Locale(locale), status));
  EXPECT_TRUE(U_SUCCESS(status));
  // ICU's iterator refers to this string and does not copy it, so it must be a named object that
  // lives as long as the iteration.
  const icu::UnicodeString string(text.data(), static_cast<int32_t>(text.size()));
  it->setText(string);
  int found = 0;
  // Boundaries come in rising order beginning with 0, so the last one not past the limit is kept.
  // A result of 0 means that there is no break after the start of the text.
  for (int32_t b = it->first(); b != icu::BreakIterator::DONE && b <= limit; b = it->next()) found = b;
  return found;
}

TEST_F(CharRunTest, EastAsianAndThaiTextBreaksByIcu) {
  struct Case {
    const char* name;
    std::u16string text;
    int language;
    const char* locale;
    int width;
  };
  const Case cases[] = {
      {"Thai", u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E04\u0E23\u0E31\u0E1A\u0E1C\u0E21", kThai, "th", 7 * 9},
      {"Chinese", u"\u6211\u4EEC\u662F\u5B66\u751F", kChinese, "zh", 7 * 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = Text(c.text, nullptr, 0, c.language);
    // Neither edge is a space, yet both allow a break: this differs from the English text "abc" in
    // the next test.
    EXPECT_TRUE(run->CanBreakBefore());
    EXPECT_TRUE(run->CanBreakAfter());
    // Turns the width back into the number of characters that fit, 9 for Thai and 3 for Chinese.
    const int fit = c.width / 7;
    const int expected = IcuBreakAtOrBefore(c.text, c.locale, fit);
    // Guards the comparison itself. With 0 there would be no tail to expect, and the row would
    // prove nothing about the break position.
    ASSERT_GT(expected, 0);
    std::unique_ptr<CRun> tail = run->BreakWithinWidth(dc, c.width);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(run->GetLength(), expected);
    // Joining both halves shows that the split neither lost nor repeated a character.
    EXPECT_EQ(TextOf(*run) + TextOf(static_cast<CCharRun&>(*tail)), c.text);
  }
}

TEST_F(CharRunTest, BreakTestsLookAtTheEdges) {
  struct Case {
    std::u16string text;
    std::uint16_t flags;
    bool before;
    bool after;
  };
  // A space permits a break only on its own side, and empty text permits one on both. A line break
  // permits one before the run, but hiding the run takes that away again.
  const Case cases[] = {
      {u"abc", 0, false, false},  {u" abc", 0, true, false},         {u"abc ", 0, false, true},
      {u"", 0, true, true},       {u"abc", CRun::kLineBreak, true, false},
      {u"abc", CRun::kLineBreak | CRun::kHidden, false, false},
  };
  for (const Case& c : cases) {
    const auto run = Text(c.text, nullptr, c.flags);
    EXPECT_EQ(run->CanBreakBefore(), c.before) << c.flags;
    EXPECT_EQ(run->CanBreakAfter(), c.after) << c.flags;
  }
}

TEST_F(CharRunTest, SplitsAbsorbsAndDeletes) {
  const auto run = Text(u"abcdefghijk", nullptr, CRun::kLineBreak);
  run->SetMarkupIndex(4);
  run->SetLeadWidth(2);
  run->SetLink("ref");
  // The offset counts characters of the text and ignores the line-break position, so 6 leaves
  // "abcdef". Compare SplitAt at the end of this part, which does count it.
  std::unique_ptr<CCharRun> tail = run->SplitOff(dc, 6);
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(TextOf(*run), u"abcdef");
  EXPECT_EQ(TextOf(*tail), u"ghijk");
  EXPECT_EQ(tail->GetLength(), 5);
  EXPECT_TRUE(run->IsSplit());
  EXPECT_FALSE(tail->IsSplit());
  // The line break belongs before the first character, so it stays with the head. If the tail kept
  // it, the line would break twice.
  EXPECT_EQ(tail->GetFlags() & CRun::kLineBreak, 0);
  EXPECT_EQ(tail->GetMarkupIndex(), 4);
  EXPECT_EQ(tail->GetLeadWidth(), 2);
  EXPECT_STREQ(tail->GetLink(), "ref");
  EXPECT_EQ(run->GetWidth(), 42);
  EXPECT_EQ(tail->GetWidth(), 35);
  // A split head passes its mark on.
  std::unique_ptr<CCharRun> third = run->SplitOff(nullptr, 3);
  // The head was already marked as split, so its new tail inherits the mark. The first tail came
  // from an unsplit run and has none. Without a context the pieces are split but not measured.
  EXPECT_TRUE(third->IsSplit());
  // "abc" is left by now, and an offset equal to its length leaves nothing for a tail.
  EXPECT_EQ(run->SplitOff(nullptr, 3), nullptr);
  // SplitAt counts the line-break position.
  EXPECT_EQ(TextOf(static_cast<CCharRun&>(*run->SplitAt(nullptr, 2))), u"bc");

  // Absorbing a text run appends its text and its links at the offset.
  const auto head = Text(u"ab");
  auto merged = Text(u"cd", nullptr, CRun::kMergeWithPrevious);
  merged->SetLink("jump");
  merged->SetFields(0x2);
  EXPECT_TRUE(head->Absorb(*merged, true));
  EXPECT_EQ(TextOf(*head), u"abcd");
  EXPECT_EQ(head->GetLength(), 4);
  EXPECT_EQ(head->GetFields(), 0x2u);
  EXPECT_NE(head->GetState() & CRun::kMerged, 0);
  ASSERT_EQ(head->GetLinkSpans().size(), 1u);
  EXPECT_EQ(head->GetLinkSpans()[0].text, "jump");
  // The link of the absorbed run starts where the old text ended, after the two characters "ab".
  // Spans refer to offsets in the merged text.
  EXPECT_EQ(head->GetLinkSpans()[0].start, 2);
  CTabRun tab;
  // A tab run has no text to append, so it is refused and the head stays as it was.
  EXPECT_FALSE(head->Absorb(tab, true));
  EXPECT_EQ(TextOf(*head), u"abcd");

  // Deleting measures again.
  head->DeleteRange(dc, 1, 2);
  EXPECT_EQ(TextOf(*head), u"ad");
  EXPECT_EQ(head->GetLength(), 2);
  EXPECT_EQ(head->GetWidth(), 14);
  // A count of -1 deletes to the end. The following call starts at 5, past the single character
  // left, and must change nothing.
  head->DeleteRange(dc, 1, -1);
  EXPECT_EQ(TextOf(*head), u"a");
  head->DeleteRange(dc, 5, 1);
  EXPECT_EQ(TextOf(*head), u"a");
}

TEST_F(CharRunTest, PositionsAndXOffsets) {
  const auto run = Text(u"abcd");
  run->Measure(dc);
  run->SetLeadWidth(3);
  run->SetTrailWidth(5);
  struct Case {
    std::int32_t position;
    std::int32_t x;
  };
  // The text begins after the lead width of 3, so position 1 is at 3 + 7 = 10 and position 3 at
  // 24. The two ends differ: position 0 lies before the lead, at 0, and position 4 includes the
  // trail, 3 + 28 + 5 = 36.
  for (const Case& c : {Case{0, 0}, Case{1, 10}, Case{3, 24}, Case{4, 36}}) {
    EXPECT_EQ(run->PositionToX(dc, c.position), c.x) << c.position;
  }
  // Takes the character under the point, rounding down: (16 - 3) / 7 is below 2, so x = 16 is
  // still position 1. A point inside the lead gives 0, and one far to the right gives the end.
  for (const Case& c : {Case{0, 2}, Case{0, 3}, Case{1, 13}, Case{1, 16}, Case{4, 100}}) {
    EXPECT_EQ(run->XToPosition(dc, c.x), c.position) << c.x;
  }
  // Goes to the closer edge, and the change comes at half a character: x = 13 is 10 units into the
  // text and gives 1, while x = 14 is 11 units in and gives 2.
  for (const Case& c : {Case{0, 3}, Case{1, 13}, Case{2, 14}, Case{4, 31}}) {
    EXPECT_EQ(run->XToNearestPosition(dc, c.x), c.position) << c.x;
  }
  // The line-break position has no width.
  const auto broken = Text(u"abcd", nullptr, CRun::kLineBreak);
  EXPECT_EQ(broken->GetPrefixWidth(dc, 1), 0);
  EXPECT_EQ(broken->GetPrefixWidth(dc, 3), 14);
  EXPECT_EQ(broken->PositionToX(dc, 2), 7);
  // One full character fits before x = 8, and the line-break position adds one more.
  EXPECT_EQ(broken->XToPosition(dc, 8), 2);
}

TEST_F(CharRunTest, VerticalFormatsSwapAndMoveTheOrigin) {
  CFormat* up = formats.Add(Make(0, kEnglish, "Times New Roman", 900));
  CFormat* down = formats.Add(Make(0, kEnglish, "Times New Roman", 2700));
  up->SetFontMap(&CUnicodeFontMap::Utf8Map());
  down->SetFontMap(&CUnicodeFontMap::Utf8Map());
  const auto run = Text(u"abc", up);
  run->Measure(dc);
  // Turned text swaps its sizes: the line height of 12 becomes the width, and three characters of
  // 7 become the height of 21. Read upwards, the whole height is ascent.
  EXPECT_EQ(run->GetWidth(), 12);
  EXPECT_EQ(run->GetHeight(), 21);
  EXPECT_EQ(run->GetAscent(), 21);
  EXPECT_EQ(run->GetDescent(), 0);
  // A horizontal offset selects no character in a vertical run, so the answer is the start.
  EXPECT_EQ(run->XToPosition(dc, 5), 0);

  auto drawnAt = [&](CCharRun& drawn) {
    // The view keeps its calls from earlier drawing, so they are cleared first; otherwise the
    // search would return an old text call.
    view.clearCalls();
    EXPECT_TRUE(drawn.Draw(dc, 100, 50, 11, 3));
    for (const std::string& call : view.calls()) {
      if (call.rfind("drawText", 0) == 0) return call;
    }
    // Without a text call the result is empty, which makes the searches below fail instead of
    // matching by accident.
    return std::string();
  };
  const auto flat = Text(u"abc");
  flat->Measure(dc);
  const std::string flatCall = drawnAt(*flat);
  EXPECT_NE(flatCall.find("{100 "), std::string::npos) << flatCall;
  // Drawing starts at x = 100 with an ascent of 11 and a descent of 3. Text turned up is moved by
  // the ascent to 111, and text turned down by the descent to 103.
  EXPECT_NE(drawnAt(*run).find("{111 "), std::string::npos);  // the ascent to the right
  const auto falling = Text(u"abc", down);
  falling->Measure(dc);
  const std::string fallingCall = drawnAt(*falling);
  EXPECT_NE(fallingCall.find("{103 "), std::string::npos) << fallingCall;  // the descent

  // Hidden and empty runs draw nothing.
  flat->SetFlags(CRun::kHidden);
  view.clearCalls();
  EXPECT_TRUE(flat->Draw(dc, 0, 0, 11, 3));
  EXPECT_TRUE(view.calls().empty());
  // The flat run had been measured while visible, so measuring it again must reset its sizes to 0
  // and not keep the old ones.
  flat->Measure(dc);
  EXPECT_EQ(flat->GetWidth(), 0);
  EXPECT_EQ(flat->GetAscent(), 0);
}

}  // namespace char_run_test
