// The topic and text look-up of a resource without a search index: the
// title's text languages, the topics at an article, where a topic reference
// occurs and how well the title holds it. The search layer implements it
// over the title's field references and registers it by name; the
// navigator owns one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/unicode/ustring.h"
#include "resource/stock/stock_data_types.h"

namespace indexes {
class ITitleBook;
}

namespace KardoRes {

// A text language of the title, with its script when it names one.
struct TextLanguage {
  unicode::ustring language;
  unicode::ustring script;
};

struct TopicPlace {
  std::int32_t article = 0;
  std::int32_t offset = 0;
};

class ITopicLookup {
 public:
  virtual ~ITopicLookup() = default;
  virtual void AttachTitle(indexes::ITitleBook* title) = 0;
  virtual void ListTextLanguages(std::vector<TextLanguage>& languages) = 0;
  // The look-up's own score; a match per place found when `matches` is given.
  virtual int RateTopic(const unicode::ustring& reference, int minimum,
                        std::vector<ResUtil::CResolvedReference>* matches) = 0;
  virtual void GetTopicPlaces(const unicode::ustring& reference, std::vector<TopicPlace>& places,
                              std::uint32_t flags) = 0;
  // The topics of a language (empty: every language) at an article.
  virtual void GetTopicsAt(std::int32_t article, const unicode::ustring& language,
                           std::vector<unicode::ustring>& topics) = 0;
};

// The name under which the search layer registers its look-up in the class
// registry; the object also answers ITopicLookup by dynamic_cast.
inline constexpr const char* kTopicLookupProgId = "KardoRes.TopicLookup";

// A new look-up of the registered class; null when none is registered (a
// program that links no search layer).
std::unique_ptr<ITopicLookup> MakeRegisteredTopicLookup();

// A look-up that knows no topics: what a navigator uses until the search
// layer hands it a real one.
class CNoTopicLookup : public ITopicLookup {
 public:
  void AttachTitle(indexes::ITitleBook*) override {}
  void ListTextLanguages(std::vector<TextLanguage>&) override {}
  int RateTopic(const unicode::ustring&, int, std::vector<ResUtil::CResolvedReference>*) override { return 0; }
  void GetTopicPlaces(const unicode::ustring&, std::vector<TopicPlace>&, std::uint32_t) override {}
  void GetTopicsAt(std::int32_t, const unicode::ustring&, std::vector<unicode::ustring>&) override {}
};

}  // namespace KardoRes
