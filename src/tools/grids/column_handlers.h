// The nine column handlers of the search-results grids, in registry order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/unicode/ustring.h"
#include "tools/grids/column_handler.h"

class IQelDataTypeParseRender;
class IQelResourceSearchArticleConvert;
class IQelResourceTextRangeConvert;
class IQelResourceTextRangePersist;
class IQelResourceTextRangeRelative;
class IQelResourceTextRangeText;

namespace LibraryTools {

// "Element:" or "Elements:" followed by data type names separated by ";":
// the elements of those types in the hit. A single entry takes one name per
// element, a several entry every name that matches. One row per combination
// of the entries' values, the first entry varying fastest.
class ElementColumnHandler final : public SlotColumnHandler {
 public:
  bool Init(ColumnHandlerContext& context) override;
  void ProcessHit(const HitInfo& hit) override;
  std::size_t GetValueCount() const override;
  void FillRow(std::size_t valueIndex, DataGridCell* row) const override;
  bool AcceptsResource(IQelHasMetadata* metadata) override;

 private:
  struct Entry {
    ColumnSlot slot;
    std::vector<unicode::ustring> dataTypes;
    bool several = false;
  };
  std::vector<Entry> entries_;
};

// Words of the hit, each started by a lemma element, with their
// transliteration, gloss, language, field names, morphology codes, word
// number and homograph distinctor.
class LemmaColumnHandler final : public SlotColumnHandler {
 public:
  LemmaColumnHandler();
  bool Init(ColumnHandlerContext& context) override;
  void ProcessHit(const HitInfo& hit) override;
  std::size_t GetValueCount() const override { return wordCount_; }
  bool AcceptsResource(IQelHasMetadata* metadata) override;

 private:
  struct Word;
  struct PartEntry {
    ColumnSlot slot;
    unicode::ustring part;
  };
  struct FieldsEntry {
    ColumnSlot slot;
    std::vector<unicode::ustring> fields;
  };
  void EndWord(Word& word);
  unicode::ustring DisplayValue(const char16_t* element) const;
  unicode::ustring MorphPart(const char16_t* code, const unicode::ustring& part) const;

  ColumnSlot lemma_, transliteration_, gloss_, language_, morph_, wordNumber_, homograph_;
  std::vector<PartEntry> parts_;
  std::vector<FieldsEntry> fieldLists_;
  std::size_t wordCount_ = 0;
  IQelDataTypeParseRender* parseRender_ = nullptr;
};

// "Reference" (in the resource's default data type) and "Reference:" type.
class ReferenceColumnHandler final : public SlotColumnHandler {
 public:
  bool Init(ColumnHandlerContext& context) override;
  void BeginResource(const HitInfo& hit) override;
  void ProcessHit(const HitInfo& hit) override;
  std::size_t GetValueCount() const override { return 1; }
  bool AcceptsResource(IQelHasMetadata* metadata) override;

 private:
  struct Entry {
    ColumnSlot slot;
    unicode::ustring dataType;
    bool plain = false;  // "Reference": the data type comes with the resource
  };
  std::vector<Entry> entries_;
  IQelResourceTextRangeConvert* convert_ = nullptr;
};

// "ResourceID" and "ResourceTitle".
class ResourceColumnHandler final : public SlotColumnHandler {
 public:
  ResourceColumnHandler();
  bool Init(ColumnHandlerContext& context) override;
  void BeginResource(const HitInfo& hit) override;
  std::size_t GetValueCount() const override { return 1; }

 private:
  ColumnSlot id_, title_;
};

// "SearchArticle" and "SearchArticlePosition".
class SearchArticleColumnHandler final : public SlotColumnHandler {
 public:
  SearchArticleColumnHandler();
  bool Init(ColumnHandlerContext& context) override;
  void BeginResource(const HitInfo& hit) override;
  void BeginArticle(const HitInfo& hit) override;
  std::size_t GetValueCount() const override { return 1; }

 private:
  ColumnSlot article_, position_;
  IQelResourceSearchArticleConvert* convert_ = nullptr;
};

// "SearchHit" and "SearchHitPosition".
class SearchHitColumnHandler final : public SlotColumnHandler {
 public:
  SearchHitColumnHandler();
  bool Init(ColumnHandlerContext& context) override;
  void BeginResource(const HitInfo& hit) override;
  void ProcessHit(const HitInfo& hit) override;
  std::size_t GetValueCount() const override { return 1; }

 private:
  ColumnSlot hit_, position_;
  IQelResourceSearchArticleConvert* convert_ = nullptr;
};

// "StrongsNumber" and "TenseVoiceMood": one value per word, a word being the
// Strong's and tense-voice-mood elements at one position.
class StrongsNumberColumnHandler final : public SlotColumnHandler {
 public:
  StrongsNumberColumnHandler();
  bool Init(ColumnHandlerContext& context) override;
  void BeginResource(const HitInfo& hit) override;
  void ProcessHit(const HitInfo& hit) override;
  std::size_t GetValueCount() const override { return wordCount_; }
  bool AcceptsResource(IQelHasMetadata* metadata) override;

 private:
  bool SamePosition(IUnknown* position, IUnknown* previous) const;
  ColumnSlot strongs_, tenseVoiceMood_;
  IQelResourceTextRangeRelative* relative_ = nullptr;
  std::size_t wordCount_ = 0;
};

// "TermIDs" (the hit's whole token) and "TermID" (one row per term id).
class TermIDColumnHandler final : public SlotColumnHandler {
 public:
  TermIDColumnHandler();
  bool Init(ColumnHandlerContext& context) override;
  void ProcessHit(const HitInfo& hit) override;
  std::size_t GetValueCount() const override;

 private:
  ColumnSlot ids_, id_;
};

// "TextRange" (saved form), "Surface" (plain text) and "SurfaceWord".
class TextRangeColumnHandler final : public SlotColumnHandler {
 public:
  TextRangeColumnHandler();
  bool Init(ColumnHandlerContext& context) override;
  void BeginResource(const HitInfo& hit) override;
  void ProcessHit(const HitInfo& hit) override;
  std::size_t GetValueCount() const override { return 1; }

 private:
  ColumnSlot range_, surface_, surfaceWord_;
  IQelResourceTextRangePersist* persist_ = nullptr;
  IQelResourceTextRangeText* text_ = nullptr;
};

// The pieces of a text between runs of a separator.
std::vector<std::u16string_view> SplitTokens(std::u16string_view text, char16_t separator);

// The term ids of a token: the pieces between runs of spaces.
std::vector<std::u16string_view> SplitTermIds(std::u16string_view token);

// A text as one word: trimmable ends cut (tag characters kept), Hebrew
// cantillation dropped and Greek varia turned into oxia.
unicode::ustring SurfaceWord(std::u16string_view text);

}  // namespace LibraryTools
