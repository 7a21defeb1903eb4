// Whole copies through the clipboard writer in RTF and HTML, compared with
// the committed outputs of tests/data/layout/golden: John 3 of the KJV cut
// with a citation, and the small title whose notes are named in its context
// index. VESTAMAR_UPDATE_GOLDENS=1 rewrites them; review the diff.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "copy_output.h"
#include "copy_titles.h"
#include "core/unicode/utf8.h"
#include "layout/article/article.h"
#include "layout/article/para_list.h"
#include "layout/copy/copy_data.h"
#include "layout/format/language_list_once.h"
#include "layout/title/title.h"
#include "refs/system/bible_reference_data.h"
#include "support/files.h"
#include "support/golden_text.h"
#include "text/language_file_fixture.h"

namespace copy_golden_test {

namespace fs = std::filesystem;

const fs::path kGoldenFolder = fs::path(VESTAMAR_TEST_DATA_DIR) / "layout" / "golden";

enum class Source { kJohn3, kNotes };

struct Golden {
  const char* file;
  Source source;
  std::uint32_t flags;
};

std::unique_ptr<title_testing::TitleFiles> NotesTitle() {
  using copy_testing::TextParagraph;
  std::vector<std::vector<std::uint8_t>> records;
  records.push_back(copy_testing::ArticleOf({
      TextParagraph({{u"In the beginning", ""}, {u"1", "n1"}, {u" God created", ""}, {u"2", "n2"}, {u".", ""}}),
      TextParagraph({{u"Again", ""}, {u"1", "n1"}, {u" & <more>", ""}}),
  }));
  records.push_back(copy_testing::ArticleOf({TextParagraph({{u"First {note}.", ""}})}));
  records.push_back(copy_testing::ArticleOf({TextParagraph({{u"Second \u201Cnote\u201D.", ""}})}));
  copy_testing::TitleOptions options;
  options.options = 0;
  options.fields = {"footnote"};
  options.contexts = {{"n1", 1}, {"n2", 2}};
  return copy_testing::OpenTitle(records, options);
}

// The language spans come only once some test of the process has read the
// language list; the comparison leaves them out, whichever ran first, and so
// do the committed outputs, or rewriting them would depend on the order the
// tests ran in. Each "<span lang=...>" goes with its own "</span>"; other
// spans stay whole.
std::string GoldenForm(const std::string& text) {
  const std::string languageSpan = "<span lang=\"";
  const std::string anySpan = "<span";
  const std::string close = "</span>";
  std::string kept;
  std::vector<bool> open;  // per open span: a language span
  std::size_t at = 0;
  while (at < text.size()) {
    if (text.compare(at, languageSpan.size(), languageSpan) == 0) {
      const std::size_t end = text.find('>', at);
      if (end == std::string::npos) break;
      open.push_back(true);
      at = end + 1;
      continue;
    }
    if (text.compare(at, anySpan.size() + 1, anySpan + " ") == 0 ||
        text.compare(at, anySpan.size() + 1, anySpan + ">") == 0) {
      open.push_back(false);
    } else if (text.compare(at, close.size(), close) == 0 && !open.empty()) {
      const bool language = open.back();
      open.pop_back();
      if (language) {
        at += close.size();
        continue;
      }
    }
    kept += text[at++];
  }
  return kept + text.substr(std::min(at, text.size()));
}

class CopyGolden : public ::testing::TestWithParam<Golden> {
 protected:
  static void SetUpTestSuite() { haveReferenceData_ = refs::LoadBibleReferenceData(); }
  void SetUp() override {
    if (!haveReferenceData_) GTEST_SKIP() << "no Bible reference data";
  }
  static inline bool haveReferenceData_ = false;
};

// The whole article copied in the golden's form, as the clipboard gets it.
std::string CopiedText(const Golden& golden) {
  const std::unique_ptr<title_testing::TitleFiles> files =
      golden.source == Source::kJohn3 ? copy_testing::KjvChapters() : NotesTitle();
  CArticle article;
  EXPECT_TRUE(files->object->LoadArticle(0, &article, nullptr, 0));
  CCopyData sink(golden.flags, files->object.get(), nullptr);
  sink.SetCitation(u"The Holy Bible, King James Version", false);
  EXPECT_TRUE(sink.Begin());
  for (CParaList* list : {article.GetHeaderParaList(), article.GetBodyParaList()}) {
    if (list != nullptr) list->CopyRange(0, list->m_nLength, sink);
  }
  EXPECT_TRUE(sink.End());
  // The closing zeros are the buffer's, not the document's.
  if ((golden.flags & CD_HTML_UNICODE) != 0) return UnicodeRangeToUTF8(copy_testing::Units(sink));
  std::string out = copy_testing::Bytes(sink);
  while (!out.empty() && out.back() == '\0') out.pop_back();
  return out;
}

TEST_P(CopyGolden, MatchesTheCommittedOutput) {
  const Golden& golden = GetParam();
  std::string out = CopiedText(golden);
  if ((golden.flags & CD_RICH_TEXT) != 0) {
    const std::string doc = "<root xmlns:qelrt=\"urn:qelrt\">" + out + "</root>";
    xmlDocPtr parsed = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), nullptr, nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    EXPECT_NE(parsed, nullptr) << "not XML";
    xmlFreeDoc(parsed);
  }
  EXPECT_EQ("", vestamar::test::GoldenTextMismatch(kGoldenFolder / golden.file, GoldenForm(out)));
}

constexpr std::uint32_t kCited = CD_CITATION | CD_FOOTNOTES;

// Once the language list is read the writer names each run's language; the
// form the goldens are written in is still the committed one, so rewriting
// them changes nothing whichever test read the list first.
class CopyGoldenWithLanguages : public langtest::LanguageFileTest {
 protected:
  // Before a test's own system folder is set: the reference data, and the
  // KJV verses, read once with the shipped book names.
  static void SetUpTestSuite() {
    haveReferenceData_ = refs::LoadBibleReferenceData();
    layout_testing::Psalm119John3();
  }
  void SetUp() override {
    if (!haveReferenceData_) GTEST_SKIP() << "no Bible reference data";
    langtest::LanguageFileContents contents;
    contents.languages.push_back(langtest::Record(1033, 1033, "English"));
    install(contents);
    load();
    layout_testing::LoadLanguageListOnce(system_);
  }
  static inline bool haveReferenceData_ = false;
};

TEST_F(CopyGoldenWithLanguages, AreWrittenInTheFormTheyAreCommittedIn) {
  const Golden forms[] = {
      {"john3.clipboard.html", Source::kJohn3, CD_HTML | kCited},
      {"notes.clipboard.html", Source::kNotes, CD_HTML_UNICODE | kCited},
      {"notes.clipboard.rich.xml", Source::kNotes,
       CD_HTML | CD_RICH_TEXT | CD_REFS | CD_FIELDS | kCited | CD_FOOTNOTE_MARKERS},
  };
  for (const Golden& golden : forms) {
    SCOPED_TRACE(golden.file);
    const std::string out = CopiedText(golden);
    EXPECT_NE(std::string::npos, out.find("<span lang=\"en-US\">"));
    EXPECT_EQ(vestamar::test::readFileText(kGoldenFolder / golden.file), GoldenForm(out));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CopyGolden,
    ::testing::Values(Golden{"john3.clipboard.rtf", Source::kJohn3, CD_RTF | kCited},
                      Golden{"john3.clipboard.html", Source::kJohn3, CD_HTML | kCited},
                      Golden{"notes.clipboard.rtf", Source::kNotes, CD_RTF | kCited},
                      Golden{"notes.clipboard.endnotes.rtf", Source::kNotes, CD_RTF | kCited | CD_ENDNOTES},
                      Golden{"notes.clipboard.html", Source::kNotes, CD_HTML_UNICODE | kCited},
                      Golden{"notes.clipboard.rich.xml", Source::kNotes,
                             CD_HTML | CD_RICH_TEXT | CD_REFS | CD_FIELDS | kCited | CD_FOOTNOTE_MARKERS}),
    [](const ::testing::TestParamInfo<Golden>& info) {
      std::string name = info.param.file;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

}  // namespace copy_golden_test
