// The RTF a copy writes names the face each run is drawn in: a face given
// through the title's font names ("*Greek") is written as the name it
// stands for, and one that names no entry as the fallback face the drawing
// takes; no "*" name reaches the font table, the citation's included.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "../title/title_fixture.h"
#include "copy_output.h"
#include "layout/article/article.h"
#include "layout/article/para_list.h"
#include "layout/copy/copy_data.h"
#include "layout/title/title.h"
#include "refs/system/bible_reference_data.h"
#include "support/article_record_writer.h"
#include "support/run_record_writer.h"

namespace copy_rtf_fonts_test {
namespace {

struct StyledText {
  std::u16string text;
  std::string face;  // of the run's format
  std::uint16_t language = 1033;
};

// One paragraph of the runs, a format each, in a title whose font names
// map "Times" and "Greek".
std::unique_ptr<title_testing::TitleFiles> TitleOf(const std::vector<StyledText>& runs) {
  using namespace vestamar::test;
  ParagraphSpec para;
  std::size_t length = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    TextRunSpec run;
    run.text = runs[i].text;
    run.language = runs[i].language;
    run.format = static_cast<std::uint16_t>(i);
    ByteWriter w;
    writeTextRun(w, run);
    para.runs.push_back(w.take());
    length += runs[i].text.size();
  }
  para.length = static_cast<std::uint16_t>(length + 1);
  ParaListSpec body;
  body.entries.push_back(paragraphEntry(para));
  body.totalLength = para.length;
  ArticleSpec article;
  article.body = body;
  TitleFileSpec spec = title_testing::TitleWith({articleRecord(article)});
  spec.ttbl->fontNames = {{"Times", "Times New Roman"}, {"Greek", "Gentium"}};
  spec.ttbl->formats.clear();
  for (const StyledText& run : runs) {
    FormatRecordFields format;
    format.font.face = run.face;
    format.language = run.language;
    spec.ttbl->formats.push_back(format);
  }
  auto files = title_testing::TitleFiles::Make(spec);
  EXPECT_TRUE(files->object->Open());
  return files;
}

std::string RtfOf(CTitle& title) {
  CArticle article;
  EXPECT_TRUE(title.LoadArticle(0, &article, nullptr, 0));
  CCopyData sink(CD_RTF | CD_CITATION, &title, nullptr);
  sink.SetCitation(u"A citation", false);
  EXPECT_TRUE(sink.Begin());
  CParaList* body = article.GetBodyParaList();
  if (body != nullptr) body->CopyRange(0, body->m_nLength, sink);
  EXPECT_TRUE(sink.End());
  return copy_testing::Bytes(sink);
}

TEST(CopyRtfFonts, EachRunNamesTheFaceItIsDrawnIn) {
  // Articles are found through the book index, which reads Bible references.
  ASSERT_TRUE(refs::LoadBibleReferenceData());

  struct Case {
    const char* name;
    StyledText run;
    const char* family;
  };
  const Case cases[] = {
      {"English through the font names", {u"For God so loved", "*Times"}, "Times New Roman"},
      {"Greek through the font names", {u"\u039F\u1F55\u03C4\u03C9\u03C2 \u03B3\u1F70\u03C1", "*Greek", 1032}, "Gentium"},
      {"a name no entry gives", {u"the world", "*Nowhere"}, "Times New Roman"},
      {"a face named outright", {u"that he gave", "Gentium"}, "Gentium"},
  };
  std::vector<StyledText> runs;
  for (const Case& c : cases) runs.push_back(c.run);
  auto files = TitleOf(runs);
  const std::string rtf = RtfOf(*files->object);

  // The font table, by number.
  std::map<std::string, std::string> table;
  const std::regex entry(R"(\{\\f(\d+)\\f\w+ ([^;]*);\})");
  for (auto it = std::sregex_iterator(rtf.begin(), rtf.end(), entry); it != std::sregex_iterator(); ++it)
    table[(*it)[1]] = (*it)[2];
  ASSERT_FALSE(table.empty()) << rtf;
  for (const auto& [number, face] : table) EXPECT_NE('*', face.front()) << "font " << number << " in " << rtf;

  // The runs' groups, in order, each opening with its font number.
  std::vector<std::string> numbers;
  const std::regex group(R"(\{\\f(\d+)\\fs\d+)");
  for (auto it = std::sregex_iterator(rtf.begin(), rtf.end(), group); it != std::sregex_iterator(); ++it)
    numbers.push_back((*it)[1]);
  ASSERT_EQ(std::size(cases), numbers.size()) << rtf;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(cases[i].family, table[numbers[i]]) << rtf;
  }
}

}  // namespace
}  // namespace copy_rtf_fonts_test
