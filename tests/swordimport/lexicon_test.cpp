// Strong's dictionaries from mod2imp's entries: the entries read, made plain
// and checked; the resource opened at "strongs+g.25" and "strongs+h.430".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kjvimport/kjvimport_test_data.h"
#include "layout/article/article.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/format/format.h"
#include "layout/runs/char_run.h"
#include "layout/title/parsed_references.h"
#include "opened_sample.h"
#include "support/files.h"
#include "support/temp_home.h"
#include "sword_test_data.h"
#include "swordimport/imp_reader.h"
#include "swordimport/lexicon_entry.h"
#include "swordimport/lexicon_resource.h"
#include "swordimport/sample_metadata.h"
#include "swordimport/sample_modules.h"

namespace vestamar::swordimport {
namespace {

using kjvimport::test::ImportErrorOf;
using test::U16;
using test::U8;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The keys in the order of the entries, repeats kept, so a comparison checks order and count as
// well.
std::vector<std::string> Keys(const std::vector<ImpEntry>& entries) {
  std::vector<std::string> keys;
  for (const ImpEntry& entry : entries) keys.push_back(entry.key);
  return keys;
}

// Each case compares all the keys but only the last entry's text, which is where the end of the
// export could leave a stray line break or lose a line.
TEST(ImpReader, SplitsEntriesAtTheirKeys) {
  struct Case {
    const char* name;
    std::string imp;
    std::vector<std::string> keys;
    std::string lastText;
  };
  // Line breaks inside a text stay and those at its end go: "a\nb\n\n" reads as "a\nb". Blank
  // lines before the first key are no error, a CR goes with its line break, and a key followed at
  // once by another key gives an entry with empty text.
  const Case cases[] = {
      {"plain", "$$$1\none\n$$$2\ntwo\n", {"1", "2"}, "two"},
      {"several lines", "$$$1\na\nb\n\n", {"1"}, "a\nb"},
      {"CRLF and blank lines first", "\r\n\n$$$7\r\nseven\r\n", {"7"}, "seven"},
      {"entry without text", "$$$1\n$$$2\n", {"1", "2"}, ""},
      {"no final line break", "$$$3\nthree", {"3"}, "three"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ImpEntry> entries = ReadImpExport(c.imp);
    EXPECT_EQ(Keys(entries), c.keys);
    // An export without entries throws (see the next test), so there is a last entry to look at.
    EXPECT_EQ(entries.back().text, c.lastText);
  }
  // Keys stay text here, leading zeros included; ReadLexiconEntry turns "00025" into 25. Later
  // tests pick entries by their place in this list, so greek[1] is 25, greek[2] is 26 and greek[3]
  // is 2064.
  EXPECT_THAT(Keys(ReadImpExport(test::GreekExcerpt())), ElementsAre("00001", "00025", "00026", "02064", "05624"));
}

TEST(ImpReader, RefusesEntriesWithoutKeys) {
  struct Case {
    const char* name;
    std::string imp;
    const char* message;
  };
  // The line in a message counts from 1 over the whole export: "$$$ " stands third, after "$$$1"
  // and "one". A key of blanks alone counts as no key. Blank lines alone are not "text before the
  // first key"; they leave an export without entries, which has its own message.
  const Case cases[] = {
      {"text first", "stray\n$$$1\none\n", "line 1: text before the first \"$$$\" key"},
      {"empty key", "$$$1\none\n$$$ \ntwo\n", "line 3: an entry without a key"},
      {"nothing", "", "holds no entries"},
      {"blank", "\n \n", "holds no entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(ImportErrorOf([&] { ReadImpExport(c.imp); }), HasSubstr(c.message));
  }
}

// The testament letter comes from the caller, as the keys hold digits only. It shows up in the
// heading, where the number is filled up to four digits: key "00025" read with 'G' gives number 25
// and "G0025".
TEST(LexiconEntries, GiveNumberHeadwordAndPlainText) {
  const std::vector<ImpEntry> greek = ReadImpExport(test::GreekExcerpt());
  const LexiconEntry agapao = ReadLexiconEntry(greek[1], 'G');
  EXPECT_EQ(agapao.number, 25u);
  EXPECT_EQ(U8(agapao.headword), "ἀγαπάω");
  EXPECT_EQ(U8(LexiconHeading(agapao)), "G0025 ἀγαπάω");
  // Beta code is left out; <lb/> cuts paragraphs, empty ones vanish.
  std::vector<std::string> paragraphs;
  for (const auto& p : agapao.paragraphs) paragraphs.push_back(U8(p));
  EXPECT_THAT(paragraphs, ElementsAre("ἀγαπάω agapáō ag-ap-ah'-o", "perhaps from ἄγαν ágan (much) [or compare H5689];",
                                      "to love (in a social or moral sense):--(be-)love(-ed). Compare G5368."));
  // An entry over two lines of the export reads as one text.
  const LexiconEntry erchomai = ReadLexiconEntry(greek[3], 'G');
  EXPECT_EQ(erchomai.number, 2064u);
  EXPECT_EQ(U8(erchomai.headword), "ἔρχομαι");
  // Joined into one string, so that both searches below cover every paragraph: the Greek form must
  // be there and its Beta code spelling nowhere.
  std::string all;
  for (const auto& p : erchomai.paragraphs) all += U8(p) + "|";
  EXPECT_THAT(all, HasSubstr("ἐλεύθομαι"));
  EXPECT_EQ(all.find("E)LEU/QOMAI"), std::string::npos);
  // Hebrew: the headword in Hebrew letters, markup inside the
  // transliteration dropped.
  const LexiconEntry elohim = ReadLexiconEntry(ReadImpExport(test::HebrewExcerpt())[1], 'H');
  EXPECT_EQ(elohim.number, 430u);
  EXPECT_EQ(U8(elohim.headword), "אלהים");
  EXPECT_EQ(U8(LexiconHeading(elohim)), "H0430 אלהים");
}

// Cross-references: the span the reader sees and the entry it names.
TEST(LexiconEntries, KeepTheirCrossReferences) {
  const std::vector<ImpEntry> greek = ReadImpExport(test::GreekExcerpt());
  struct Case {
    const char* name;
    ImpEntry entry;
    std::vector<std::string> found;  // "paragraph|shown|G5368"
  };
  // Paragraphs count from 0, after the empty ones are gone. A letter and number in the shown text
  // win over the target, in either case: "g26" gives G26 although its target is "elsewhere". Shown
  // text without a number, such as "love", falls back on the target. No reference is kept for a
  // zero, for six digits, for an empty element, or for one that a line break cuts in two, as a
  // reference lies in a single paragraph.
  const Case cases[] = {
      // The module's target says Greek; the reader sees (and means) Hebrew.
      {"agapao", greek[1], {"1|H5689|H5689", "2|G5368|G5368"}},
      {"agape", greek[2], {"1|G25|G25"}},
      {"Hebrew", {"1", R"(<def>a <ref target="StrongsHebrew:433">H433</ref>.</def>)"}, {"0|H433|H433"}},
      {"spaces at its ends", {"1", R"(see <ref target="StrongsGreek:7"> G7 </ref> here)"}, {"0|G7|G7"}},
      {"number from the text", {"1", R"(<ref target="elsewhere">g26</ref>)"}, {"0|g26|G26"}},
      {"number from the target", {"1", R"(<ref target="StrongsGreek:26">love</ref>)"}, {"0|love|G26"}},
      {"no number", {"1", R"(<ref target="StrongsGreek:x">G</ref>)"}, {}},
      {"number too long", {"1", R"(<ref target="StrongsGreek:123456">G123456</ref>)"}, {}},
      {"zero", {"1", R"(<ref target="StrongsGreek:0">G0</ref>)"}, {}},
      {"over a line break", {"1", R"(<ref target="StrongsGreek:1">G<lb/>1</ref>)"}, {}},
      {"empty", {"1", R"(a <ref target="StrongsGreek:1"/> b)"}, {}},
      {"no dictionary named", {"1", R"(<ref target="Other:12">12</ref>)"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 'G' is the letter of the dictionary being read, not of what it refers to: the case "Hebrew"
    // still expects H433.
    const LexiconEntry entry = ReadLexiconEntry(c.entry, 'G');
    std::vector<std::string> found;
    for (const LexiconCrossReference& reference : entry.crossReferences) {
      // Checked before the paragraph is indexed. The offset and length below count UTF-16 units,
      // and a reference may reach the very end of its paragraph, hence "less or equal" there.
      ASSERT_LT(reference.paragraph, entry.paragraphs.size());
      const std::u16string& text = entry.paragraphs[reference.paragraph];
      ASSERT_LE(reference.offset + reference.length, text.size());
      found.push_back(std::to_string(reference.paragraph) + "|" + U8(text.substr(reference.offset, reference.length)) +
                      "|" + reference.testament + std::to_string(reference.number));
    }
    EXPECT_EQ(found, c.found);
  }
}

TEST(LexiconEntries, RefuseBadKeysAndBrokenMarkup) {
  struct Case {
    const char* key;
    const char* text;
    const char* message;
  };
  // A key is one to five digits and not zero, without a testament letter. The last two keys are
  // good ones, so it is their markup that is refused: one closes its elements in the wrong order,
  // the other never closes.
  const Case cases[] = {
      {"G25", "<orth>x</orth>", "key \"G25\" is not a Strong's number"},
      {"00000", "<orth>x</orth>", "key \"00000\" is not a Strong's number"},
      {"123456", "<orth>x</orth>", "is not a Strong's number"},
      {"00025", "<entryFree><orth>x</entryFree>", "IMP entry 00025 is not well-formed markup"},
      {"00026", "<def>cut off", "IMP entry 00026 is not well-formed markup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_THAT(ImportErrorOf([&] { ReadLexiconEntry(ImpEntry{c.key, c.text}, 'G'); }), HasSubstr(c.message));
  }
}

// Numbers must rise from entry to entry. The one exception is an entry that repeats another word
// for word: it is left out and counted, not refused.
TEST(Lexicon, DropsWordForWordCopiesAndRefusesOtherRepeats) {
  const Lexicon hebrew = ReadLexicon(ReadImpExport(test::HebrewExcerpt()), 'H');
  std::vector<std::uint32_t> numbers;
  for (const LexiconEntry& entry : hebrew.entries) numbers.push_back(entry.number);
  // The five entries that stay, in rising order; the dropped copy shows only in the count below.
  EXPECT_THAT(numbers, ElementsAre(1u, 430u, 2199u, 2200u, 8674u));
  EXPECT_EQ(hebrew.repeatedEntries, 1u);

  // The same number with another text is no copy, and dropping either would lose text, so the
  // whole import fails.
  EXPECT_THAT(ImportErrorOf([] { ReadLexicon(ReadImpExport("$$$2\n<orth>a</orth>\n$$$2\n<orth>b</orth>\n"), 'G'); }),
              HasSubstr("IMP entry 2 comes after entry 2 (out of order or repeated)"));
  EXPECT_THAT(ImportErrorOf([] { ReadLexicon(ReadImpExport("$$$5\n<orth>a</orth>\n$$$3\n<orth>b</orth>\n"), 'G'); }),
              HasSubstr("out of order"));
}

// The sample dictionary of `moduleName` made from its excerpt, written into
// the folder; its path.
std::filesystem::path WriteSampleLexicon(const std::filesystem::path& folder, const char* moduleName) {
  // The name must be one FindSampleModule knows, as its result is used without a check.
  const SampleModule& module = *FindSampleModule(moduleName);
  // The last letter of the data type tells the testament: "strongs+h" is Hebrew, "strongs+g"
  // Greek. It picks both the excerpt and the letter given to ReadLexicon, and the two must agree,
  // or the headings would carry the wrong letter.
  const bool hebrew = module.dataType[std::strlen(module.dataType) - 1] == 'h';
  const Lexicon lexicon =
      ReadLexicon(ReadImpExport(hebrew ? test::HebrewExcerpt() : test::GreekExcerpt()), hebrew ? 'H' : 'G');
  const std::filesystem::path file = folder / (std::string(moduleName) + ".qelhvr");
  vestamar::test::writeFile(file, MakeLexiconResource(lexicon, U16(module.dataType), U16(module.title),
                                                      U16(module.shortTitle), SampleMetadataXml(module, "en")));
  return file;
}

// The dictionary resource: opened at its Strong's numbers through its
// navigation index, each entry's text there under its heading.
TEST(LexiconResource, OpensAtItsStrongsNumbers) {
  // The resource files lie in this home's folder. Declared first, it outlives every resource
  // opened below.
  vestamar::test::TempHome home;
  struct Case {
    const char* module;
    const std::string* excerpt;
    const char16_t* reference;
    const char* heading;
    const char* text;
  };
  // Entries at the ends of the excerpts and inside them: 5624 is the last Greek one and 1 the
  // first Hebrew one, while 25 and 430 have neighbours on both sides.
  const Case cases[] = {
      {"StrongsGreek", &test::GreekExcerpt(), u"strongs+g.25", "G0025 ἀγαπάω", "to love (in a social or moral sense)"},
      {"StrongsGreek", &test::GreekExcerpt(), u"strongs+g.5624", "G5624 ὠφέλιμος", "helpful or serviceable"},
      {"StrongsHebrew", &test::HebrewExcerpt(), u"strongs+h.430", "H0430 אלהים", "gods in the ordinary sense"},
      {"StrongsHebrew", &test::HebrewExcerpt(), u"strongs+h.1", "H0001 אב", "father"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.reference));
    const SampleModule& module = *FindSampleModule(c.module);
    const char testament = module.dataType[std::strlen(module.dataType) - 1] == 'h' ? 'H' : 'G';
    const Lexicon lexicon = ReadLexicon(ReadImpExport(*c.excerpt), testament);
    const std::filesystem::path file = home.root() / (std::string(c.module) + ".qelhvr");
    // Cases of one module write the same file again. The resource opened in the round before is
    // closed by then, as it goes out of scope with its round.
    vestamar::test::writeFile(file, MakeLexiconResource(lexicon, U16(module.dataType), U16(module.title),
                                                        U16(module.shortTitle), SampleMetadataXml(module, "en")));
    test::OpenedSample opened(file);
    ASSERT_TRUE(opened.opened());
    EXPECT_EQ(opened.Title(), module.title);
    EXPECT_EQ(opened.Id(), module.resourceId);
    // One article per entry kept, so a dropped copy adds none: the Hebrew sample has five.
    EXPECT_EQ(opened.resource().title()->GetArticleCount(), static_cast<std::int32_t>(lexicon.entries.size()));
    std::uint32_t article = 0;
    // TextOf also hands back the number of the article it found, which the heading check needs, so
    // it has to run first.
    EXPECT_THAT(opened.TextOf(c.reference, &article), HasSubstr(c.text));
    EXPECT_EQ(opened.Heading(article), c.heading);
  }
  // A number the dictionary lacks is not found.
  const SampleModule& greek = *FindSampleModule("StrongsGreek");
  // The file the Greek cases of the loop left behind.
  test::OpenedSample opened(home.root() / "StrongsGreek.qelhvr");
  ASSERT_TRUE(opened.opened());
  // 24 falls between the entries 1 and 25, so this also shows that a neighbour is not given in its
  // place. 25 exists, but as a Greek number, and must not answer to the Hebrew data type.
  EXPECT_EQ(opened.TextOf(u"strongs+g.24"), "<no range>");
  EXPECT_EQ(opened.TextOf(u"strongs+h.25"), "<no range>");
  EXPECT_STREQ(greek.dataType, "strongs+g");
}

// In the resource the cross-references are links: the runs under "G5368"
// and "H5689" carry the references of those entries, nothing else does.
TEST(LexiconResource, CrossReferencesAreLinksToTheirEntries) {
  vestamar::test::TempHome home;
  test::OpenedSample opened(WriteSampleLexicon(home.root(), "StrongsGreek"));
  ASSERT_TRUE(opened.opened());
  std::uint32_t number = 0;
  ASSERT_THAT(opened.TextOf(u"strongs+g.25", &number), HasSubstr("Compare G5368."));
  CArticle article;
  ASSERT_TRUE(opened.resource().title()->LoadArticle(number, &article, nullptr, 0));
  ASSERT_NE(article.GetBodyParaList(), nullptr);
  std::vector<std::string> links;
  // One parser serves all the runs; it is reset before each, so that what it reports belongs to
  // that run alone.
  HvrUtil::ParsedReferences parser(opened.resource().title());
  for (CPara* para : article.GetBodyParaList()->GetParas()) {
    for (const auto& run : para->GetRuns()) {
      parser.Reset();
      parser.ParseRun(run.get());
      if (parser.GetReferences().empty()) continue;
      std::string shown;
      // A run that is not text but carries a reference is still listed, with nothing shown before
      // it, so a link in an unexpected place fails the comparison at the end.
      if (run->GetObjectType() == MFCObjectType::CharRun) {
        const CLString& text = static_cast<const CCharRun&>(*run).GetText();
        std::u16string units;
        for (int i = 0; i < text.GetLength(); ++i) units.push_back(text.GetAt(i));
        shown = U8(units);
      }
      for (const HvrUtil::ParsedReference& reference : parser.GetReferences())
        links.push_back(shown + " " + test::OpenedSample::Narrow(reference.GetTypedReference()));
    }
  }
  // In the order of the paragraphs: H5689 stands in the second, G5368 in the third. The Hebrew
  // number leads to the Hebrew data type although the dictionary is the Greek one.
  EXPECT_THAT(links, ElementsAre("H5689 strongs+h.5689", "G5368 strongs+g.5368"));
}

// The Greek and Hebrew words an entry quotes are runs in formats of their
// own language, so a font chosen for the script reaches them; the English
// around them stays in the text's format.
TEST(LexiconResource, QuotedGreekAndHebrewAreInFormatsOfTheirLanguage) {
  vestamar::test::TempHome home;
  struct Case {
    const char* module;
    const char16_t* reference;
    std::vector<std::string> heading;  // "language:text" per run
    const char16_t* scriptFont;
  };
  // The heading is cut where the script changes: the number and the blank after it form the
  // English run (1033), the headword the Greek (1032) or Hebrew (1037) one.
  const Case cases[] = {
      {"StrongsGreek", u"strongs+g.25", {"1033:G0025 ", "1032:ἀγαπάω"}, u"el"},
      {"StrongsHebrew", u"strongs+h.1", {"1033:H0001 ", "1037:אב"}, u"he"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    test::OpenedSample opened(WriteSampleLexicon(home.root(), c.module));
    ASSERT_TRUE(opened.opened());
    std::uint32_t number = 0;
    // Called for the article number only; the text itself is checked in the tests above.
    opened.TextOf(c.reference, &number);
    CArticle article;
    ASSERT_TRUE(opened.resource().title()->LoadArticle(number, &article, nullptr, 0));
    std::vector<std::string> runs;
    std::vector<std::string> body;
    // A failed ASSERT leaves only this lambda, which must return void for that, and the test goes
    // on with the runs gathered so far.
    const auto collect = [](CParaList* list, std::vector<std::string>& into) {
      ASSERT_NE(list, nullptr);
      for (CPara* para : list->GetParas()) {
        for (const auto& run : para->GetRuns()) {
          if (run->GetObjectType() != MFCObjectType::CharRun) continue;
          const auto& chars = static_cast<const CCharRun&>(*run);
          std::u16string units;
          for (int i = 0; i < chars.GetText().GetLength(); ++i) units.push_back(chars.GetText().GetAt(i));
          ASSERT_NE(chars.GetFormat(), nullptr);
          into.push_back(std::to_string(chars.GetFormat()->GetLanguage()) + ":" + U8(units));
        }
      }
    };
    collect(article.GetHeaderParaList(), runs);
    EXPECT_EQ(runs, c.heading);
    collect(article.GetBodyParaList(), body);
    // Every run holds one script: no Greek or Hebrew letter in an English run.
    for (const std::string& run : body) {
      // Only runs marked as English are looked at; "1033:" is five characters long, which is what
      // substr(5) cuts off.
      if (run.rfind("1033:", 0) != 0) continue;
      const std::u16string text = U16(run.substr(5));
      // The ranges are Greek, Greek with breathings and accents, and Hebrew with its points; "ἀ",
      // U+1F00, falls in the second. The Latin letters of a transliteration such as "agapáō" lie
      // below all three and may stand in an English run.
      EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](char16_t ch) {
        return (ch >= 0x0370 && ch <= 0x03FF) || (ch >= 0x1F00 && ch <= 0x1FFF) || (ch >= 0x0591 && ch <= 0x05FF);
      })) << run;
    }
    // The reader's font for the script reaches the title's formats.
    EXPECT_TRUE(opened.resource().title()->SetScriptFont(c.scriptFont, u"DejaVu Sans Mono"));
  }
}

// The corpus: one unit per entry over its text, the heading outside it.
TEST(LexiconResource, CorpusPutsTheReferenceOverTheEntrysText) {
  const Lexicon greek = ReadLexicon(ReadImpExport(test::GreekExcerpt()), 'G');
  const ixbuild::Corpus corpus = MakeLexiconCorpus(greek, u"strongs+g");
  // Articles follow the entries one for one, so articles[1] is entry 25. Checked first, as the
  // next line indexes by it.
  ASSERT_EQ(corpus.articles.size(), greek.entries.size());
  const ixbuild::Article& agapao = corpus.articles[1];
  ASSERT_EQ(agapao.units.size(), 1u);
  ASSERT_EQ(agapao.references.size(), 1u);
  EXPECT_EQ(U8(agapao.references[0].reference), "strongs+g.25");
  const auto& span = agapao.units[0].span;
  // The span starts right after the heading's line break, so everything before it is the heading
  // and nothing of the entry's text is left outside.
  EXPECT_EQ(U8(agapao.text.substr(0, span.start)), "G0025 ἀγαπάω\n");
  EXPECT_EQ(agapao.text.substr(span.start, span.length).rfind(u"ἀγαπάω agapáō", 0), 0u);
  // Words are placed by offsets into the same text as the span; none may start in the heading.
  for (const auto& word : agapao.words) EXPECT_GE(word.start, span.start);
}

// Each entry's number and word are its topics; words the topic index orders
// as one ("Γάζα", "γάζα") are one topic under the first one's name, else
// the index could not be built.
TEST(LexiconResource, EntriesNumbersAndWordsAreTheirTopics) {
  // Built by hand, as the entries need particular headwords: two that differ only in their
  // capital, an empty one, and one that shares just its beginning with them.
  Lexicon lexicon;
  for (const auto& [number, word] : std::vector<std::pair<std::uint32_t, std::u16string>>{
           {1020, u"Γάζα"}, {1021, u"γάζα"}, {1022, u""}, {1023, u"γαζοφυλάκιον"}}) {
    LexiconEntry& entry = lexicon.entries.emplace_back();
    entry.number = number;
    entry.headword = word;
    entry.paragraphs = {u"text"};
  }
  const ixbuild::Corpus corpus = MakeLexiconCorpus(lexicon, u"strongs+g");
  // The number comes first, then the word. 1021 gets "Γάζα", the spelling of 1020, and not its
  // own; 1022 has no headword and so only its number.
  const std::vector<std::vector<std::string>> expected = {
      {"G1020", "Γάζα"}, {"G1021", "Γάζα"}, {"G1022"}, {"G1023", "γαζοφυλάκιον"}};
  ASSERT_EQ(corpus.articles.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    std::vector<std::string> topics;
    for (const ixbuild::TopicRef& topic : corpus.articles[i].topics) {
      EXPECT_EQ(U8(topic.list), "topics");
      topics.push_back(U8(topic.term));
    }
    EXPECT_EQ(topics, expected[i]) << i;
  }
  ixbuild::BuildOptions options;
  options.sections = ixbuild::BuildOptions::Sections::kArticles;
  // The lists above show only the names; building the index shows that it accepts them as distinct
  // topics in its own order.
  EXPECT_NO_THROW(ixbuild::BuildIndex(corpus, options));
}

}  // namespace
}  // namespace vestamar::swordimport
