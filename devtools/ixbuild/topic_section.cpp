#include <algorithm>
#include <map>
#include <set>

#include "ixbuild/sections.h"
#include "ixbuild/text_form.h"
#include "searchindex/term.h"
#include "searchindex/topic_index.h"
#include "support/topic_index_writer.h"

namespace vestamar::ixbuild::detail {

test::Bytes TopicIndexRecord(const Corpus& corpus, const BuildOptions& options) {
  // List name -> term -> the articles it belongs to.
  std::map<std::u16string, std::map<std::u16string, std::set<std::uint32_t>>> lists;
  for (std::size_t a = 0; a < corpus.articles.size(); ++a)
    for (const TopicRef& topic : corpus.articles[a].topics)
      lists[topic.list][topic.term].insert(static_cast<std::uint32_t>(a));

  test::TopicIndexContent content;
  content.header.flags = static_cast<std::uint32_t>(options.termFormat);
  // The readers order terms by the collator of the index's version.
  const SearchUtil::CTopicIndex::TopicCollator collator{content.header.version};
  auto before = [&](const std::u16string& a, const std::u16string& b) {
    return collator(SearchUtil::CTerm(a), SearchUtil::CTerm(b));
  };
  for (const auto& [name, terms] : lists) {
    test::TopicListContent& list = content.lists.emplace_back();
    list.name = name;
    list.flags = static_cast<std::uint32_t>(options.termFormat);
    list.fanOut = 64;
    std::vector<std::u16string> order;
    for (const auto& entry : terms) order.push_back(entry.first);
    std::sort(order.begin(), order.end(), before);
    for (std::size_t i = 1; i < order.size(); ++i)
      if (!before(order[i - 1], order[i]))
        throw BuildError("topics \"" + Utf8(order[i - 1]) + "\" and \"" + Utf8(order[i]) + "\" of list \"" +
                         Utf8(name) + "\" sort as the same topic");
    std::map<std::uint32_t, std::vector<std::u16string>> byArticle;
    for (const std::u16string& term : order) {
      const std::set<std::uint32_t>& articles = terms.at(term);
      list.terms.emplace_back(term, std::vector<std::uint32_t>(articles.begin(), articles.end()));
      for (const std::uint32_t article : articles) byArticle[article].push_back(term);
    }
    list.ids.assign(byArticle.begin(), byArticle.end());
  }
  return test::topicIndexRecord(content);
}

}  // namespace vestamar::ixbuild::detail
