/*
 * Checks how an OSIS export becomes a BibleText: an ordered list of verses, each with its plain
 * text and with Strong's spans and named fields that point into that text by offset and length.
 * Most tests wrap a small body in an OSIS shell, read it with a fresh book-number lookup and
 * compare the text and marks; others read the shared excerpt, whose divine-name markers must be
 * mended before it parses. The two text repairs, RepairDivineNameMarkers and
 * VerseElementsToMilestones, change a string in place and return a count, so they run before the
 * reader. A faulty export must throw ImportError rather than give part of a Bible.
 */
#include "kjvimport/osis_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kjvimport/osis_ids.h"
#include "kjvimport/sword_export.h"
#include "kjvimport_test_data.h"

namespace vestamar::kjvimport {
namespace {

using ::testing::HasSubstr;

using test::DefaultNames;
using test::Excerpt;

// Widens each char by itself and decodes no UTF-8, so the literals passed here must be plain
// ASCII.
std::u16string U(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

// Reads with the default options: no book is left out and a note does not separate words. An
// ImportError passes through to the caller.
BibleText Read(const std::string& xml) {
  OsisBookNumbers books(DefaultNames());
  return ReadOsisExport(xml, books);
}

// The body goes in unescaped, so a case can hold markup that is broken on purpose.
std::string Wrap(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osis><osisText>" + body + "</osisText></osis>\n";
}

TEST(OsisReader, ReadsTheExcerptsVersesInOrder) {
  const BibleText text = Read(Excerpt());
  std::vector<std::string> ids;
  std::vector<int> books;
  for (const Verse& verse : text.verses) {
    ids.push_back(verse.osisId);
    books.push_back(verse.book);
  }
  // Later tests pick excerpt verses by their place in this list: 3 is Gen.1.4, 7 is Exod.6.3, 9 is
  // Ps.3.1, 12 is John.3.17. A verse added to the excerpt before one of these shifts those indexes
  // too.
  EXPECT_EQ(ids, (std::vector<std::string>{"Gen.1.1", "Gen.1.2", "Gen.1.3", "Gen.1.4", "Gen.1.5", "Gen.2.4", "Exod.6.2",
                                           "Exod.6.3", "Exod.20.2", "Ps.3.1", "Ps.3.2", "John.3.16", "John.3.17",
                                           "Rom.8.26", "Rom.8.27", "Rom.8.28", "Rom.8.29", "Rom.8.30", "Phlm.1.25",
                                           "Rev.22.21"}));
  // These are the engine's numbers, not places in a 66-book list: John is 64, Romans 66, Philemon
  // 78 and Revelation 87.
  EXPECT_EQ(books, (std::vector<int>{1, 1, 1, 1, 1, 1, 2, 2, 2, 19, 19, 64, 64, 66, 66, 66, 66, 66, 78, 87}));
  EXPECT_EQ(text.verses[11].chapter, 3);
  EXPECT_EQ(text.verses[11].verse, 16);
  EXPECT_EQ(text.verses.front().text, U("In the beginning God created the heaven and the earth."));
}

TEST(OsisReader, LeavesNotesOutAndKeepsTitlesAndAddedWords) {
  const BibleText text = Read(Excerpt());
  // Genesis 1:4 carries a footnote ("Heb. between the light ...").
  EXPECT_EQ(text.verses[3].text,
            U("And God saw the light, that it was good: and God divided the light from the darkness."));
  // The psalm's title is part of its first verse.
  EXPECT_EQ(text.verses[9].text.rfind(U("A Psalm of David, when he fled from Absalom his son."), 0), 0u);
  // The footnote must leave no trace in its own verse or in any other, as a leaked note would also
  // shift the offsets of the marks after it.
  for (const Verse& verse : text.verses) EXPECT_EQ(verse.text.find(U("Heb.")), std::u16string::npos) << verse.osisId;
}

TEST(OsisReader, TagsStrongsNumbersOverTheirWords) {
  const BibleText text = Read(Excerpt());
  // Cuts each span's words out of the verse text, so a wrong offset or length shows up as wrong
  // words. The number is stored without leading zeros, and the narrowing back to char holds for
  // ASCII words only.
  auto tagged = [&](const Verse& verse) {
    std::vector<std::string> out;
    for (const StrongsSpan& span : verse.strongs) {
      const std::u16string words = verse.text.substr(span.offset, span.length);
      out.push_back(std::string(1, span.testament) + std::to_string(span.number) + "=" +
                    std::string(words.begin(), words.end()));
    }
    return out;
  };
  EXPECT_EQ(tagged(text.verses[0]), (std::vector<std::string>{"H7225=beginning", "H430=God", "H1254=created",
                                                              "H8064=heaven", "H853=and", "H776=earth"}));
  // A Greek number over two words, inside the words of Jesus.
  const auto john = tagged(text.verses[12]);
  // Stops the test before the index below could run past the end of a shorter list.
  ASSERT_GE(john.size(), 8u);
  EXPECT_EQ(john[7], "G2889=the world");
  EXPECT_EQ(john.back(), "G4982=might be saved");
}

TEST(OsisReader, MarksTheWordsOfJesusAndPsalmTitlesAsFields) {
  const BibleText text = Read(Excerpt());
  auto fields = [&](const Verse& verse) {
    std::vector<std::string> out;
    for (const FieldRange& field : verse.fields) {
      const std::u16string name(field.name);
      const std::u16string words = verse.text.substr(field.offset, field.length);
      out.push_back(std::string(name.begin(), name.end()) + "=" + std::string(words.begin(), words.end()));
    }
    return out;
  };
  EXPECT_EQ(fields(text.verses[9]),
            (std::vector<std::string>{"title=A Psalm of David, when he fled from Absalom his son."}));
  const auto john = fields(text.verses[12]);
  // One quotation gives one field, although many tagged words lie inside it.
  ASSERT_EQ(john.size(), 1u);
  EXPECT_EQ(john[0].rfind("jesus=For God sent not his Son", 0), 0u) << john[0];
  EXPECT_TRUE(text.verses[0].fields.empty());
  // Other speakers and other elements give no field.
  const BibleText other =
      Read(Wrap("<verse osisID=\"Gen.1.1\"><q who=\"Moses\">a</q> <q>b</q> <q who=\"Jesus\"/>c</verse>"));
  // Three ways to get no field: a speaker other than Jesus, a quotation without a speaker, and a
  // self-closing one that covers no text.
  EXPECT_TRUE(other.verses[0].fields.empty());
}

// What mod2osis writes around a half-converted divine-name marker is not
// XML; mended, the name is in its verse and the note is gone.
TEST(OsisReader, ReadsTheMendedDivineNames) {
  OsisBookNumbers books(DefaultNames());
  // The raw excerpt must fail first; otherwise the mending below would prove nothing.
  EXPECT_THROW(ReadOsisExport(test::RawExcerpt(), books), ImportError);
  std::string repaired = test::RawExcerpt();
  EXPECT_EQ(RepairDivineNameMarkers(repaired), 2u);
  const BibleText text = ReadOsisExport(repaired, books);
  EXPECT_EQ(text.verses[6].text, U("And God spake unto Moses, and said unto him, I am the LORD:"));
  const Verse& verse = text.verses[7];
  EXPECT_NE(verse.text.find(U("but by my name JEHOVAH was I not known to them.")), std::u16string::npos);
  EXPECT_EQ(verse.text.find(u'\\'), std::u16string::npos);
  // The members are testament, number, offset and length, 7 being the letters of JEHOVAH. Were the
  // word missing, find would give npos, and the cast offset would match no real span.
  const StrongsSpan jehovah{'H', 3068, static_cast<std::uint32_t>(verse.text.find(U("JEHOVAH"))), 7};
  EXPECT_NE(std::find(verse.strongs.begin(), verse.strongs.end(), jehovah), verse.strongs.end());
}

TEST(OsisReader, ParsesStrongsLemmas) {
  struct Case {
    const char* lemma;
    bool valid;
    std::vector<std::string> numbers;
  };
  // Words without the strong: prefix are passed over, but one bad number refuses the whole lemma.
  // An empty lemma is valid and gives nothing, while zero, six digits or a trailing letter are
  // errors.
  const Case cases[] = {
      {"strong:H0430", true, {"H430"}},
      {"strong:G2889 strong:G3588", true, {"G2889", "G3588"}},
      {"lemma.TR:kosmos strong:G2889", true, {"G2889"}},
      {"", true, {}},
      {"strong:H", false, {}},
      {"strong:X12", false, {}},
      {"strong:H0000", false, {}},
      {"strong:H123456", false, {}},
      {"strong:H12a", false, {}},
      {"strong:G1 strong:bad", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lemma);
    std::vector<StrongsSpan> spans;
    ASSERT_EQ(ParseStrongsLemma(c.lemma, spans), c.valid);
    std::vector<std::string> numbers;
    for (const auto& span : spans) numbers.push_back(std::string(1, span.testament) + std::to_string(span.number));
    // Checked for refused lemmas too: after "strong:G1 strong:bad" the good G1 must not stay
    // behind in the list.
    EXPECT_EQ(numbers, c.numbers);
  }
}

// Each broken export fails with a message naming its fault, and gives nothing.
TEST(OsisReader, RefusesBrokenExports) {
  struct Case {
    const char* name;
    std::string xml;
    const char* message;
  };
  // Each message is a fragment of the full one. The cases cover ids that name no single known
  // verse, verses out of order, start and end markers that do not pair up, and text that is not
  // XML. An end marker must repeat the sID of the open verse, so eID "b" cannot close sID "a".
  const Case cases[] = {
      {"unknown book", Wrap("<verse osisID=\"Xyz.1.1\">x</verse>"), "unknown verse id \"Xyz.1.1\""},
      {"chapter id", Wrap("<verse osisID=\"Gen.1\">x</verse>"), "unknown verse id \"Gen.1\""},
      {"verse list", Wrap("<verse osisID=\"Gen.1.1 Gen.1.2\">x</verse>"), "unknown verse id"},
      {"repeated", Wrap("<verse osisID=\"Gen.1.1\">x</verse><verse osisID=\"Gen.1.1\">y</verse>"),
       "out of order or repeated"},
      {"backwards", Wrap("<verse osisID=\"John.1.1\">x</verse><verse osisID=\"Gen.1.1\">y</verse>"),
       "out of order or repeated"},
      {"nested", Wrap("<verse osisID=\"Gen.1.1\"><verse osisID=\"Gen.1.2\">y</verse></verse>"), "verse inside verse"},
      {"end marker alone", Wrap("<verse osisID=\"Gen.1.1\">x</verse><verse eID=\"Gen.1.1\"/>"),
       "end marker eID=\"Gen.1.1\" without its start marker"},
      {"end marker of another verse",
       Wrap("<verse sID=\"a\" osisID=\"Gen.1.1\"/>x<verse eID=\"b\"/>"), "eID=\"b\" without its start"},
      {"end marker missing", Wrap("<verse sID=\"a\" osisID=\"Gen.1.1\"/>x"), "verse Gen.1.1 has no end marker"},
      {"milestone inside milestone",
       Wrap("<verse sID=\"a\" osisID=\"Gen.1.1\"/>x<verse sID=\"b\" osisID=\"Gen.1.2\"/>"),
       "verse Gen.1.2 inside verse Gen.1.1"},
      {"element inside milestone",
       Wrap("<verse sID=\"a\" osisID=\"Gen.1.1\"/><verse osisID=\"Gen.1.2\">y</verse><verse eID=\"a\"/>"),
       "verse inside verse Gen.1.1"},
      {"start marker without id", Wrap("<verse sID=\"a\"/>x<verse eID=\"a\"/>"), "has no osisID"},
      {"empty verse element", Wrap("<verse osisID=\"Gen.1.1\"/>"), "empty verse element Gen.1.1"},
      {"bad lemma", Wrap("<verse osisID=\"Gen.1.1\"><w lemma=\"strong:H43x\">God</w></verse>"), "bad Strong's number"},
      {"no verses", Wrap("<div>text</div>"), "holds no verses"},
      {"not XML", "just text", "not well-formed XML"},
      {"unclosed", "<osis><verse osisID=\"Gen.1.1\">x</verse>", "not well-formed XML"},
      {"empty", "", "not well-formed XML"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A broken export that reads without complaint yields "no error", which matches none of the
    // fragments, so the case fails instead of passing unnoticed.
    EXPECT_THAT(test::ImportErrorOf([&] { Read(c.xml); }), HasSubstr(c.message));
  }
}

// An export cut off anywhere (as a killed exporter leaves it) is refused.
TEST(OsisReader, EveryCutOffExportFails) {
  const std::string xml = Excerpt();
  const std::size_t end = xml.rfind("</osis>");
  ASSERT_NE(end, std::string::npos);
  // Tries every seventh length and stops short of the closing osis tag, so the root element is
  // unclosed in each cut. A cut after that tag would lose only what follows the root, and the
  // export could still be well-formed.
  for (std::size_t length = 0; length < end; length += 7) {
    SCOPED_TRACE(length);
    EXPECT_THROW(Read(xml.substr(0, length)), ImportError);
  }
}

TEST(OsisReader, NotesNestedAnywhereAreSkippedWhole) {
  const BibleText text =
      Read(Wrap("<verse osisID=\"Gen.1.1\">In <note><w lemma=\"strong:H1\">x</w><note>y</note>z</note>the "
                "<w lemma=\"strong:H7225\">begin<note/>ning</w><note type=\"x\"/></verse>"));
  ASSERT_EQ(text.verses.size(), 1u);
  EXPECT_EQ(text.verses[0].text, U("In the beginning"));
  ASSERT_EQ(text.verses[0].strongs.size(), 1u);
  // The span starts at 7, after "In the ", and covers the 9 letters of "beginning" as one word,
  // although an empty note splits it in the markup. The H1 inside the outer note gives no span.
  EXPECT_EQ(text.verses[0].strongs[0], (StrongsSpan{'H', 7225, 7, 9}));
}

// A module may store back matter in its last verse after the book's closing
// milestone (the WEB's glossary follows Revelation 22:21 so): the verse ends
// with its book, as element or milestone, and the words and titles after it
// leave no marks.
TEST(OsisReader, AVerseEndsWhereItsBookEnds) {
  // The text after the book's closing div holds a title and a tagged word, so a reader that went
  // on would gain a title field and a G1 span as well as extra text.
  const std::string backMatter =
      "Amen. <chapter eID=\"Rev.22\"/><div eID=\"b1\" osisID=\"Rev\" type=\"book\"/>"
      "<div sID=\"g1\" type=\"glossary\"/><title type=\"main\">Glossary</title> "
      "<w lemma=\"strong:G1\">Abba</w> is a word.<div eID=\"g1\" type=\"glossary\"/>";
  // In the milestone form the verse's own end marker comes after the book has already ended the
  // verse. It must then be accepted, not refused as an end marker without a start.
  for (const std::string& xml :
       {Wrap("<verse osisID=\"Rev.22.21\"><q who=\"Jesus\">The grace</q> " + backMatter + "</verse>"),
        Wrap("<verse sID=\"v\" osisID=\"Rev.22.21\"/><q who=\"Jesus\">The grace</q> " + backMatter +
             "<verse eID=\"v\"/>")}) {
    const BibleText text = Read(xml);
    ASSERT_EQ(text.verses.size(), 1u);
    EXPECT_EQ(text.verses[0].text, U("The grace Amen."));
    EXPECT_TRUE(text.verses[0].strongs.empty());
    ASSERT_EQ(text.verses[0].fields.size(), 1u);
    // Only "The grace", 9 characters, is a field; the Glossary title adds none. The space after
    // "Amen." is dropped because nothing of the verse follows it.
    EXPECT_EQ(text.verses[0].fields[0].length, 9u);
  }
  // A book's end between verses changes nothing.
  const BibleText two = Read(Wrap("<verse osisID=\"Jude.1.25\">Amen.</verse><div eID=\"b\" type=\"book\"/>"
                                  "<verse osisID=\"Rev.1.1\">The revelation</verse>"));
  ASSERT_EQ(two.verses.size(), 2u);
  EXPECT_EQ(two.verses[1].text, U("The revelation"));
}

// Milestone verses read as verse elements do; markup may then run from one
// verse into the next, its fields split at the verses.
TEST(OsisReader, ReadsMilestoneVerses) {
  const BibleText elements =
      Read(Wrap("<verse osisID=\"Gen.1.1\">In <w lemma=\"strong:H7225\">the beginning</w></verse> "
                "<verse osisID=\"Gen.1.2\">And the earth</verse>"));
  // The second verse starts in one paragraph and ends in the next, which verse elements could not
  // do. The space between the two verses stands outside both and must join neither text.
  const BibleText milestones = Read(Wrap(
      "<p><verse sID=\"v1\" osisID=\"Gen.1.1\"/>In <w lemma=\"strong:H7225\">the beginning</w><verse eID=\"v1\"/> "
      "<verse sID=\"v2\" osisID=\"Gen.1.2\"/>And</p><p> the earth<verse eID=\"v2\"/></p>"));
  ASSERT_EQ(milestones.verses.size(), elements.verses.size());
  for (std::size_t i = 0; i < elements.verses.size(); ++i) {
    EXPECT_EQ(milestones.verses[i].osisId, elements.verses[i].osisId);
    EXPECT_EQ(milestones.verses[i].text, elements.verses[i].text);
    EXPECT_EQ(milestones.verses[i].strongs, elements.verses[i].strongs);
  }
  // Words of Jesus over three verses: a field in each, over its part.
  const BibleText quoted = Read(Wrap(
      "<verse sID=\"a\" osisID=\"John.3.15\"/>He said, <q who=\"Jesus\">that<verse eID=\"a\"/>"
      "<verse sID=\"b\" osisID=\"John.3.16\"/>For God<verse eID=\"b\"/>"
      "<verse sID=\"c\" osisID=\"John.3.17\"/>For</q> then<verse eID=\"c\"/>"));
  ASSERT_EQ(quoted.verses.size(), 3u);
  // Writes each field as name@offset+length, so one string shows at once how many fields there
  // are, their order and their extent.
  auto fields = [](const Verse& verse) {
    std::string out;
    for (const FieldRange& field : verse.fields) {
      const std::u16string name(field.name);
      out += std::string(name.begin(), name.end()) + "@" + std::to_string(field.offset) + "+" +
             std::to_string(field.length) + " ";
    }
    return out;
  };
  // "He said, " takes 9 characters, so the quotation starts at 9 and covers the 4 of "that". In
  // the next verse the still open quotation starts again at 0 over "For God", and in the last it
  // ends after "For", before " then".
  EXPECT_EQ(fields(quoted.verses[0]), "jesus@9+4 ");
  EXPECT_EQ(fields(quoted.verses[1]), "jesus@0+7 ");
  EXPECT_EQ(fields(quoted.verses[2]), "jesus@0+3 ");
  EXPECT_EQ(quoted.verses[2].text, U("For then"));
}

// Verses of books the caller names are skipped whole and counted, wherever
// they stand; other unknown books still fail.
TEST(OsisReader, LeavesOutNamedBooks) {
  OsisBookNumbers books(DefaultNames());
  OsisReadOptions options;
  // The names are compared with the book part of the verse id, and these books need no number in
  // the name map.
  options.leaveOutBooks = {"Tob", "Sir"};
  const BibleText text = ReadOsisExport(
      Wrap("<verse osisID=\"Mal.4.6\">end</verse><verse osisID=\"Tob.1.1\">x <q who=\"Jesus\">y</q></verse>"
           "<verse sID=\"s\" osisID=\"Sir.1.1\"/>z<verse eID=\"s\"/><verse osisID=\"Matt.1.1\">The book</verse>"),
      books, options);
  ASSERT_EQ(text.verses.size(), 2u);
  EXPECT_EQ(text.verses[1].osisId, "Matt.1.1");
  // One verse is written as an element and the other as a pair of milestones, and both forms
  // count.
  EXPECT_EQ(text.leftOutVerses, 2u);
  EXPECT_THAT(test::ImportErrorOf([&] {
                ReadOsisExport(Wrap("<verse osisID=\"Xyz.1.1\">x</verse>"), books, options);
              }),
              HasSubstr("unknown verse id \"Xyz.1.1\""));
}

// Verse elements rewritten as milestones: markup that runs across verses
// then nests, and the excerpt reads to the same verses either way.
TEST(OsisReader, VerseElementsBecomeMilestones) {
  // The list opens inside one verse element and closes inside the next, so the tags cross and the
  // XML parser refuses them until the verses are milestones.
  std::string crossing = Wrap(
      "<verse osisID=\"Ezra.8.2\"><list><item>Of Phinehas.</item></verse>"
      "<verse osisID=\"Ezra.8.3\" n=\"3\"><item>Of Shecaniah.</item></list></verse>");
  EXPECT_THAT(test::ImportErrorOf([&] { Read(crossing); }), HasSubstr("not well-formed"));
  EXPECT_EQ(VerseElementsToMilestones(crossing), 2u);
  // The osisID serves as the sID as well, which gives the end marker a value to match. Other
  // attributes, here n="3", are not carried over.
  EXPECT_THAT(crossing, HasSubstr("<verse sID=\"Ezra.8.3\" osisID=\"Ezra.8.3\"/>"));
  const BibleText text = Read(crossing);
  ASSERT_EQ(text.verses.size(), 2u);
  EXPECT_EQ(text.verses[0].text, U("Of Phinehas."));
  EXPECT_EQ(text.verses[1].text, U("Of Shecaniah."));

  std::string excerpt = Excerpt();
  // Only the local copy is rewritten. Excerpt() itself stays as elements, so the two reads below
  // compare different markup of the same verses.
  EXPECT_EQ(VerseElementsToMilestones(excerpt), Read(Excerpt()).verses.size());
  const BibleText asElements = Read(Excerpt());
  const BibleText asMilestones = Read(excerpt);
  ASSERT_EQ(asMilestones.verses.size(), asElements.verses.size());
  for (std::size_t i = 0; i < asElements.verses.size(); ++i) {
    SCOPED_TRACE(asElements.verses[i].osisId);
    EXPECT_EQ(asMilestones.verses[i].text, asElements.verses[i].text);
    EXPECT_EQ(asMilestones.verses[i].strongs, asElements.verses[i].strongs);
    ASSERT_EQ(asMilestones.verses[i].fields.size(), asElements.verses[i].fields.size());
    for (std::size_t f = 0; f < asElements.verses[i].fields.size(); ++f) {
      EXPECT_EQ(std::u16string(asMilestones.verses[i].fields[f].name), std::u16string(asElements.verses[i].fields[f].name));
      EXPECT_EQ(asMilestones.verses[i].fields[f].offset, asElements.verses[i].fields[f].offset);
      EXPECT_EQ(asMilestones.verses[i].fields[f].length, asElements.verses[i].fields[f].length);
    }
  }
  // Milestones already there, and self-closing verses, are left alone.
  std::string kept = Wrap("<verse sID=\"a\" osisID=\"Gen.1.1\"/>x<verse eID=\"a\"/>");
  const std::string before = kept;
  EXPECT_EQ(VerseElementsToMilestones(kept), 0u);
  // The count alone would not show a stray edit, so the string is compared whole.
  EXPECT_EQ(kept, before);
}

// White space in the file is the file's layout: none opens or closes a verse
// and a run of it is one space, wherever the markup splits it.
TEST(OsisReader, WhiteSpaceCollapsesAndNeverOpensOrClosesAVerse) {
  struct Case {
    const char* body;
    const char* text;
  };
  // The first two cases drop space at a verse's ends, even between two empty elements. In the
  // others the run is split by a skipped note or by a tag's edge, with space on both sides of it,
  // and still only one space may remain.
  const Case cases[] = {
      {"<div sID=\"p\"/> <div eID=\"p\"/>And God said", "And God said"},
      {"\n\t And  God\n said ", "And God said"},
      {"the earth.  <note>n</note> And", "the earth. And"},
      {"God <w lemma=\"strong:H1\"> created</w>", "God created"},
      {"God<w lemma=\"strong:H1\">\tcreated </w> ", "God created"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(Read(Wrap(std::string("<verse osisID=\"Gen.1.1\">") + c.body + "</verse>")).verses[0].text, U(c.text));
  }
  // A tagged word keeps its place when spaces before it go, and a tag over
  // trailing space ends at the text's end.
  const BibleText text = Read(Wrap("<verse osisID=\"Gen.1.1\">  In  <w lemma=\"strong:H7225\">the beginning  </w>"
                                   "<q who=\"Jesus\"> </q></verse>"));
  EXPECT_EQ(text.verses[0].text, U("In the beginning"));
  ASSERT_EQ(text.verses[0].strongs.size(), 1u);
  // In the file the word starts 6 characters in, but the two leading spaces go and the two after
  // "In" become one, so the offset is 3. The length 13 is that of "the beginning" without its
  // trailing spaces. The quotation that holds only a space gives no field.
  EXPECT_EQ(text.verses[0].strongs[0], (StrongsSpan{'H', 7225, 3, 13}));
  EXPECT_TRUE(text.verses[0].fields.empty());
}

// Where a module's note stood for a space, the option puts the space back,
// only between a letter or digit and a word.
TEST(OsisReader, NotesCanSeparateWords) {
  struct Case {
    const char* body;
    const char* withOption;
    const char* without;
  };
  // A space is added only where two words would run together: none before a comma, none beside a
  // space already there, and none at the start of the verse.
  const Case cases[] = {
      {"God<note>n</note><w lemma=\"strong:H1254\">created</w>", "God created", "Godcreated"},
      {"born</q><note>n</note><q>Son", "born Son", "bornSon"},
      {"light<note>n</note>, that", "light, that", "light, that"},
      {"word <note>n</note>next", "word next", "word next"},
      {"<note>n</note>First", "First", "First"},
  };
  OsisBookNumbers books(DefaultNames());
  OsisReadOptions options;
  options.notesSeparateWords = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // The outer quotation is needed by the second case, whose body closes it before the note and
    // opens another after it.
    const std::string xml = Wrap(std::string("<verse osisID=\"Gen.1.1\"><q>") + c.body + "</q></verse>");
    EXPECT_EQ(ReadOsisExport(xml, books, options).verses[0].text, U(c.withOption));
    EXPECT_EQ(Read(xml).verses[0].text, U(c.without));
  }
  // The Strong's span of the word after the gap starts at the word.
  const BibleText text = ReadOsisExport(
      Wrap("<verse osisID=\"Gen.1.1\">God<note>n</note><w lemma=\"strong:H1254\">created</w></verse>"), books, options);
  ASSERT_EQ(text.verses[0].strongs.size(), 1u);
  // The added space belongs to no tag: "God " takes 4 characters, so the span starts at 4 and
  // covers the 7 letters of "created".
  EXPECT_EQ(text.verses[0].strongs[0], (StrongsSpan{'H', 1254, 4, 7}));
}

}  // namespace
}  // namespace vestamar::kjvimport
