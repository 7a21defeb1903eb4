// The query and the index builder cut words alike: a text term cut by word
// breaks finds, among its words, exactly the letter-and-digit words the
// builder indexed from the same text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/icu/word_segments.h"
#include "core/xml/xml_dom.h"
#include "ixbuild/corpus_file.h"
#include "ixbuild/text_form.h"
#include "ixbuild/word_breaks.h"
#include "searchindex/query/query_term_record.h"

namespace {

// XML text content: the corpus texts hold "&", "<" and ">" at most.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

TEST(QueryWords, CutLikeTheIndexedWordsOfTheToyCorpus) {
  const auto corpus =
      vestamar::ixbuild::ReadCorpusFile(std::string(VESTAMAR_TEST_DATA_DIR) + "/ixbuild/toy_corpus.txt");
  std::size_t compared = 0;
  for (const auto& article : corpus.articles) {
    SCOPED_TRACE(vestamar::ixbuild::Utf8(article.text));
    std::vector<std::u16string> indexed;
    for (const auto& span : vestamar::ixbuild::FindWords(article.text, article.language)) {
      std::u16string word = article.text.substr(span.start, span.length);
      for (char16_t& c : word) c = c == u'\'' ? u'\u2019' : c;  // as a query writes apostrophes
      indexed.push_back(word);
    }

    std::string xml = "<term xml:lang='" + vestamar::ixbuild::Utf8(article.language) + "'>" +
                      Escaped(vestamar::ixbuild::Utf8(article.text)) + "</term>";
    const XmlDom::XmlDocument document = XmlDom::ParseXmlMemoryKeepBlanks(xml.data(), static_cast<int>(xml.size()), 0);
    ASSERT_FALSE(document.IsNull());
    SearchUtil::CQueryTermRecord record;
    ASSERT_TRUE(record.Read(document.GetDocumentElement(), SearchUtil::kCutWords));
    std::vector<std::u16string> queried;
    for (const auto& word : record.Words()) {
      const std::u16string text(word.text.view());
      const auto segments = FindWordSegments(text, word.language.c_str());
      if (segments.size() == 1 && segments[0].Holds(kLetterOrDigitCategories)) queried.push_back(text);
    }
    EXPECT_EQ(queried, indexed);
    compared += indexed.size();
  }
  EXPECT_GT(compared, 100u);
}

}  // namespace
