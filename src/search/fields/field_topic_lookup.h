// The topic and text look-up of a resource without a search index, over the
// field references of its title: the title's text languages (those with a
// field index), ratings and places of "text+…" and "topic…" references, and
// the references at an article. Registered as "KardoRes.TopicLookup", so the
// navigators of the resource floor find it without linking this floor.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/com/component.h"
#include "resource/navigation/topic_lookup.h"
#include "search/fields/text_field_references.h"
#include "search/fields/title_field_indexes.h"

namespace KardoRes {

class CTopicLookup final : public Component<CTopicLookup>, public ITopicLookup {
 public:
  CTopicLookup();
  // With the language list tags and ids are read from.
  explicit CTopicLookup(FieldLanguageList languages);
  ~CTopicLookup() override;

  // Fields are read of a title that is a CTitle; any other title, or none,
  // has none.
  void AttachTitle(indexes::ITitleBook* title) override;
  // Each language with a field index once, its tag without a script subtag
  // and the script ("sr-Latn" gives "sr" and "Latn").
  void ListTextLanguages(std::vector<TextLanguage>& languages) override;
  // 100 exact, 60 prefix (when the minimum allows it), else 0.
  int RateTopic(const unicode::ustring& reference, int minimum,
                std::vector<ResUtil::CResolvedReference>* matches) override;
  void GetTopicPlaces(const unicode::ustring& reference, std::vector<TopicPlace>& places, std::uint32_t flags) override;
  // The article's references whose language is the one asked (any when it
  // is empty).
  void GetTopicsAt(std::int32_t article, const unicode::ustring& language,
                   std::vector<unicode::ustring>& topics) override;

 private:
  FieldLanguageList languages_;
  std::unique_ptr<CTitleFieldIndexes> fields_;
  CTextFieldReferences references_;
};

}  // namespace KardoRes
