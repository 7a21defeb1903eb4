// The library's data files and company files for pages, over a fixture data
// root. The conformance scripts tests/js/datafiles/*.js run here with
// `DataFileManager`, `Companies` and a `Host` of test controls as globals;
// the tables of broken files, refused categories and filtered company texts
// follow them.
#include "bridge/data_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridge/companies.h"
#include "core/script/script_arguments.h"
#include "core/script/script_metadata.h"
#include "core/script/script_xml.h"
#include "library/filemanager/data_file_reader.h"
#include "platform/script_context.h"
#include "support/captured_log.h"
#include "support/company_file_writer.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace data_files_test {
namespace {

namespace fs = std::filesystem;
using bridge::VCompanies;
using bridge::VCompany;
using bridge::VDataFileManager;
using bridge::VVestamarFile;
using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;
using vestamar::test::BrokenLibraryFile;
using vestamar::test::companyDocument;
using vestamar::test::CompanyLanguage;
using vestamar::test::packedLibraryFile;
using vestamar::test::writeFile;

// Counts lines, not occurrences: a line holding the text twice adds one. For "a\nb\n" it looks at
// "a" and "b" and stops, with no empty line after the final newline. An empty wanted text matches
// each line.
std::size_t CountLines(const std::string& log, const std::string& wanted) {
  std::size_t count = 0;
  std::size_t start = 0;
  while (start < log.size()) {
    // A last line without a newline makes find return npos; the minimum turns that into the end of
    // the log, and the next start then lies past it and ends the loop.
    const std::size_t end = std::min(log.find('\n', start), log.size());
    if (log.substr(start, end - start).find(wanted) != std::string::npos) ++count;
    start = end + 1;
  }
  return count;
}

// "Common/DataFiles" and "Common/Companies" of a data root in a home of its
// own.
struct DataRoot {
  // Writes a folder that mixes readable and unreadable entries. In Lists, a, b, c, e and j can be
  // read, which is the 5 that the category test expects; d, f, g and h are broken and i-folder is
  // a directory. Changing an entry here shifts the counts and orders in the tests below.
  DataRoot() {
    // Category "Lists": plain and packed files, in name order a, b, c, ...
    writeFile(dataFiles / "Lists" / "a.qelcol", "<?xml version=\"1.0\"?>\n<list name=\"alpha\" n=\"first\"/>");
    writeFile(dataFiles / "Lists" / "b.qeldat", packedLibraryFile("<?xml version=\"1.0\"?><list name=\"beta\"/>"));
    // Shares the name alpha with a.qelcol; the n attribute tells which of the two a lookup by name
    // returned.
    writeFile(dataFiles / "Lists" / "c.xml", "<?xml version=\"1.0\"?><list name=\"alpha\" n=\"second\"/>");
    writeFile(dataFiles / "Lists" / "d.bin", "JUNK that no reader knows");
    writeFile(dataFiles / "Lists" / "e.xml", "<?xml version=\"1.0\"?><list name=\"Gamma\"/>");
    writeFile(dataFiles / "Lists" / "f.xml", "<?");
    writeFile(dataFiles / "Lists" / "g.qeldat",
              vestamar::test::brokenLibraryFile(BrokenLibraryFile::kVolumeWithoutIndex));
    // The tag is never closed, so the file starts like XML but does not parse.
    writeFile(dataFiles / "Lists" / "h.xml", "<?xml version=\"1.0\"?><list name=\"broken\"");
    fs::create_directories(dataFiles / "Lists" / "i-folder");
    // Well-formed but without a name attribute, so it counts as a data file that has no name to be
    // found by.
    writeFile(dataFiles / "Lists" / "j.xml", "<?xml version=\"1.0\"?><list/>");

    // The fields are language, title, about, contact and news. The French entry leaves the last
    // two empty, to show that they read back as no value.
    company("acme.qelcmp", "acme",
            {{"en", "Acme Books", "<p>About <b>Acme</b></p>", "<p>Acme Street 1</p>", "http://acme.example/news"},
             {"fr", "Livres Acme", "<p>Au sujet</p>", "", ""}});
    company("sub/deeper/verlag.qelcmp", "verlag", {{"de", "Deutscher Verlag", "<p>Uber uns</p>", "", ""}});
    // Two files with the same company name: the folder listing must keep both.
    company("dup-1.qelcmp", "dup", {{"en", "First", "", "", ""}});
    company("dup-2.qelcmp", "dup", {{"en", "Second", "", "", ""}});
    // The upper-case extension keeps this file out of the listing that
    // ReadsEveryFileOnceInPathOrder expects, so it tests that the match heeds case.
    company("UPPER.QELCMP", "upper", {{"en", "Upper", "", "", ""}});
    // The title goes into the document as it stands, so its special characters are already written
    // as entities.
    company("with space/spaced name.qelcmp", "spaced", {{"en", "Smith &amp; Sons &lt;Ltd&gt;", "", "", ""}});
    company("nolang.qelcmp", "nolang", {{"", "No Language", "<p>Plain</p>", "", ""}});
    // Plain text instead of a packed file. It is still listed as a company, but one without a
    // name.
    writeFile(companies / "broken.qelcmp", "JUNK");
  }

  // The file path and the company name are independent, and the path may contain subfolders. Tests
  // also call this after construction to add companies of their own.
  void company(const std::string& file, const std::string& name, const std::vector<CompanyLanguage>& languages) {
    writeFile(companies / file, packedLibraryFile(companyDocument(name, languages)));
  }

  vestamar::test::TempHome home;
  // Each path is built from the member above it, and members are initialised in declaration order,
  // so these lines must not be reordered. The constructor body then finds all of them ready.
  fs::path root = home.root() / "data";
  fs::path dataFiles = root / "Common" / "DataFiles";
  fs::path companies = root / "Common" / "Companies";
};

// ---- Conformance scripts

class DataFilesHost final : public ScriptHostObject {
 public:
  // Keeps references to both arguments, so they must outlive the host object and the script
  // context that holds it.
  DataFilesHost(const DataRoot& root, const vestamar::test::CapturedLog& log) : root(root), log(log) {}
  const ScriptClass& scriptClass() const override;
  const DataRoot& root;
  const vestamar::test::CapturedLog& log;
};
// The cast is unchecked. It holds because the tables using it belong to kHostClass, which only
// DataFilesHost returns as its class.
DataFilesHost& HostOf(ScriptHostObject& self) { return static_cast<DataFilesHost&>(self); }

const ScriptMethod kHostMethods[] = {
    // How many log lines so far hold the text.
    {"LogLines", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       // Reads the log anew at each call, so a script can compare the number before and after an
       // action. The count becomes a double because it is handed over as a script number.
       return ScriptValue::number(
           static_cast<double>(CountLines(HostOf(self).log.text(), script::OptionalText(arguments, 0))));
     }},
};
const ScriptProperty kHostProperties[] = {
    {"DataFiles", [](ScriptHostObject& self) { return ScriptValue::string(HostOf(self).root.dataFiles.string()); }},
    {"Companies", [](ScriptHostObject& self) { return ScriptValue::string(HostOf(self).root.companies.string()); }},
};
const ScriptClass kHostClass{"DataFilesHost", kHostMethods, kHostProperties};
// Defined down here because it returns kHostClass, which needs the two tables, and these need the
// complete DataFilesHost.
const ScriptClass& DataFilesHost::scriptClass() const { return kHostClass; }

fs::path ScriptFolder() { return fs::path(VESTAMAR_TEST_DATA_DIR) / ".." / "js" / "datafiles"; }

// The names come without their extension: the test adds .js to load the file, and the bare name
// serves as the test's suffix, where GoogleTest allows no dots.
std::vector<std::string> DataFileScripts() { return vestamar::test::scriptNames(ScriptFolder()); }

class DataFileScript : public ::testing::TestWithParam<std::string> {};

TEST_P(DataFileScript, Passes) {
  // Log and data root come before the context, so they are destroyed after it and the host's
  // references stay valid. As all three are local, no script sees the files or log lines of
  // another.
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  DataRoot root;
  platform::ScriptContext context;
  context.setGlobal("DataFileManager", ScriptValue::hostObject(std::make_shared<VDataFileManager>(root.dataFiles)));
  context.setGlobal("Companies", ScriptValue::hostObject(std::make_shared<VCompanies>(root.companies)));
  context.setGlobal("Host", ScriptValue::hostObject(std::make_shared<DataFilesHost>(root, log)));
  // Runs in the same context as the script and before it, so what it defines globally is there
  // when the script starts. If it fails, the test stops here, since later errors would only follow
  // from that.
  const auto prelude =
      context.evaluate(vestamar::test::readFileText(ScriptFolder() / ".." / "prelude.js"), "prelude.js");
  ASSERT_FALSE(prelude.failed()) << prelude.failure().message;
  const std::string name = GetParam() + ".js";
  const auto result = context.evaluate(vestamar::test::readFileText(ScriptFolder() / name), name);
  // Gives the script's name and line, because the position GoogleTest prints is that of this C++
  // line.
  if (result.failed()) ADD_FAILURE() << name << ":" << result.failure().line << ": " << result.failure().message;
}

INSTANTIATE_TEST_SUITE_P(Js, DataFileScript, ::testing::ValuesIn(DataFileScripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// With an empty list the suite above would have no cases and so nothing to fail; this lower bound
// makes that visible.
TEST(DataFileScripts, AreFound) { EXPECT_GE(DataFileScripts().size(), 2u); }

// ---- File manager queries without a file manager

// Every engine failure is one log line and the empty answer.
TEST(FileManagerQueries, WithoutAFileManagerLogAndAnswerNothing) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  // A query and its results are objects of their own even with a null manager, so callers can go
  // on without null checks. Only itemAtIndex answers with a null pointer.
  const bridge::VFileManager manager(nullptr);
  const auto query = manager.createQuery();
  ASSERT_NE(query, nullptr);
  // The log is checked right after each step, which ties a line to the call that wrote it.
  EXPECT_EQ(CountLines(log.text(), "VFileManagerQuery unable to set FileManager as parent"), 1u);
  EXPECT_EQ(query->category(), std::nullopt);
  query->setCategory("Notes");
  EXPECT_EQ(query->category(), "Notes") << "the criterion is the query's own";
  const auto results = query->execute();
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(CountLines(log.text(), "VFileManagerQuery unable to call Execute"), 1u);
  EXPECT_EQ(results->count(), 0);
  EXPECT_EQ(CountLines(log.text(), "VFileManagerQueryResults unable to call Count"), 1u);
  EXPECT_EQ(results->itemAtIndex(0), nullptr);
  EXPECT_EQ(CountLines(log.text(), "VFileManagerQueryResults unable to call Item"), 1u);
}

// ---- Broken files

// Every broken form gives no data file and a company without name (still
// counted), each with one log line, and the readable neighbour stays
// readable.
TEST(BrokenLibraryFiles, GiveNothingAndOneLogLineEach) {
  // Log and data root are made anew for each kind, so the counts of one line below cannot include
  // lines from an earlier kind.
  for (const BrokenLibraryFile kind : vestamar::test::allBrokenLibraryFiles()) {
    SCOPED_TRACE(vestamar::test::describe(kind));
    vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
    DataRoot root;
    writeFile(root.dataFiles / "Broken" / "broken.qeldat", vestamar::test::brokenLibraryFile(kind));
    writeFile(root.dataFiles / "Broken" / "good.xml", "<?xml version=\"1.0\"?><list name=\"good\"/>");
    // Takes the place of the JUNK file that DataRoot wrote under the same name.
    writeFile(root.companies / "broken.qelcmp", vestamar::test::brokenLibraryFile(kind));

    const auto files = VDataFileManager(root.dataFiles).dataFilesForCategory("Broken");
    // Another root is still a data file: only companies need "qel-company".
    const bool dataFileReads = kind == BrokenLibraryFile::kOtherRoot;
    // The two are the good neighbour and the file with another root; for the other kinds only the
    // neighbour is left.
    EXPECT_EQ(files->count(), dataFileReads ? 2u : 1u);
    EXPECT_NE(files->itemWithName("good"), nullptr);
    EXPECT_EQ(CountLines(log.text(), "VVestamarFile"), dataFileReads ? 0u : 1u) << log.text();

    // Opens this one file directly instead of the whole folder, so companies that DataRoot wrote
    // add nothing to the log.
    const VCompany company((root.companies / "broken.qelcmp").string());
    EXPECT_EQ(company.name(), std::nullopt);
    EXPECT_EQ(company.titleForLanguage("en"), std::nullopt);
    // Both the name and a title were asked for above, yet one line is allowed: the failure must
    // not be logged again for each question.
    EXPECT_EQ(CountLines(log.text(), "VCompany"), 1u) << log.text();
  }
}

// The same short files through the whole folder: left out of the data files
// with the unrecognised signature logged; counted as companies without name.
TEST(BrokenLibraryFiles, ShortFilesAreUnrecognised) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  DataRoot root;
  const struct {
    BrokenLibraryFile kind;
    // Ends just before the path, so that the file's path can be appended and the whole message
    // compared.
    const char* line;
  } cases[] = {
      {BrokenLibraryFile::kEmpty, "VVestamarFile unrecognized signature (0). Path: "},
      {BrokenLibraryFile::kOneByte, "VVestamarFile unrecognized signature (86). Path: "},
      {BrokenLibraryFile::kThreeBytes, "VVestamarFile unrecognized signature (4414038). Path: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(vestamar::test::describe(c.kind));
    const fs::path file = root.dataFiles / "Short" / "short.qeldat";
    // The cases reuse one path and one log; the signature number in the message keeps their lines
    // apart.
    writeFile(file, vestamar::test::brokenLibraryFile(c.kind));
    EXPECT_EQ(VVestamarFile::fileAtPath(file.string()), nullptr);
    EXPECT_EQ(CountLines(log.text(), c.line + file.string()), 1u) << log.text();
  }
  // Taken as a difference, so the check does not depend on how many companies DataRoot writes.
  const std::size_t before = VCompanies(root.companies).companies().size();
  // The zz puts the file last in path order, which is why back() below must be this company.
  writeFile(root.companies / "zz-short.qelcmp", vestamar::test::brokenLibraryFile(BrokenLibraryFile::kThreeBytes));
  // A new list is needed, since a list reads its folder once and would not notice the added file.
  const VCompanies companies(root.companies);
  EXPECT_EQ(companies.companies().size(), before + 1);
  EXPECT_EQ(companies.companies().back()->name(), std::nullopt);
}

// ---- Categories

TEST(DataFileCategories, OnlyFoldersInsideTheDataFilesAreRead) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  DataRoot root;
  // Data files a category could reach outside: beside the data files, and
  // through a link.
  writeFile(root.root / "Common" / "x" / "secret.xml", "<?xml version=\"1.0\"?><secret name=\"x\"/>");
  // The target of the Linked folder. That category name looks harmless, and only following the
  // link shows that it leads outside the data files.
  writeFile(root.root / "b" / "secret.xml", "<?xml version=\"1.0\"?><secret name=\"b\"/>");
  fs::create_directory_symlink(root.root / "b", root.dataFiles / "Linked");
  // The counterpart: a link whose target lies inside the data files, so it is accepted and gives
  // the same five files as Lists.
  fs::create_directory_symlink(root.dataFiles / "Lists", root.dataFiles / "Inner");
  const VDataFileManager manager(root.dataFiles);
  struct Case {
    std::string category;
    std::size_t files;  // when accepted
    // Tells a refusal from an empty answer. Both give 0 files, but Missing still has a folder
    // value and logs no refusal.
    bool refused;
  };
  // Names are judged by where they lead: a/../Lists ends in Lists and is accepted, while Lists/..
  // ends at the data files folder itself and is refused like the single dot. The name with a null
  // character needs its length of 14 spelled out (5 letters, the null, 8 more); without it the
  // string would end at Lists and be accepted.
  const Case cases[] = {
      {"../x", 0, true},
      {"/etc", 0, true},
      {"a/../../b", 0, true},
      {"Linked", 0, true},
      {std::string("Lists\0/../../x", 14), 0, true},
      {"", 0, true},
      {".", 0, true},
      {"Lists/..", 0, true},
      {"Lists", 5, false},
      {"a/../Lists", 5, false},
      {"Inner", 5, false},  // a link that stays inside
      {"Missing", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    // The log is shared by all cases, so a refusal shows only as growth from this number.
    const std::size_t refusedBefore = CountLines(log.text(), "VDataFileManager refused a category");
    EXPECT_EQ(manager.dataFilesForCategory(c.category)->count(), c.files);
    EXPECT_EQ(manager.categoryFolder(c.category).has_value(), !c.refused);
    // Two calls were made with the category, but a refused one must add a single line for the
    // pair.
    EXPECT_EQ(CountLines(log.text(), "VDataFileManager refused a category"), refusedBefore + (c.refused ? 1 : 0));
  }
  EXPECT_EQ(CountLines(log.text(), "secret"), 0u);
}

// The file manager catalogues every folder of the data root, company folders
// included: it must read our company files as the data files they are.
TEST(CompanyList, TheFileManagerReadsCompanyFilesToo) {
  DataRoot root;
  for (const std::string& path : VCompanies::companiesFolderContents(root.companies)) {
    // This one holds JUNK, which has no attributes to read.
    if (fs::path(path).filename() == "broken.qelcmp") continue;
    SCOPED_TRACE(path);
    const auto kind = FileManager::DataFileKindOfName(fs::path(path).filename().string());
    // The kind is judged from the file name alone and decides how the file is read in the next
    // step, so a wrong kind ends the test.
    ASSERT_EQ(kind, FileManager::DataFileKind::kDataTypeFile);
    EXPECT_NO_THROW(FileManager::ReadDataFileAttributes(path, kind));
  }
}

// ---- Company texts on their way into pages

TEST(CompanyTexts, LeaveOutWhatCouldRunScript) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  DataRoot root;
  const std::string hostile =
      "<p onclick=\"steal()\">Hello <b>reader</b><script>steal()</script>"
      "<a href=\"javascript:steal()\">bad</a> <a href=\"http://example.org/\">good</a></p>";
  // The same text goes in as about and as contact, so both must pass the same filter.
  root.company("hostile.qelcmp", "hostile", {{"en", "Hostile", hostile, hostile, ""}});
  // A contact whose own element would be a script.
  writeFile(
      root.companies / "wrapper.qelcmp",
      packedLibraryFile("<qel-company name=\"wrapper\"><metadata><contact-list>"
                        "<script lang=\"en\">steal()</script></contact-list>"
                        "<about lang=\"en&quot; onload=&quot;steal()\"><p>x</p></about></metadata></qel-company>"));
  // Built after both files are written, because companies added later would not be in the list.
  const VCompanies companies(root.companies);
  const auto company = companies.companyWithName("hostile");
  ASSERT_NE(company, nullptr);
  for (const auto& text : {company->aboutForLanguage("en"), company->contactForLanguage("en")}) {
    ASSERT_TRUE(text.has_value());
    SCOPED_TRACE(*text);
    // With steal gone, the content of the script element must have been dropped too, not just its
    // tags.
    for (const char* gone : {"<script", "steal", "onclick", "javascript"})
      EXPECT_EQ(text->find(gone), std::string::npos) << gone;
    for (const char* kept : {"<p>", "<b>reader</b>", "<a href=\"http://example.org/\">good</a>"})
      EXPECT_NE(text->find(kept), std::string::npos) << kept;
  }
  // rfind with position 0 tests for a prefix: the text must begin with its about element and the
  // unchanged lang attribute.
  EXPECT_EQ(company->aboutForLanguage("en")->rfind("<about lang=\"en\">", 0), 0u) << "its own tags stay";

  const auto wrapper = companies.companyWithName("wrapper");
  ASSERT_NE(wrapper, nullptr);
  // An empty text, not a missing one: there is an entry for the language, but nothing of it
  // remains after filtering.
  EXPECT_EQ(wrapper->contactForLanguage("en"), "");
  // The language is matched in its parsed form, with real quotes. On the way out they must be
  // written as entities again, otherwise the value would end early and onload would become an
  // attribute.
  const auto about = wrapper->aboutForLanguage("en\" onload=\"steal()");
  ASSERT_TRUE(about.has_value());
  EXPECT_EQ(*about, "<about lang=\"en&quot; onload=&quot;steal()\"><p>x</p></about>");
}

// Ordinary markup passes as it was written.
TEST(CompanyTexts, KeepOrdinaryMarkup) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  DataRoot root;
  const VCompanies companies(root.companies);
  const auto acme = companies.companyWithName("acme");
  ASSERT_NE(acme, nullptr);
  // The text comes with its enclosing element, so a page receives about or contact as a whole;
  // news is the bare address.
  EXPECT_EQ(acme->aboutForLanguage("en"), "<about lang=\"en\"><p>About <b>Acme</b></p></about>");
  EXPECT_EQ(acme->contactForLanguage("en"), "<contact lang=\"en\"><p>Acme Street 1</p></contact>");
  EXPECT_EQ(acme->newsForLanguage("en"), "http://acme.example/news");
  // The empty strings given for French must read back as no value, so a page can tell that there
  // is nothing to show.
  EXPECT_EQ(acme->newsForLanguage("fr"), std::nullopt);
  EXPECT_EQ(acme->contactForLanguage("fr"), std::nullopt);
}

// ---- The companies list

TEST(CompanyList, ReadsEveryFileOnceInPathOrder) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  DataRoot root;
  const auto paths = VCompanies::companiesFolderContents(root.companies);
  std::vector<std::string> relative;
  // Relative paths make the comparison independent of where the temporary home lies.
  for (const std::string& path : paths) relative.push_back(fs::path(path).lexically_relative(root.companies).string());
  // Subfolders are searched too, and their files sort by full path: sub/ comes after nolang and
  // before with space/.
  EXPECT_EQ(relative,
            (std::vector<std::string>{"acme.qelcmp", "broken.qelcmp", "dup-1.qelcmp", "dup-2.qelcmp", "nolang.qelcmp",
                                      "sub/deeper/verlag.qelcmp", "with space/spaced name.qelcmp"}));
  const VCompanies companies(root.companies);
  ASSERT_EQ(companies.companies().size(), paths.size());
  // Index 1 is broken.qelcmp, second in the path order above.
  EXPECT_EQ(companies.companies()[1]->name(), std::nullopt) << "the unreadable file still counts";
  // Read once: a file removed later is still known, one added is not.
  fs::remove(root.companies / "acme.qelcmp");
  root.company("late.qelcmp", "late", {{"en", "Late", "", "", ""}});
  EXPECT_NE(companies.companyWithName("acme"), nullptr);
  EXPECT_EQ(companies.companyWithName("late"), nullptr);
  // A folder that does not exist gives an empty list rather than an exception.
  EXPECT_TRUE(VCompanies::companiesFolderContents(root.home.root() / "missing").empty());
}

TEST(CompanyList, SortsByEnglishTitleWithoutCase) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  vestamar::test::TempHome home;
  const fs::path folder = home.root() / "Companies";
  // File names and titles are in different orders, so a list left in path order would come out as
  // b, a, g, A and fail.
  writeFile(folder / "1.qelcmp", packedLibraryFile(companyDocument("b", {{"en", "beta", "", "", ""}})));
  writeFile(folder / "2.qelcmp", packedLibraryFile(companyDocument("a", {{"en", "Alpha", "", "", ""}})));
  writeFile(folder / "3.qelcmp", packedLibraryFile(companyDocument("g", {{"de", "Gamma", "", "", ""}})));
  writeFile(folder / "4.qelcmp", packedLibraryFile(companyDocument("A", {{"en", "ALPHA", "", "", ""}})));
  std::vector<std::string> names;
  // Dereferencing the name is allowed here because all four files are readable and have one.
  for (const auto& company : VCompanies(folder).companiesSortedByTitle()) names.push_back(*company->name());
  // Alpha and ALPHA are equal without case and stay in file order, 2 before 4, which puts a before
  // A. The company g has only a German title and is still listed, at the end.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "A", "b", "g"}));
}

}  // namespace
}  // namespace data_files_test
