// The citation formats and pericope sets shipped in the library's data root:
// each data file is what its maker builds from the committed source, and,
// installed alone in a data root, the real file manager catalogues them for
// the citation collection and the pericope sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../devtools/swordimport/sample_metadata.h"
#include "../../devtools/swordimport/sample_modules.h"
#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/interfaces/citation_formats.h"
#include "core/interfaces/metadata_converter.h"
#include "core/interfaces/utility.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "library/filemanager/qel_file_manager.h"
#include "platform/folders.h"
#include "support/data_type_file_writer.h"
#include "support/data_type_manager_double.h"
#include "support/files.h"
#include "support/marc_writer.h"
#include "support/pericope_source.h"
#include "support/temp_home.h"
#include "tools/citations/qel_citation_formats.h"
#include "tools/metadata/marc_xml.h"
#include "tools/pericopes/pericope_compare_codes.h"
#include "tools/pericopes/pericope_queries.h"
#include "tools/pericopes/qel_pericope_sets.h"

namespace shipped_library_data_test {

namespace fs = std::filesystem;
using vestamar::test::MarcDataField;

fs::path Shipped() { return platform::Folders::systemData() / "LibraryData"; }

std::vector<std::uint8_t> Bytes(const fs::path& path) {
  const std::string text = vestamar::test::readFileText(path);
  return {text.begin(), text.end()};
}

std::string Text(char16_t* text) {
  const std::unique_ptr<char16_t[]> owned(text);
  return owned ? unicode::Utf8(std::u16string_view(owned.get())) : "(null)";
}

// The shipped data files (not their sources) copied into a data root.
void InstallShippedLibraryData(const fs::path& dataRoot) {
  for (const char* folder : {"CitationFormats", "PericopeSets"})
    for (const auto& entry : fs::directory_iterator(Shipped() / folder)) {
      const std::string extension = entry.path().extension().string();
      // The sources sit beside the data files, so the filter keeps them out of the data root and
      // the file manager sees only the data itself. A new kind of data file needs its extension
      // added here, or it will not be installed for the tests.
      if (extension != ".qelcit" && extension != ".qelper") continue;
      fs::create_directories(dataRoot / folder);
      fs::copy_file(entry.path(), dataRoot / folder / entry.path().filename());
    }
}

TEST(ShippedLibraryData, EveryDataFileIsMadeFromItsSource) {
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(Shipped() / "CitationFormats")) {
    if (entry.path().extension() != ".qelcit") continue;
    fs::path source = entry.path();
    // The source is found by swapping the extension on a copy of the path, so each .qelcit file
    // needs an .xml of the same name beside it. Comparing the bytes with a fresh build catches a
    // source edited without rebuilding as well as a data file edited by hand.
    source.replace_extension(".xml");
    EXPECT_EQ(Bytes(entry.path()), vestamar::test::writeLibraryDataFile(vestamar::test::readFileText(source)))
        << "run devtools/make_data_file " << source << " " << entry.path();
    ++checked;
  }
  for (const auto& entry : fs::directory_iterator(Shipped() / "PericopeSets")) {
    if (entry.path().extension() != ".qelper") continue;
    fs::path source = entry.path();
    source.replace_extension(".txt");
    // The pericope maker is given the system data folder too, so its output can depend on more
    // than the text source, and a change there may call for rebuilding the sets.
    EXPECT_EQ(Bytes(entry.path()), vestamar::test::buildPericopeSet(vestamar::test::readFileText(source),
                                                                    platform::Folders::systemData().string()))
        << "run devtools/make_pericope_set " << source << " " << entry.path();
    ++checked;
  }
  // Three citation formats and two pericope sets. The fixed total stops the loops from passing on
  // empty folders, and it has to be raised when a data file is added.
  EXPECT_EQ(checked, 5);
}

TEST(ShippedLibraryData, PericopeSourcesCoverTheirBooks) {
  const fs::path data = platform::Folders::systemData();
  const std::string names = vestamar::test::readFileText(data / "booknames/Default.bnm.txt");
  const std::string verses = vestamar::test::readFileText(data / "versification/Default.vmap.txt");
  // The cover list names the books whose verses must all fall inside some pericope; a verse left
  // out makes the reader throw. The shipped sources are thus checked for gaps, and the Romans case
  // below shows that the check can fail.
  const auto read = [&](const char* file, std::vector<std::string> cover) {
    return vestamar::test::readPericopeSource(vestamar::test::readFileText(Shipped() / "PericopeSets" / file), names,
                                              verses, cover);
  };
  EXPECT_NO_THROW(read("GospelSections.txt", {"Matt", "Mark", "Luke", "John"}));
  EXPECT_NO_THROW(read("RomansSections.txt", {"Rom"}));
  // The Gospel set covers the Gospels and nothing of Romans.
  EXPECT_THROW(read("GospelSections.txt", {"Rom"}), std::runtime_error);
}

// ---- The maker's refusals ---------------------------------------------------

TEST(PericopeSourceRefusals, EachNamesItsLine) {
  const std::string names = vestamar::test::readFileText(platform::Folders::systemData() / "booknames/Default.bnm.txt");
  const std::string verses =
      vestamar::test::readFileText(platform::Folders::systemData() / "versification/Default.vmap.txt");
  const std::string header = "name Test\nguid { 1 }\ntitle Test\n";
  struct Case {
    const char* name;
    std::string body;
    std::vector<std::string> cover;
    const char* message;
  };
  const Case cases[] = {
      {"unknown book", "Hezekiah 1:1-5\tNo such book\n", {}, "line 4: \"Hezekiah 1:1-5\" is not a reference"},
      {"verse past its chapter", "John 3:1-37\tToo far\n", {}, "line 4: \"John 3:1-37\" is not a reference"},
      {"end before start", "John 3:21-1\tBackwards\n", {}, "line 4: \"John 3:21-1\" is not a reference"},
      {"chapter past the book", "Jude 2\tNo chapter two\n", {}, "line 4: \"Jude 2\" is not a reference"},
      {"empty title", "John 3:1-21\t \n", {}, "line 4: the pericope has no title"},
      {"overlap",
       "John 3:1-21\tNicodemus\nJohn 3:16-36\tAgain\n",
       {},
       "line 5: overlaps the pericope of line 4 at John 3:16"},
      {"overlap out of order",
       "John 3:16-36\tLater\n\nJohn 3:1-16\tEarlier\n",
       {},
       "line 6: overlaps the pericope of line 4 at John 3:16"},
      {"gap inside a book",
       "Jude 1:1-10\tFirst\nJude 1:12-25\tRest\n",
       {"Jude"},
       "line 5: Jude 1:11 is in no pericope"},
      {"end left out", "Jude 1:1-24\tAll but one\n", {"Jude"}, "line 4: Jude 1:25 is in no pericope"},
      {"book left out", "Jude 1\tJude\n", {"Jude", "Philemon"}, "line 4: Philemon 1:1 is in no pericope"},
      {"no title header", "", {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A null message marks the one case that goes without the shared header. Its whole source is a
    // single name line, and the message expected for it is filled in below.
    const std::string source = c.message ? header + c.body : "name Test\n";
    try {
      vestamar::test::readPericopeSource(source, names, verses, c.cover);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message ? c.message : "line 1: the set has no title");
    }
  }
  // The forms it takes, and the dotted references they become.
  const auto read = vestamar::test::readPericopeSource(
      header + "John 3:16\tOne\nJohn 3:17-4:2\tAcross\nJude 1\tWhole\n1 John 2:1-3\tNumbered\nacts 1-2\tChapters\n",
      names, verses);
  // A lone verse stays a single reference, while whole chapters are widened by the versification:
  // Jude 1 becomes 1.1 to 1.25 and acts 1-2 becomes 1.1 to 2.47. Book names match in lower case,
  // and the leading digit of 1 John belongs to the name. The end of a range is written without the
  // bible prefix, unlike the ranges in the hand-made fixtures.
  ASSERT_EQ(read.pericopes.size(), 5u);
  EXPECT_EQ(read.pericopes[0].reference, u"bible.64.3.16");
  EXPECT_EQ(read.pericopes[1].reference, u"bible.64.3.17-64.4.2");
  EXPECT_EQ(read.pericopes[2].reference, u"bible.86.1.1-86.1.25");
  EXPECT_EQ(read.pericopes[3].reference, u"bible.83.2.1-83.2.3");
  EXPECT_EQ(read.pericopes[4].reference, u"bible.65.1.1-65.2.47");
  EXPECT_EQ(read.pericopes[4].title, u"Chapters");
}

TEST(PericopeSourceRefusals, TheToolWritesNoFileForARefusedSource) {
  vestamar::test::TempHome home;
  const fs::path source = home.root() / "bad.txt", output = home.root() / "bad.qelper";
  vestamar::test::writeFile(source, std::string_view("name Bad\ntitle Bad\nJohn 3:1-21\tA\nJohn 3:2\tB\n"));
  const std::string command = std::string(VESTAMAR_MAKE_PERICOPE_SET) + " --data " +
                              platform::Folders::systemData().string() + " " + source.string() + " " + output.string() +
                              " 2>" + (home.root() / "err.txt").string();
  EXPECT_NE(std::system(command.c_str()), 0);
  // A refused source must leave no output behind, or a half-made set could be picked up as if the
  // tool had succeeded.
  EXPECT_FALSE(fs::exists(output));
  EXPECT_NE(vestamar::test::readFileText(home.root() / "err.txt").find("line 4: overlaps"), std::string::npos);
}

// ---- Over a data root holding only the shipped files ------------------------

// A home whose data root holds the shipped files before anything reads it.
struct ShippedHome {
  // The member home is constructed before this body runs, so the files land in the temporary data
  // root. Keeping both in one struct lets a fixture hold a filled root as a member, ready before
  // its next member is built.
  ShippedHome() { InstallShippedLibraryData(home.dataHome() / "vestamar"); }
  vestamar::test::TempHome home;
};

// home_ has to stay ahead of files_: the file manager is constructed once the data root is set up
// and filled, and destroyed before that root goes away. Swapped, it would be constructed before
// the shipped files were in place.
class ShippedDataRootTest : public testing::Test {
 protected:
  ShippedHome home_;
  FileManager::CQelFileManager files_;
};

class ShippedCitationFormatsTest : public ShippedDataRootTest {
 protected:
  void SetUp() override { ASSERT_EQ(formats_.SetFileManager(static_cast<IQelFileManager*>(&files_)), S_OK); }

  std::unique_ptr<IQelCitationFormat> Format(std::uint32_t at) {
    void* format = nullptr;
    EXPECT_EQ(formats_.GetFormatAt(at, IID_IQelCitationFormat, &format), S_OK);
    return std::unique_ptr<IQelCitationFormat>(static_cast<IQelCitationFormat*>(format));
  }

  // Runs the whole chain: convert the input to citation data, open a renderer on the format, load
  // the data and render the bibliographic form. A failing step returns its own text, so the
  // mismatch in the row's comparison names the step. The input is untyped, so from must describe
  // what the pointer leads to: text for usmarc-base64, an XML element for dc-qel.
  std::string Render(IQelCitationFormat& format, const char16_t* from, const void* input) {
    void* data = nullptr;
    if (converter_->Convert(from, input, u"citation-qel", u"basic", &data) != S_OK) return "failed to convert";
    // The conversion hands over ownership of the element. Declared ahead of the renderer, it is
    // destroyed after it, so the renderer may go on using it while it renders.
    const std::unique_ptr<XmlDom::XmlElement> citationData(static_cast<XmlDom::XmlElement*>(data));
    void* opened = nullptr;
    if (format.OpenRenderer(IID_IQelCitationRenderer, &opened) != S_OK) return "failed to open";
    const std::unique_ptr<IQelCitationRenderer> renderer(static_cast<IQelCitationRenderer*>(opened));
    if (renderer->Load(citationData.get()) != S_OK) return "failed to load";
    char16_t* text = nullptr;
    if (renderer->Render(u"bibliographic", &text) != S_OK) return "failed to render";
    return Text(text);
  }

  CitationFormats::CQelCitationFormats formats_;
  std::unique_ptr<IUnknown> object_{
      CreateObjectByName(GetClassRegistry(), CLSID_MetadataConverter_QelMetadataConverter)};
  // Borrowed from object_, which owns the converter. Its initialiser reads object_, so it has to
  // stay declared after it.
  IQelMetadataConverter* converter_ = InterfaceCast<IQelMetadataConverter>(object_.get());
};

TEST_F(ShippedCitationFormatsTest, ListsTheThreeFormatsStandardFirst) {
  std::uint32_t count = 0;
  ASSERT_EQ(formats_.GetCount(&count), S_OK);
  ASSERT_EQ(count, 3u);
  std::vector<std::string> titles;
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto format = Format(i);
    ASSERT_NE(format, nullptr);
    char16_t* title = nullptr;
    ASSERT_EQ(format->GetTitle(u"en", &title), S_OK);
    titles.push_back(Text(title));
    auto* metadata = InterfaceCast<IQelHasMetadata>(format.get());
    ASSERT_NE(metadata, nullptr);
    char16_t* owner = nullptr;
    ASSERT_EQ(metadata->GetOwnerName(&owner), S_OK);
    EXPECT_EQ(Text(owner), "Vestamar");
  }
  // This order is not alphabetical, and the next test relies on it: its rows pick the formats by
  // the positions 0, 1 and 2.
  EXPECT_EQ(titles, (std::vector<std::string>{"Standard", "Author\u2013Date", "Short Title"}));
}

TEST_F(ShippedCitationFormatsTest, BibliographicCitationsOfTheSamplesAndAFullRecord) {
  ASSERT_NE(converter_, nullptr);
  // The sample Bibles' metadata as the sample library carries it.
  std::vector<std::pair<std::string, XmlDom::XmlDocument>> samples;
  for (const char* name : {"KJV", "WEB"}) {
    const auto* module = vestamar::swordimport::FindSampleModule(name);
    ASSERT_NE(module, nullptr);
    // The buffer lasts for one pass of the loop while the parsed document is kept, so the document
    // must not refer back to this text.
    std::string xml = vestamar::swordimport::SampleMetadataXml(*module, "en");
    samples.emplace_back(name, XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0));
    ASSERT_FALSE(samples.back().second.IsNull());
  }
  const std::string record = vestamar::test::WriteMarcRecord({
      {8, "850101s1998    enk           000 0 eng d"},
      {100, MarcDataField('1', ' ', {{'a', "Smith, John,"}, {'e', "author."}})},
      {245, MarcDataField('1', '4', {{'a', "The Holy Bible :"}, {'b', "a new translation /"}, {'c', "J. Smith."}})},
      {250, MarcDataField(' ', ' ', {{'a', "2nd ed."}})},
      {260, MarcDataField(' ', ' ', {{'a', "Oxford :"}, {'b', "Clarendon Press,"}, {'c', "c1998."}})},
  });
  // The record is binary, while usmarc-base64 input is handed to the converter as text, hence this
  // step before rendering.
  const std::u16string full = MarcUtil::MarcTextFromBytes(record, true);
  // Title and year only, and a publisher without a place.
  std::string partialXml =
      "<dc-metadata><dc-element name='dc.title'>Psalms</dc-element>"
      "<dc-element name='dc.publisher'>Clarendon Press</dc-element>"
      "<dc-element name='dc.date'>1998</dc-element></dc-metadata>";
  const XmlDom::XmlDocument partial = XmlDom::ParseXmlMemory(partialXml.data(), static_cast<int>(partialXml.size()), 0);

  const auto render = [&](IQelCitationFormat& format, const std::string& input) {
    if (input == "full") return Render(format, u"usmarc-base64", full.c_str());
    if (input == "partial") {
      const XmlDom::XmlElement element(partial.SelectSingleNode("//dc-metadata"));
      return Render(format, u"dc-qel", &element);
    }
    if (input == "empty") return Render(format, u"usmarc-base64", u"bm90IGEgcmVjb3Jk");
    for (const auto& [name, document] : samples)
      if (name == input) {
        const XmlDom::XmlElement element(document.SelectSingleNode("//dc-metadata"));
        return Render(format, u"dc-qel", &element);
      }
    return std::string("no input");
  };
  struct Row {
    std::uint32_t format;  // 0 Standard, 1 Author–Date, 2 Short Title
    const char* input;
    const char* citation;
  };
  // The full record shows how catalogue punctuation is handled: "Oxford :" becomes "Oxford:",
  // "c1998." becomes 1998, and the role "author." and the statement "J. Smith." are left out,
  // while the colon inside the title keeps its space. Only Standard prints the edition. The
  // partial record has no author, so Author–Date opens with the year in brackets and Standard with
  // the title.
  const Row rows[] = {
      {0, "KJV", "<i>King James Version</i>."},
      {0, "WEB", "<i>World English Bible</i>."},
      {0, "full", "Smith, John. <i>The Holy Bible : a new translation</i>. 2nd ed. Oxford: Clarendon Press, 1998."},
      {0, "partial", "<i>Psalms</i>. Clarendon Press, 1998."},
      {0, "empty", ""},
      {1, "KJV", "<i>King James Version</i>."},
      {1, "WEB", "<i>World English Bible</i>."},
      {1, "full", "Smith, John (1998). <i>The Holy Bible : a new translation</i>. Oxford: Clarendon Press."},
      {1, "partial", "(1998). <i>Psalms</i>. Clarendon Press."},
      {1, "empty", ""},
      {2, "KJV", "<i>King James Version</i>."},
      {2, "WEB", "<i>World English Bible</i>."},
      {2, "full", "<i>The Holy Bible : a new translation</i> (1998)."},
      {2, "partial", "<i>Psalms</i> (1998)."},
      {2, "empty", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.format) + " " + row.input);
    const auto format = Format(row.format);
    ASSERT_NE(format, nullptr);
    const std::string citation = render(*format, row.input);
    EXPECT_EQ(citation, row.citation);
    // A field that is absent has to take its separators with it; a line break or a double space
    // would be the trace of one left behind.
    EXPECT_EQ(citation.find('\n'), std::string::npos);
    EXPECT_EQ(citation.find("  "), std::string::npos);
  }
}

class ShippedPericopeSetsTest : public ShippedDataRootTest {
 protected:
  ShippedPericopeSetsTest() {
    // The files come from the real file manager, but references are compared by the double, so the
    // searches below test the shipped data and not the real data types.
    sets_.UseSources(&files_, &dataTypes_);
    sets_.UseExcludedGuids({});
  }

  // Joins set name, reference and title into one line per record, so a single comparison covers
  // all three and the order, and a failure prints in readable form.
  static std::vector<std::string> Found(const std::vector<LibraryTools::PericopeRecord>& records) {
    std::vector<std::string> found;
    for (const auto& record : records)
      found.push_back(unicode::Utf8(record.setName.view()) + " " + unicode::Utf8(record.reference.view()) + " " +
                      unicode::Utf8(record.title.view()));
    return found;
  }

  vestamar::test::DataTypeManagerDouble dataTypes_;
  LibraryTools::CQelPericopeSets sets_;
};

TEST_F(ShippedPericopeSetsTest, BothSetsLoadAsBibleSetsWithTheirTitles) {
  std::uint32_t count = 0;
  ASSERT_EQ(sets_.Count(&count), S_OK);
  ASSERT_EQ(count, 2u);
  for (const auto& [name, title] :
       {std::pair{u"GospelSections", "Gospel Sections"}, std::pair{u"RomansSections", "Romans Sections"}}) {
    void* item = nullptr;
    ASSERT_EQ(sets_.Item(ScriptTaggedValue::Text(name), &item), S_OK);
    const std::unique_ptr<DIQelPericopeSet> set(static_cast<DIQelPericopeSet*>(item));
    char16_t* text = nullptr;
    ASSERT_EQ(set->DataType(&text), S_OK);
    EXPECT_EQ(Text(text), "bible");
    ASSERT_EQ(set->Title(u"en", &text), S_OK);
    EXPECT_EQ(Text(text), title);
  }
}

TEST_F(ShippedPericopeSetsTest, ReferenceAndTitleSearches) {
  std::uint32_t count = 0;
  ASSERT_EQ(sets_.Count(&count), S_OK);  // builds the table
  const std::vector<unicode::ustring> both{u"GospelSections", u"RomansSections"};
  struct Case {
    const char16_t* reference;
    const char16_t* code;
    std::vector<std::string> found;
  };
  // A superset must hold the whole reference, ends included: 66.8.26-66.8.30 stops exactly at the
  // last verse of 66.8.18-66.8.30 and still matches. The subset search returns the four adjoining
  // pieces of chapter 6, verses 1-15, 16-21, 22-59 and 60-71, in that order.
  const Case cases[] = {
      {u"bible.64.3.16", u"superset", {"GospelSections bible.64.3.1-64.3.21 Jesus and Nicodemus"}},
      {u"bible.64.3.16-64.3.17", u"superset", {"GospelSections bible.64.3.1-64.3.21 Jesus and Nicodemus"}},
      {u"bible.64.6",
       u"subset",
       {"GospelSections bible.64.6.1-64.6.15 The Feeding of the Five Thousand",
        "GospelSections bible.64.6.16-64.6.21 Jesus Walks on the Water",
        "GospelSections bible.64.6.22-64.6.59 The Bread of Life",
        "GospelSections bible.64.6.60-64.6.71 Many Disciples Turn Away"}},
      {u"bible.66.8.28", u"superset", {"RomansSections bible.66.8.18-66.8.30 Future Glory"}},
      {u"bible.66.8.26-66.8.30", u"superset", {"RomansSections bible.66.8.18-66.8.30 Future Glory"}},
      // Outside both sets.
      {u"bible.1.1.1", u"superset", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(unicode::Utf8(c.reference));
    EXPECT_EQ(Found(LibraryTools::FindReferenceRecords(sets_.Table(), both, c.reference,
                                                       LibraryTools::CompareCodeFromText(c.code))),
              c.found);
  }

  // Best first: the four parallels lead; near titles ("... Four Thousand")
  // follow them.
  const std::vector<std::string> ranked =
      Found(LibraryTools::MatchTitleRecords(sets_.Table(), both, u"Feeding of the Five Thousand", 20, 60, false));
  // Guards the iterator arithmetic below: begin() + 4 on a shorter list would be undefined.
  ASSERT_GE(ranked.size(), 4u);
  std::vector<std::string> feeding(ranked.begin(), ranked.begin() + 4);
  // The four parallels carry the same title and therefore tie. Sorting them takes their order
  // among themselves out of the test, which asks only that they fill the first four places.
  std::sort(feeding.begin(), feeding.end());
  for (std::size_t i = 4; i < ranked.size(); ++i) EXPECT_EQ(ranked[i].find("Five Thousand"), std::string::npos);
  EXPECT_EQ(feeding, (std::vector<std::string>{
                         "GospelSections bible.61.14.13-61.14.21 The Feeding of the Five Thousand",
                         "GospelSections bible.62.6.30-62.6.44 The Feeding of the Five Thousand",
                         "GospelSections bible.63.9.10-63.9.17 The Feeding of the Five Thousand",
                         "GospelSections bible.64.6.1-64.6.15 The Feeding of the Five Thousand",
                     }));
}

}  // namespace shipped_library_data_test
