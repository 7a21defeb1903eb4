// The MARC and Dublin Core mappings, read through the citation fields they
// set ("code=text" lines) and the Dublin Core lists they make (as dc-kv).
#include "tools/metadata/marc_mappings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "marc_test_helpers.h"
#include "support/marc_writer.h"

namespace marc_mappings_test {

using MetadataConverter::AddFromMarc;
using MetadataConverter::CitationRecord;
using MetadataConverter::DublinCoreList;
using vestamar::test::AttachedRecord;
using vestamar::test::MarcDataField;
using vestamar::test::MarcField;
using vestamar::test::MarcRecordOptions;
using vestamar::test::WriteMarcRecord;
using Subfields = std::vector<std::pair<char, std::string>>;

// "code=text" per non-empty field, in index order.
std::string Fields(const CitationRecord& citation) {
  std::string lines;
  for (int index = 0; index < CitationRecord::kFieldCount; ++index) {
    // A field set to empty text and one never set look the same here. The lines follow the index
    // and not the order of the MARC fields, so an expected text has vo before sr.
    if (citation.Get(index).empty()) continue;
    lines += std::string(CitationRecord::Code(index)) + "=" + unicode::Utf8(citation.Get(index)) + "\n";
  }
  return lines;
}

// A line reads "name:scheme=value|file-as"; the expected texts below leave out the colon or the
// bar when that part is empty.
std::string DcKv(const DublinCoreList& list) { return unicode::Utf8(MetadataConverter::WriteDcKv(list)); }

// A fixed-length data field (008) whose language is at bytes 35-37.
std::string Fixed008(const std::string& language) { return "850101s1985    nyu           000 0 " + language + " d"; }

MarcField Data(int tag, char ind1, char ind2, const Subfields& subfields) {
  return {tag, MarcDataField(ind1, ind2, subfields)};
}

// Writes the fields as a MARC record, attaches to it and maps it, so a case goes through the
// record's binary form too. A null sensitivity asks for the full conversion.
std::string CitationOf(const std::vector<MarcField>& fields, const char16_t* sensitivity = nullptr,
                       const MarcRecordOptions& options = {}) {
  AttachedRecord marc(WriteMarcRecord(fields, options));
  // An ASSERT would not compile here, since it returns without a value; after a failure the
  // mapping still runs.
  EXPECT_TRUE(marc.attached);
  return Fields(MetadataConverter::MapMarcToCitation(marc.record, sensitivity));
}

std::string DublinCoreOf(const std::vector<MarcField>& fields, const char16_t* sensitivity = nullptr) {
  AttachedRecord marc(WriteMarcRecord(fields));
  EXPECT_TRUE(marc.attached);
  return DcKv(MetadataConverter::MapMarcToDublinCore(marc.record, sensitivity));
}

// The language line appears even when the record has no 008 field, with an empty value. Expected
// Dublin Core texts for such records therefore have to include it.
constexpr char kNoLanguage[] = "dc.language:iso639=\n";

// Runs the same fields through both mappings, because they treat them differently. A name without
// a role that follows an editor is missing from the citation but is still a Dublin Core creator,
// and there it keeps the closing full stop that the citation drops.
TEST(MarcMappingsTest, EdgeCases) {
  struct Case {
    const char* what;
    std::vector<MarcField> fields;
    const char16_t* sensitivity;
    std::string citation;
    std::string dublinCore;
  };
  // Used twice below, with and without the basic sensitivity, so that the two results differ by
  // the sensitivity alone.
  const std::vector<MarcField> imprint = {
      Data(20, ' ', ' ', {{'a', "0195283481"}}),
      Data(260, ' ', ' ', {{'a', "New York :"}, {'b', "Oxford University Press,"}, {'c', "c1998."}}),
  };
  // In the language case, "engger" is read in threes as eng and ger. The first equals the code in
  // 008 and is not repeated, so en is followed by de alone; the second 041, with fre, is not used.
  // In the title case the second indicator, 4, skips "The " and gives the file-as text "Bible".
  const Case cases[] = {
      {"an editor goes to ed, not au, and a name without a role after it goes nowhere",
       {Data(700, '1', ' ', {{'a', "Smith, John,"}, {'e', "editor."}}), Data(700, '1', ' ', {{'a', "Doe, Jane."}})},
       nullptr,
       "ed=Smith, John\n",
       "dc.creator.personalname=Smith, John\ndc.creator.personalname=Doe, Jane.\n" + std::string(kNoLanguage)},
      {"a name without a role before the editor is an author",
       {Data(700, '1', ' ', {{'a', "Doe, Jane."}}), Data(700, '1', ' ', {{'a', "Smith, John,"}, {'e', "editor."}})},
       nullptr,
       "au=Doe, Jane\ned=Smith, John\n",
       "dc.creator.personalname=Doe, Jane.\ndc.creator.personalname=Smith, John\n" + std::string(kNoLanguage)},
      {"an author is listed once",
       {Data(100, '1', ' ', {{'a', "Smith, John,"}, {'e', "author."}})},
       nullptr,
       "au=Smith, John\n",
       "dc.creator.personalname=Smith, John\n" + std::string(kNoLanguage)},
      {"The Bible with four non-filing characters files as Bible",
       {Data(245, '0', '4', {{'a', "The Bible /"}})},
       nullptr,
       "bt=The Bible\n",
       "dc.title=The Bible|Bible\n" + std::string(kNoLanguage)},
      {"650 a, x and z join as a heading with subdivisions",
       {Data(650, ' ', '0', {{'a', "Bible,"}, {'x', "Criticism, interpretation, etc ;"}, {'z', "Israel."}})},
       nullptr,
       "kw=Bible\n",
       "dc.subject:lcsh=Bible--Criticism, interpretation, etc--Israel.\n" + std::string(kNoLanguage)},
      {"the first 041 adds the codes that differ from 008's",
       {{8, Fixed008("eng")}, Data(41, '0', ' ', {{'a', "engger"}}), Data(41, '0', ' ', {{'a', "fre"}})},
       nullptr,
       "",
       "dc.language:iso639=en\ndc.language:iso639=de\n"},
      {"basic leaves publisher, date and identifiers out of Dublin Core, not out of citation data", imprint, u"basic",
       "yr=1998\npl=New York\npr=Oxford University Press\n", kNoLanguage},
      {"the full conversion has them", imprint, nullptr, "yr=1998\npl=New York\npr=Oxford University Press\n",
       std::string(kNoLanguage) +
           "dc.publisher=Oxford University Press\ndc.date=c1998.\ndc.identifier:isbn=0195283481\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CitationOf(c.fields, c.sensitivity), c.citation);
    EXPECT_EQ(DublinCoreOf(c.fields, c.sensitivity), c.dublinCore);
  }
}

TEST(MarcMappingsTest, ARecordThatDoesNotParseMapsToEmptyData) {
  MarcRecordOptions broken;
  // This setting spoils the record so that it cannot be attached, which the ASSERT_FALSE below
  // confirms before anything is mapped.
  broken.nonDigitInEntry = 0;
  AttachedRecord marc(WriteMarcRecord({Data(245, '0', '0', {{'a', "Title"}})}, broken));
  ASSERT_FALSE(marc.attached);
  EXPECT_EQ(Fields(MetadataConverter::MapMarcToCitation(marc.record, nullptr)), "");
  // Even an unreadable record gives the empty language element, so the Dublin Core list is not
  // empty as the citation is.
  EXPECT_EQ(DcKv(MetadataConverter::MapMarcToDublinCore(marc.record, nullptr)), kNoLanguage);
}

// Step 7: the bibliographic level (leader byte 7) and the genre (655 a)
// choose the field of the title.
TEST(MarcMappingsTest, TheTitlesFieldByLevelAndGenre) {
  struct Case {
    char level;
    const char* genre;  // null: no 655
    const char* field;
  };
  // A genre can override the level: level a alone gives at, but with "thesis" it gives bt. It does
  // not always do so: "newspaper" gives jr at level i and at at level a. Genres are matched as
  // parts of the text, and one that matches nothing, such as "Journal" with a capital, leaves
  // level i with the bt it has without a genre.
  const Case cases[] = {
      {'c', "journal", "ct"},
      {'c', nullptr, "ct"},
      {'s', nullptr, "sr"},
      {'s', "collection", "ct"},
      {'m', "Manuscript collection", "ct"},
      {'m', "series", "sr"},
      {'a', "book series", "sr"},
      {'m', nullptr, "bt"},
      {'m', "article", "bt"},
      {'a', nullptr, "at"},
      {'b', nullptr, "at"},
      {'a', "thesis", "bt"},
      {'b', "dictionary", "bt"},
      {'i', "manuscript", "bt"},
      {'i', "article", "at"},
      {'i', "information", "at"},  // "form" is found inside it
      {'i', "newspaper", "jr"},
      {'a', "newspaper", "at"},
      {'i', nullptr, "bt"},
      {'i', "Journal", "bt"},  // letter case counts
      {'i', "picture", "bt"},
  };
  for (const Case& c : cases) {
    // The null check matters, since building a std::string from a null pointer is undefined.
    SCOPED_TRACE(std::string(1, c.level) + " " + (c.genre ? c.genre : "(none)"));
    MarcRecordOptions options;
    // Two characters stand before the level, so the text starts at leader byte 5 and the level
    // lands on byte 7. The first operand has to be a std::string: adding a char to a plain literal
    // would move the pointer instead.
    options.type = std::string("na") + c.level + " a";
    std::vector<MarcField> fields = {Data(245, '1', '0', {{'a', "Title"}})};
    std::string expected = std::string(c.field) + "=Title\n";
    if (c.genre != nullptr) {
      fields.push_back(Data(655, ' ', '7', {{'a', c.genre}}));
      // The genre is itself a citation field, fo, and its index comes before those of the title
      // fields, so its line is put in front.
      expected = "fo=" + std::string(c.genre) + "\n" + expected;
    }
    EXPECT_EQ(CitationOf(fields, nullptr, options), expected);
  }
}

// Covers how a name is put together from its subfields and which of au, ed and tr it goes to.
// Roles are found as lower-case pieces of the e text, so one name can go to several fields and a
// role can be found inside another word.
TEST(MarcMappingsTest, NamesAndRoles) {
  struct Case {
    const char* what;
    std::vector<MarcField> fields;
    const char* citation;
  };
  // In the case with two c subfields, a comes first in the name although "Saint" precedes it in
  // the record, and the second c, "Apostle", is ignored. "Editor; Hrsg." matches no role because
  // of its capitals, so the name counts as an author. The name ",;" is kept whole, where cutting
  // its punctuation would leave nothing.
  const Case cases[] = {
      {"b and c follow a after a blank",
       {Data(100, '0', ' ', {{'a', "John"}, {'b', "XXIII,"}, {'c', "Pope."}})},
       "au=John XXIII, Pope\n"},
      {"only the first b and c count",
       {Data(100, '0', ' ', {{'c', "Saint"}, {'a', "Paul,"}, {'c', "Apostle"}, {'b', ""}})},
       "au=Paul, Saint\n"},
      {"a role text can make an editor and a translator at once",
       {Data(700, '1', ' ', {{'a', "Smith, J."}, {'e', "editor and translator"}})},
       "ed=Smith, J.\ntr=Smith, J.\n"},
      {"\"translated\" holds \"ed\"",
       {Data(700, '1', ' ', {{'a', "Doe, Jane"}, {'e', "translated by"}})},
       "ed=Doe, Jane\ntr=Doe, Jane\n"},
      {"\"contributed\" holds \"ed\" and is a contributor",
       {Data(700, '1', ' ', {{'a', "Roe, R"}, {'e', "contributed"}})},
       "au=Roe, R\ned=Roe, R\n"},
      {"roles from every e subfield",
       {Data(700, '1', ' ', {{'a', "Roe, R"}, {'e', "compiler,"}, {'e', "transl."}})},
       "tr=Roe, R\n"},
      {"letter case counts", {Data(700, '1', ' ', {{'a', "Roe, R"}, {'e', "Editor; Hrsg."}})}, "au=Roe, R\n"},
      {"an author after an editor is listed",
       {Data(700, '1', ' ', {{'a', "Ames, A"}, {'e', "hrsg"}}),
        Data(700, '1', ' ', {{'a', "Bell, B"}, {'e', "writer"}})},
       "au=Bell, B\ned=Ames, A\n"},
      {"tags in the order 100, 700, 710, 720",
       {Data(720, ' ', ' ', {{'a', "Zed"}}), Data(710, '2', ' ', {{'a', "Beta Corp."}}),
        Data(100, '1', ' ', {{'a', "Alpha"}}), Data(700, '1', ' ', {{'a', "Gamma"}})},
       "au=Alpha; Gamma; Beta Corp; Zed\n"},
      {"brackets and separators are cut", {Data(100, '1', ' ', {{'a', "[Smith, John] ;"}})}, "au=Smith, John\n"},
      {"a name of punctuation only stays", {Data(100, '1', ' ', {{'a', ",;"}})}, "au=,;\n"},
      {"a field without a name adds nothing",
       {Data(700, '1', ' ', {{'e', "editor"}}), Data(700, '1', ' ', {{'a', "Doe"}})},
       "au=Doe\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CitationOf(c.fields), c.citation);
  }
}

// A name's closing full stop goes unless it ends a form of address or an
// initial; names of four characters or fewer keep it.
TEST(MarcMappingsTest, ClosingFullStopOfNames) {
  struct Case {
    const char* name;
    const char* kept;
  };
  // "Bob." has four characters and keeps its stop, while "Bobo." has five and loses it. "Smith.."
  // loses one stop, not both. "jr." is neither an initial nor one of the forms that keep the stop,
  // so it becomes "jr".
  const Case cases[] = {
      {"Smith, John.", "Smith, John"},
      {"Smith, J.", "Smith, J."},
      {"Smith, A.B.", "Smith, A.B."},
      {"Jones, Mr.", "Jones, Mr."},
      {"Jones, Dr.", "Jones, Dr."},
      {"Jones, Ms.", "Jones, Ms."},
      {"Jones, Mrs.", "Jones, Mrs."},
      {"Jones, Rev.", "Jones, Rev."},
      {"Jones, PhD.", "Jones, PhD."},
      {"Bob.", "Bob."},
      {"Bobo.", "Bobo"},
      {"Smith, jr.", "Smith, jr"},
      {"Smith, Jr", "Smith, Jr"},
      {"Smith..", "Smith."},
      {"Mr. Smith", "Mr. Smith"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Tag 100 without an e subfield sends the name to au, so the closing stop is the only thing
    // that varies between the cases.
    EXPECT_EQ(CitationOf({Data(100, '1', ' ', {{'a', c.name}})}), "au=" + std::string(c.kept) + "\n");
  }
}

TEST(MarcMappingsTest, SeriesVolumeTitleEditionAndImprint) {
  struct Case {
    const char* what;
    std::vector<MarcField> fields;
    // A sensitivity is basic when it holds the lower-case text "basic" at any place: "a basic
    // citation" counts, "Basic" does not.
    const char16_t* sensitivity;
    const char* citation;
  };
  // The second 650 has two a subfields, which shows that repeats within one field and across
  // fields both reach kw, followed by the 653 term. Notes, abstract and keywords are all left out
  // of the basic conversion.
  const std::vector<MarcField> notes = {
      Data(650, ' ', '0', {{'a', "Bible"}}), Data(650, ' ', '0', {{'a', "Psalms"}, {'a', "Hymns"}}),
      Data(653, ' ', ' ', {{'a', "Prayer"}}), Data(500, ' ', ' ', {{'a', "Includes index."}}),
      Data(520, ' ', ' ', {{'a', "A study."}})};
  // A volume is cut back to where its digits start, so "vol. 12." becomes "12." and "v. 3 ;"
  // becomes "3"; "supplement" has no digit and stays. A year runs from its first digit to its
  // last: "c1998." gives 1998 and "1998-2001]" gives 1998-2001. Without digits just the brackets
  // go, as in "n.d.". The series that is left out must match as a whole, so the same words with a
  // full stop are kept.
  const Case cases[] = {
      {"the system's own series is no series", {Data(440, ' ', '0', {{'a', "Kardo Library System"}})}, nullptr, ""},
      {"only the whole text counts",
       {Data(440, ' ', '0', {{'a', "Kardo Library System."}})},
       nullptr,
       "sr=Kardo Library System.\n"},
      {"series and volume from n and v",
       {Data(440, ' ', '0', {{'a', "Studies in the Bible ;"}, {'n', "Part 2,"}, {'v', "vol. 12."}})},
       nullptr,
       "vo=Part 2; 12.\nsr=Studies in the Bible\n"},
      {"a volume without digits stays", {Data(440, ' ', '0', {{'v', "supplement"}})}, nullptr, "vo=supplement\n"},
      {"a volume from v alone", {Data(440, ' ', '0', {{'v', "v. 3 ;"}})}, nullptr, "vo=3\n"},
      {"title parts, colon kept",
       {Data(245, '1', '4', {{'a', "The Bible :"}, {'b', "a new translation /"}, {'n', "Part 2,"}, {'p', "Psalms."}})},
       nullptr,
       "bt=The Bible : a new translation Part 2 Psalms.\n"},
      {"a computer file title", {Data(245, '1', '0', {{'a', "Hamlet [computer file] /"}})}, nullptr, "bt=Hamlet\n"},
      {"edition", {Data(250, ' ', ' ', {{'a', "2nd ed."}})}, nullptr, "is=2nd ed.\n"},
      {"place and publisher stripped, year cut to its digits",
       {Data(260, ' ', ' ', {{'a', "[New York] :"}, {'b', "Oxford University Press,"}, {'c', "c1998."}})},
       nullptr,
       "yr=1998\npl=New York\npr=Oxford University Press\n"},
      {"a year range", {Data(260, ' ', ' ', {{'c', "1998-2001]"}})}, nullptr, "yr=1998-2001\n"},
      {"a year without digits", {Data(260, ' ', ' ', {{'c', "[n.d.]"}})}, nullptr, "yr=n.d.\n"},
      {"two imprints",
       {Data(260, ' ', ' ', {{'a', "London"}}), Data(260, ' ', ' ', {{'a', "Boston"}})},
       nullptr,
       "pl=London; Boston\n"},
      {"keywords, notes and abstract in the full conversion", notes, nullptr,
       // Within a field the accessor adds a blank of its own after the separator.
       "de=Includes index.\nab=A study.\nkw=Bible; Psalms;  Hymns; Prayer\n"},
      {"and not in the basic one", notes, u"a basic citation", ""},
      {"a sensitivity with Basic is full", {Data(500, ' ', ' ', {{'a', "Note"}})}, u"Basic", "de=Note\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CitationOf(c.fields, c.sensitivity), c.citation);
  }
}

// AddFromMarc over one field: the scheme, the value and the file-as text,
// written "scheme|value|file-as"; "" when nothing is added.
TEST(MarcMappingsTest, AddFromMarcSchemesValuesAndFilingForms) {
  // Each case holds one field, so the scheme, value and filing form in the result can have come
  // from no other field.
  struct Case {
    int tag;
    // For tag 024 this picks the scheme, from 0 for isrc to 4 for sici; 7 takes it from subfield
    // 2, and 8 gives none. For tag 130 it is the number of characters to skip in filing.
    char ind1;
    // For subject headings this picks the scheme: 0 gives lcsh, 2 mesh, 3 nal, 5 csh, and 4 none.
    // For 245 and 440 it is the number of characters to skip in filing; 246 has no such count, so
    // a 4 there changes nothing.
    char ind2;
    // With subfield 2 given twice, 024 takes the last, so "doi" then "handle" gives handle, while
    // 653 takes the first, so "fast" then "other" gives fast.
    Subfields subfields;
    // The subfields to take. A code after a hyphen is joined with "--", the others with a blank:
    // for "abc-t-u-v-x-y-z" the parts Paul, Saint, Epistles and Criticism become "Paul,
    // Saint--Epistles--Criticism.". The hyphen is a sign and not a code, so a subfield that is
    // itself named "-" is not taken.
    const char* subfieldCodes;
    // The file-as part stays empty unless the count leaves some text: 2 turns "A history" into
    // "history", but 3 on "The" and 9 on "The end" leave nothing to file under. A count that is
    // not a digit, such as x, gives none either, and neither does a 130 that has just a k
    // subfield.
    const char* expected;
  };
  // Closing punctuation is cut once the parts are joined, so the slash in "Hamlet / a tragedy"
  // stays because text follows it, while "[computer file]" is removed in the middle as well.
  const Case cases[] = {
      {20, ' ', ' ', {{'a', "0195283481 (pbk.)"}}, "a", "isbn|0195283481 (pbk.)|"},
      {22, ' ', ' ', {{'a', "0027-9358"}}, "a", "issn|0027-9358|"},
      {27, ' ', ' ', {{'a', "ABC-123"}}, "a", "strn|ABC-123|"},
      {30, ' ', ' ', {{'a', "BIBLX"}}, "a", "coden|BIBLX|"},
      {24, '0', ' ', {{'a', "USRC17607839"}}, "ad", "isrc|USRC17607839|"},
      {24, '1', ' ', {{'a', "012345678905"}, {'d', "51000"}}, "ad", "upc|012345678905 51000|"},
      {24, '2', ' ', {{'a', "M571100511"}}, "ad", "ismn|M571100511|"},
      {24, '3', ' ', {{'a', "9780195283481"}}, "ad", "ian|9780195283481|"},
      {24, '4', ' ', {{'a', "0027-9358(1998)"}}, "ad", "sici|0027-9358(1998)|"},
      {24, '7', ' ', {{'2', "doi"}, {'a', "10.1000/1"}, {'2', "handle"}}, "ad", "handle|10.1000/1|"},
      {24, '8', ' ', {{'a', "X1"}}, "ad", "|X1|"},
      {50, '0', '0', {{'a', "BS491.2"}, {'b', ".A1 1998"}}, "ab", "lcc|BS491.2 .A1 1998|"},
      {82, '0', '4', {{'a', "220.5/2"}, {'b', "21"}}, "ab", "ddc|220.5/2 21|"},
      {650, ' ', '0', {{'a', "Bible"}}, "a", "lcsh|Bible|"},
      {651, ' ', '1', {{'a', "Israel"}}, "a", "lcsh|Israel|"},
      {650, ' ', '2', {{'a', "Medicine"}}, "a", "mesh|Medicine|"},
      {650, ' ', '3', {{'a', "Agriculture"}}, "a", "nal|Agriculture|"},
      {650, ' ', '5', {{'a', "Canada"}}, "a", "csh|Canada|"},
      {653, ' ', '7', {{'a', "Prayer"}, {'2', "fast"}, {'2', "other"}}, "a", "fast|Prayer|"},
      {650, ' ', '4', {{'a', "Local"}}, "a", "|Local|"},
      {100, '1', '0', {{'a', "Smith, John,"}, {'d', "1900-"}}, "abc", "|Smith, John|"},
      {600,
       '0',
       '0',
       {{'a', "Paul,"}, {'c', "Saint,"}, {'t', "Epistles"}, {'x', "Criticism."}},
       "abc-t-u-v-x-y-z",
       "lcsh|Paul, Saint--Epistles--Criticism.|"},
      {650, ' ', '0', {{'a', "Bible"}, {'-', "junk"}, {'x', "History"}}, "a-b-c-d-v-x-y-z", "lcsh|Bible--History|"},
      {650, ' ', '0', {{'6', "880-01"}}, "a-b-c-d-v-x-y-z", ""},
      {130, '4', ' ', {{'a', "The Psalms."}}, "aklnps", "|The Psalms.|Psalms."},
      {130, '4', ' ', {{'k', "Selections"}}, "kl", "|Selections|"},
      {245, '1', '2', {{'a', "A history /"}}, "abnp", "|A history|history"},
      {245, '1', '9', {{'a', "The end"}}, "abnp", "|The end|"},
      {245, '1', '3', {{'a', "The"}}, "abnp", "|The|"},
      {245, '1', 'x', {{'a', "The Bible"}}, "abnp", "|The Bible|"},
      {246, '1', '4', {{'a', "The Bible"}}, "abnp", "|The Bible|"},
      {440, ' ', '4', {{'a', "The Series ;"}, {'v', "3"}}, "av", "|The Series ; 3|Series ; 3"},
      {245, '1', '0', {{'a', "Hamlet [computer file] /"}, {'b', "a tragedy"}}, "abnp", "|Hamlet / a tragedy|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tag) + " " + c.ind1 + c.ind2 + " " + c.subfieldCodes);
    AttachedRecord marc(WriteMarcRecord({Data(c.tag, c.ind1, c.ind2, c.subfields)}));
    ASSERT_TRUE(marc.attached);
    DublinCoreList list;
    const int added = AddFromMarc(list, marc.record, static_cast<std::uint32_t>(c.tag), c.subfieldCodes, u"dc.element");
    // An empty expected text means that the field has none of the wanted subfields; then the count
    // must be 0 and the list untouched.
    if (*c.expected == 0) {
      EXPECT_EQ(added, 0);
      EXPECT_TRUE(list.empty());
      continue;
    }
    // These two stop the test on failure, because list[0] is read next.
    ASSERT_EQ(added, 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(unicode::Utf8(list[0].name), "dc.element");
    EXPECT_EQ(unicode::Utf8(list[0].scheme) + "|" + unicode::Utf8(list[0].value) + "|" + unicode::Utf8(list[0].fileAs), c.expected);
  }
}

TEST(MarcMappingsTest, AddFromMarcCountsWhatItAdds) {
  // The middle field has an x subfield but no a, so asking for a adds two elements from three
  // fields.
  AttachedRecord marc(WriteMarcRecord({Data(650, ' ', '0', {{'a', "Bible"}}), Data(650, ' ', '0', {{'x', "History"}}),
                                       Data(650, ' ', '0', {{'a', "Psalms"}})}));
  DublinCoreList list;
  EXPECT_EQ(AddFromMarc(list, marc.record, 650, "a", u"dc.subject"), 2);
  // No codes, no element name and a tag that the record lacks each add nothing and return 0. The
  // comparison after them shows that the list still holds just the two elements of the first call.
  EXPECT_EQ(AddFromMarc(list, marc.record, 650, "", u"dc.subject"), 0);
  EXPECT_EQ(AddFromMarc(list, marc.record, 650, "a", u""), 0);
  EXPECT_EQ(AddFromMarc(list, marc.record, 651, "a", u"dc.subject"), 0);
  EXPECT_EQ(DcKv(list), "dc.subject:lcsh=Bible\ndc.subject:lcsh=Psalms\n");
}

// The list has an order of its own, by element and not by tag: the title of 245 comes before the
// uniform title of 130, and the subjects of 650 before the class number of 082.
TEST(MarcMappingsTest, DublinCoreOfAWholeRecordInItsOrder) {
  // Several parts must leave no trace: the 001 number, the dates in 100 d, the statement in 245 c,
  // and the languages in 041 h and d. "hebgrc" is split into heb and grc, giving he and el, while
  // xyz has no two-letter form here and stays as it is. The source named in 655 subfield 2 does
  // not become a scheme of dc.type.
  const std::vector<MarcField> fields = {
      {1, "ocm00012345"},
      {8, Fixed008("xyz")},
      Data(20, ' ', ' ', {{'a', "0195283481"}}),
      Data(41, '1', ' ', {{'a', "hebgrc"}, {'h', "eng"}, {'d', "xy"}}),
      Data(82, '0', '0', {{'a', "220.5"}}),
      Data(100, '1', ' ', {{'a', "Smith, John,"}, {'d', "1900-"}}),
      Data(130, '0', ' ', {{'a', "Bible."}, {'l', "English."}}),
      Data(245, '1', '4', {{'a', "The Holy Bible :"}, {'b', "a translation /"}, {'c', "by J. Smith."}}),
      Data(260, ' ', ' ', {{'a', "Oxford :"}, {'b', "Clarendon,"}, {'c', "1998."}}),
      Data(500, ' ', ' ', {{'a', "Includes index."}}),
      Data(540, ' ', ' ', {{'a', "Public domain."}}),
      Data(650, ' ', '0', {{'a', "Bible"}, {'v', "Translations."}}),
      Data(655, ' ', '7', {{'a', "Bibles."}, {'2', "lcgft"}}),
      Data(786, '0', ' ', {{'t', "Original text"}}),
  };
  EXPECT_EQ(DublinCoreOf(fields),
            "dc.title=The Holy Bible : a translation|Holy Bible : a translation\n"
            "dc.title.uniform=Bible. English.\n"
            "dc.creator.personalname=Smith, John\n"
            "dc.subject:lcsh=Bible--Translations.\n"
            "dc.subject:ddc=220.5\n"
            "dc.language:iso639=xyz\n"
            "dc.language:iso639=he\n"
            "dc.language:iso639=el\n"
            "dc.description.notes=Includes index.\n"
            "dc.publisher=Clarendon\n"
            "dc.date=1998.\n"
            "dc.type=Bibles.\n"
            "dc.identifier:isbn=0195283481\n"
            "dc.source=Original text\n"
            "dc.rights=Public domain.\n");
}

TEST(MarcMappingsTest, ShortFixedFieldGivesNoLanguage) {
  // The 008 text has 11 characters and so ends long before byte 35, where the language would
  // start. The first language is then empty, and 041 still adds de, in the basic conversion too.
  EXPECT_EQ(DublinCoreOf({{8, "850101s1985"}, Data(41, '0', ' ', {{'a', "ger"}})}, u"basic"),
            "dc.language:iso639=\ndc.language:iso639=de\n");
}

TEST(MarcMappingsTest, DublinCoreToCitation) {
  // The elements cover what is taken and what is passed over. The abbreviated title, language and
  // identifier reach no field, "DC.creator" fails to match because of its capitals, and the empty
  // corporate name adds no separator. The title's text is cut at the bar, and its alternative
  // follows after a semicolon.
  std::string xml =
      "<dc-metadata>"
      "<dc-element name='dc.creator.personalname'>Smith, John</dc-element>"
      "<dc-element name='dc.creator'>Doe, Jane</dc-element>"
      "<dc-element name='dc.subject' scheme='lcsh'>Bible</dc-element>"
      "<dc-element name='dc.subject.geographic'>Israel</dc-element>"
      "<dc-element name='dc.publisher'>Clarendon</dc-element>"
      "<dc-element name='dc.description.abstract'>A study.</dc-element>"
      "<dc-element name='dc.date'>1998</dc-element>"
      "<dc-element name='dc.title' file-as='Holy Bible'>The Holy Bible|Holy Bible</dc-element>"
      "<dc-element name='dc.title.abbrev'>HB</dc-element>"
      "<dc-element name='dc.title.alternative'>Scriptures</dc-element>"
      "<dc-element name='dc.language' scheme='iso639'>en</dc-element>"
      "<dc-element name='dc.identifier' scheme='isbn'>0195283481</dc-element>"
      "<dc-element name='DC.creator'>Upper</dc-element>"
      "<dc-element name='dc.creator.corporatename'/>"
      "</dc-metadata>";
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
  // Stops here if the XML was not parsed, before the document element is asked for.
  ASSERT_FALSE(document.IsNull());
  const CitationRecord citation =
      MetadataConverter::MapDublinCoreToCitation(MetadataConverter::ReadDublinCoreList(document.GetDocumentElement()));
  // The abstract goes to de here, whereas a MARC 520 abstract goes to ab.
  EXPECT_EQ(Fields(citation),
            "au=Smith, John; Doe, Jane\n"
            "yr=1998\n"
            "bt=The Holy Bible; Scriptures\n"
            "de=A study.\n"
            "pr=Clarendon\n"
            "kw=Bible; Israel\n");
}

TEST(MarcMappingsTest, CitationRecordSetAppendAndWrite) {
  CitationRecord citation;
  citation.Append(MetadataConverter::kAu, u"Smith, John");
  // Appending empty text adds no separator, so the two names around it are joined by a single ";
  // ".
  citation.Append(MetadataConverter::kAu, u"");
  citation.Append(MetadataConverter::kAu, u"Doe, Jane");
  citation.Set(MetadataConverter::kYr, u"1998");
  citation.Set(MetadataConverter::kBt, u"A & B <c>");
  // An index outside the fields, here 25 and then -1, is ignored; Code gives empty text for 25 as
  // well.
  citation.Set(25, u"ignored");
  citation.Append(-1, u"ignored");
  citation.Set(MetadataConverter::kC2, u"last");
  citation.Set(MetadataConverter::kPg, u"set, then emptied");
  // Set replaces and does not append, so empty text clears the field, and both the lines and the
  // XML leave it out.
  citation.Set(MetadataConverter::kPg, u"");
  EXPECT_EQ(Fields(citation), "au=Smith, John; Doe, Jane\nyr=1998\nbt=A & B <c>\nc2=last\n");
  EXPECT_EQ(CitationRecord::Code(25), "");
  const XmlDom::XmlElement written = MetadataConverter::WriteCitationData(citation);
  ASSERT_FALSE(written.IsNull());
  // The XML has the fields in index order, with markup characters in the values escaped, so "A & B
  // <c>" cannot be taken for an element.
  EXPECT_EQ(std::string(written.GetXml().chars()),
            "<citation-data><field name=\"au\">Smith, John; Doe, Jane</field><field name=\"yr\">1998</field>"
            "<field name=\"bt\">A &amp; B &lt;c&gt;</field><field name=\"c2\">last</field></citation-data>");
  // A record without any field still gives the outer element, written in its closed form.
  EXPECT_EQ(std::string(MetadataConverter::WriteCitationData(CitationRecord()).GetXml().chars()), "<citation-data/>");
}

}  // namespace marc_mappings_test
