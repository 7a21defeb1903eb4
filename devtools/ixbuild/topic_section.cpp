#include <algorithm>
#include <map>
#include <set>

#include "ixbuild/sections.h"
#include "ixbuild/text_form.h"
#include "searchindex/term.h"
#include "searchindex/topic_index.h"
#include "support/topic_index_writer.h"

namespace vestamar::ixbuild::detail {

test::Bytes TopicIndexRecord(const Corpus& corpus, const Layout& layout, const BuildOptions& options) {
  // List name -> term -> the ids it belongs to. A search turns ids into
  // documents through the first level map (whose units are articles) in a
  // file of version 2 or 3, but as index documents (units) in a version 1
  // file: there a topic lists every unit of its articles.
  std::map<std::u16string, std::map<std::u16string, std::set<std::uint32_t>>> lists;
  for (std::size_t a = 0; a < corpus.articles.size(); ++a) {
    for (const TopicRef& topic : corpus.articles[a].topics) {
      std::set<std::uint32_t>& ids = lists[topic.list][topic.term];
      if (options.version > 1) {
        ids.insert(static_cast<std::uint32_t>(a));
        continue;
      }
      const std::uint32_t first = layout.firstUnit[a];
      for (std::uint32_t u = 0; u < corpus.articles[a].units.size(); ++u) ids.insert(first + u);
    }
  }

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
    list.fanOut = kTreeFanOut;
    std::vector<std::u16string> order;
    for (const auto& entry : terms) order.push_back(entry.first);
    std::sort(order.begin(), order.end(), before);
    for (std::size_t i = 1; i < order.size(); ++i)
      if (!before(order[i - 1], order[i]))
        throw BuildError("topics \"" + Utf8(order[i - 1]) + "\" and \"" + Utf8(order[i]) + "\" of list \"" +
                         Utf8(name) + "\" sort as the same topic");
    std::map<std::uint32_t, std::vector<std::u16string>> byId;
    for (const std::u16string& term : order) {
      const std::set<std::uint32_t>& ids = terms.at(term);
      list.terms.emplace_back(term, std::vector<std::uint32_t>(ids.begin(), ids.end()));
      for (const std::uint32_t id : ids) byId[id].push_back(term);
    }
    list.ids.assign(byId.begin(), byId.end());
  }
  return test::topicIndexRecord(content);
}

}  // namespace vestamar::ixbuild::detail
