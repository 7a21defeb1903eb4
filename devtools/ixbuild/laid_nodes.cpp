#include "ixbuild/laid_nodes.h"

#include "ixbuild/builder.h"
#include "ixbuild/word_breaks.h"

namespace vestamar::ixbuild {

Corpus LaidNodesCorpus(const std::vector<std::vector<std::u16string>>& articles, std::uint32_t spacing) {
  Corpus corpus;
  for (std::size_t a = 0; a < articles.size(); ++a) {
    Article article;
    article.name = u"A." + std::u16string(1, static_cast<char16_t>(u'0' + a % 10));
    article.language = u"en";
    for (std::size_t k = 0; k < articles[a].size(); ++k) {
      const std::u16string& node = articles[a][k];
      if (spacing == 0) {
        if (k != 0) article.text += u' ';
      } else {
        if (node.size() > spacing) throw BuildError("a node is longer than the spacing");
        article.text.resize(k * spacing, u' ');
      }
      article.text += node;
    }
    Unit unit;
    unit.id = article.name;
    unit.span = {0, static_cast<std::uint32_t>(article.text.size())};
    unit.chapter = static_cast<std::uint32_t>(a);
    unit.book = static_cast<std::uint32_t>(a);
    article.units.push_back(unit);
    article.words = FindWords(article.text, article.language);
    corpus.articles.push_back(std::move(article));
  }
  return corpus;
}

}  // namespace vestamar::ixbuild
