// Text and topic references of older resources ("text+en.grace",
// "topic+topics.Holy_Spirit") resolved through the title's field indexes:
// the places a reference marks, how well a reference matches, and the field
// references of an article. One per resource whose title has fields.
#pragma once

#include <cstdint>
#include <vector>

#include "core/unicode/ustring.h"
#include "search/fields/title_fields.h"
#include "searchindex/article_offset_range.h"

namespace KardoRes {

// A reference found in the field indexes and the ranges it covers.
struct FieldReference {
  unicode::ustring text;
  std::vector<SearchUtil::CArticleOffsetRange> ranges;
};

// What ListFields gives per field; the converter fills nothing in yet.
struct FieldDescriptor {
  unicode::ustring name;
  unicode::ustring title;
  unicode::ustring language;
  std::uint32_t flags = 0;
};

// The language list as field references read it; tests give their own.
struct FieldLanguageList {
  // Appends the ids whose tag begins with the prefix, at most capacity.
  void (*idsByPrefix)(const char* prefix, int capacity, std::uint16_t* ids, int* count);
  // The tag of an id, or null.
  const char* (*tagOf)(int id);
};
// The process's language list.
FieldLanguageList InstalledFieldLanguages();

class CTextFieldReferences {
 public:
  enum Quality : std::int32_t { kNoMatch = 0, kPrefixMatch = 60, kExactMatch = 100 };
  static constexpr int kMaxLanguages = 32;

  explicit CTextFieldReferences(ITitleFields* title, FieldLanguageList languages = InstalledFieldLanguages());

  void SetTitle(ITitleFields* title) { title_ = title; }
  ITitleFields* GetTitle() const { return title_; }

  // The articles whose field lists are kept, and their lists (the field ids
  // that occur in each), from firstArticle on.
  void SetArticleFields(std::uint32_t firstArticle, std::vector<std::vector<std::uint32_t>> fieldsOfArticles);

  // One empty descriptor per field with entries; answers the list's count.
  std::uint32_t ListFields(std::vector<FieldDescriptor>& out) const;
  // The look-up terms of a reference into `terms` (emptied first); the
  // data type text before the value's point into *dataType when asked.
  bool BuildTerms(const unicode::ustring& reference, std::vector<FieldQueryTerm>& terms,
                  unicode::ustring* dataType = nullptr) const;
  // 100 (exact), 60 (prefix, only when lowestQuality allows it) or 0; the
  // references found into *found when given.
  std::int32_t FindFieldReference(const unicode::ustring& reference, std::int32_t lowestQuality,
                                  std::vector<FieldReference>* found);
  // The start of every range the reference covers; answers their number.
  std::uint32_t PositionsOfReference(const unicode::ustring& reference,
                                     std::vector<SearchUtil::CArticleOffsetRange>& positions);
  // 4 when the reference is found at least as a prefix, else 0.
  std::int32_t SupportsReference(const unicode::ustring& reference);
  // The field references of an article, leaving out its own heading.
  void ReferencesOfArticle(std::uint32_t article, std::vector<unicode::ustring>* references,
                           std::uint32_t* count) const;

 private:
  ITitleFields* title_;
  FieldLanguageList languages_;
  unicode::ustring unused_;
  std::uint32_t unusedWord_ = 0;
  std::uint32_t firstArticle_ = 0;
  std::uint32_t lastArticle_ = 0;
  std::vector<std::vector<std::uint32_t>> articleFields_;
  // Scratch of the look-ups.
  std::vector<FieldQueryTerm> terms_;
  std::vector<FoundFieldTerm> found_;
};

}  // namespace KardoRes
