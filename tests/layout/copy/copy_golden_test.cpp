// Whole copies through the clipboard writer in RTF and HTML, compared with
// the committed outputs of tests/data/layout/golden: John 3 of the KJV cut
// with a citation, and the small title whose notes are named in its context
// index. VESTAMAR_UPDATE_GOLDENS=1 rewrites them; review the diff.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cctype>
#include <cstdlib>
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
#include "layout/title/title.h"
#include "refs/system/bible_reference_data.h"
#include "support/files.h"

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
// language list; the comparison leaves them out, whichever ran first.
std::string WithoutLanguageSpans(std::string text) {
  for (const std::string part : {"<span lang=\"en-US\">", "</span>"}) {
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
  }
  return text;
}

class CopyGolden : public ::testing::TestWithParam<Golden> {
 protected:
  static void SetUpTestSuite() { haveReferenceData_ = refs::LoadBibleReferenceData(); }
  void SetUp() override {
    if (!haveReferenceData_) GTEST_SKIP() << "no Bible reference data";
  }
  static inline bool haveReferenceData_ = false;
};

TEST_P(CopyGolden, MatchesTheCommittedOutput) {
  const Golden& golden = GetParam();
  const std::unique_ptr<title_testing::TitleFiles> files =
      golden.source == Source::kJohn3 ? copy_testing::KjvChapters() : NotesTitle();
  CArticle article;
  ASSERT_TRUE(files->object->LoadArticle(0, &article, nullptr, 0));
  CCopyData sink(golden.flags, files->object.get(), nullptr);
  sink.SetCitation(u"The Holy Bible, King James Version", false);
  ASSERT_TRUE(sink.Begin());
  for (CParaList* list : {article.GetHeaderParaList(), article.GetBodyParaList()}) {
    if (list != nullptr) list->CopyRange(0, list->m_nLength, sink);
  }
  ASSERT_TRUE(sink.End());
  std::string out = copy_testing::Bytes(sink);
  // The closing zeros are the buffer's, not the document's.
  if ((golden.flags & CD_HTML_UNICODE) != 0) {
    out = UnicodeRangeToUTF8(copy_testing::Units(sink));
  } else {
    while (!out.empty() && out.back() == '\0') out.pop_back();
  }
  if ((golden.flags & CD_RICH_TEXT) != 0) {
    const std::string doc = "<root xmlns:qelrt=\"urn:qelrt\">" + out + "</root>";
    xmlDocPtr parsed = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), nullptr, nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    EXPECT_NE(parsed, nullptr) << "not XML";
    xmlFreeDoc(parsed);
  }
  const fs::path path = kGoldenFolder / golden.file;
  if (const char* update = std::getenv("VESTAMAR_UPDATE_GOLDENS"); update != nullptr && std::string(update) == "1") {
    vestamar::test::writeFile(path, out);
    return;
  }
  ASSERT_TRUE(fs::exists(path)) << "no output " << path << ": run scripts/update-goldens and review it";
  const std::string stored = WithoutLanguageSpans(vestamar::test::readFileText(path));
  out = WithoutLanguageSpans(out);
  std::size_t line = 1;
  std::size_t a = 0;
  std::size_t b = 0;
  while (a < stored.size() || b < out.size()) {
    const std::size_t endA = std::min(stored.find('\n', a), stored.size());
    const std::size_t endB = std::min(out.find('\n', b), out.size());
    ASSERT_EQ(stored.substr(a, endA - a), out.substr(b, endB - b)) << "line " << line << " of " << path;
    a = endA + 1;
    b = endB + 1;
    ++line;
  }
}

constexpr std::uint32_t kCited = CD_CITATION | CD_FOOTNOTES;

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
