// The resource object of our own format opened by path: the container, the
// title over its content and index entries, the stock indexes of its search
// index, the reference navigator of a resource without a search-index
// version, and the "verse" navigation type. One object per opened file; the
// driver that attaches it is its parent and keeps its one agent.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/com/component.h"
#include "core/unicode/ustring.h"
#include "resource/efs/efs_resource.h"
#include "resource/navigation/reference_navigator.h"
#include "resource/textrange/kardo_resource_text_range_impl.h"
#include "resource/textrange/text_range_resource.h"

class CTitle;

namespace SearchUtil {
class CLevelMapSequence;
}

namespace KardoRes {

class CKardoResourceAgent;
class CKardoResourceContentsImpl;
class CKardoResourceDriver;

class CKardoResource final
    : public Component<CKardoResource, IQelHasFeatures, IQelResourcePositionExplore,
                       IQelResourceVisualFilterArticleConvert, IQelResourceSupportsControl, IQelHasMetadata,
                       IQelResource, IQelResourcePositionInfo, IQelResourcePositionCompare,
                       IQelResourceReferenceInfo, IQelResourceReferenceExplore, IQelResourceReferenceConvert,
                       IQelResourceSearchArticleInfo, IQelResourceSearchArticleConvert,
                       IQelServiceProviderConsumer, IQelCycleChild>,
      public CKardoResourceTextRangeImpl,
      public ResUtil::CEfsResource,
      public ITextRangeResource,
      public virtual IQelResourcePositionExplore,
      public virtual IQelResourceVisualFilterArticleConvert,
      public virtual IQelResourceSearchArticleInfo,
      public virtual IQelResourceSearchArticleConvert {
 public:
  // The title text (IQelResource) and the title object of the text ranges.
  using ResUtil::CStockResource::GetTitle;
  using CKardoResourceTextRangeImpl::GetTitle;

  // Bit 0 of the flag word: the resource is opened for searching only and
  // does less set-up.
  static constexpr std::uint32_t kOptimizedForSearching = 0x0001;
  // Bit 2 of the flag word: the resource has a table of contents.
  static constexpr std::uint32_t kHasContentsFlag = 0x0004;
  // The title's option that keeps the title-based answers beside a stock
  // index.
  static constexpr std::uint32_t kStockNavigationOption = 0x0002;
  // The title's option that asks for the "verse" navigation type.
  static constexpr std::uint32_t kVerseNavigationOption = 0x0008;

  CKardoResource();
  explicit CKardoResource(ResUtil::CStockDataTypes::ManagerSource managerSource);
  ~CKardoResource() override;

  // 0 when the resource is open and set up, 1 otherwise: a loose ".vsf"
  // file, a path that is no file, metadata that is not a document, one of
  // the two help resources, or a title that does not open. The container's
  // errors pass to the caller. The last two arguments are not used.
  int OpenByPath(const char16_t* path, const char16_t* location = nullptr, const char16_t* other = nullptr);

  bool LoadTitle();
  // The reference navigator of a resource without a search-index version,
  // the caches folder from the driver, and the data types that the stock
  // index or the metadata give. A failure code of the parent or the driver
  // is thrown.
  void InitializeDataTypes();
  void SetUpNavigationTypes();

  // The resource's one agent on every request (an empty id means IUnknown),
  // created by the first; the resource keeps it without owning it, and the
  // agent forgets the resource when the resource goes.
  HRESULT GetAgent(InterfaceId iid, void** out) override;

  // The reference text at a range through the title's book index.
  bool GetReferenceText(const SearchUtil::CArticleOffsetRange& range, unicode::ustring& text) override;

  // Positions (kardo_resource_positions.cpp). A position string of the
  // title, else a persisted text range of this resource; the span runs from
  // its start to start + length in the start article.
  bool ParsePosition(const char16_t* text, SearchUtil::CArticleOffsetRange& range) override;
  // The position string of the range's start, length 0.
  unicode::ustring FormatPosition(const SearchUtil::CArticleOffsetRange& range) override;
  // The text of a span: a position string when it lies in one article, else
  // the persisted text of a range over it. False when that is empty.
  bool FormatRange(const SearchUtil::CArticleOffsetRange& range, unicode::ustring& text);

  HRESULT IsValidPosition(const char16_t* position) override;
  HRESULT DescribePosition(const char16_t* position, std::uint32_t reserved, char16_t** text) override;
  HRESULT IsPositionInResource(const char16_t* position) override;
  HRESULT GetRelativePosition(const char16_t* position, std::uint32_t relation, const char16_t* navigationType,
                              std::uint32_t reserved, char16_t** result) override;
  // One step of GetRelativePosition by articles, or by the titled main
  // headers of the article index for a resource with a table of contents:
  // relations 1 first, 2 last, 3 previous, 4 next.
  bool StepArticle(std::int32_t article, std::int32_t offset, std::uint32_t relation, std::int32_t& outArticle,
                   std::int32_t& outOffset);

  // Search articles and visual-filter articles (kardo_resource_search_articles.cpp).
  HRESULT IsValidSearchArticle(const char16_t* article, const char16_t* hit) override;
  HRESULT ConvertSearchArticleToPosition(const char16_t* article, const char16_t* hit, std::uint32_t reserved,
                                         char16_t** position) override;
  HRESULT ConvertSearchArticleToTextReferences(const char16_t* article, const char16_t* hit, std::uint32_t option,
                                               std::uint32_t* count, char16_t*** names) override;
  HRESULT ConvertSearchArticleToReference(const char16_t* article, const char16_t* hit, const char16_t* dataType,
                                          std::uint32_t reserved, char16_t** reference) override;
  HRESULT ConvertSearchArticleToReferences(const char16_t* article, const char16_t* hit, const char16_t* dataType,
                                           std::uint32_t countArgument, std::uint32_t reserved,
                                           std::uint32_t* count, char16_t*** references) override;
  HRESULT ConvertPositionToVisualFilterArticle(const char16_t* position, std::uint32_t reserved,
                                               char16_t** article) override;
  HRESULT ConvertVisualFilterArticleToPosition(const char16_t* article, std::uint32_t reserved,
                                               char16_t** position) override;

  // References (kardo_resource_references.cpp): the stock answers when the
  // resource has a search-index version, else the title's through the
  // reference navigator, with reference texts mapped to the resource's
  // data-type names on the way in and back on the way out.
  HRESULT GetReferenceDataTypes(std::uint32_t* count, char16_t*** names) override;
  HRESULT TestReference(const char16_t* reference, std::uint32_t reserved, std::int32_t* result) override;
  HRESULT ScoreReference(const char16_t* reference, std::int32_t minimum, std::uint32_t option,
                         std::int32_t* score) override;
  HRESULT CanExploreReference(const char16_t* reference) override;
  HRESULT GetRelatedReference(const char16_t* reference, std::uint32_t relation, std::uint32_t reserved,
                              char16_t** related) override;
  HRESULT ConvertReferenceToScheme(const char16_t* reference, const char16_t* dataType, std::uint32_t option,
                                   char16_t** result) override;
  HRESULT ConvertReferenceToSchemes(const char16_t* reference, const char16_t* dataType,
                                    std::uint32_t countArgument, std::uint32_t option, std::uint32_t* count,
                                    char16_t*** results) override;
  HRESULT ConvertPositionToTextReferences(const char16_t* position, std::uint32_t reserved, std::uint32_t* count,
                                          char16_t*** names) override;
  HRESULT ConvertReferenceToPosition(const char16_t* reference, std::uint32_t option, char16_t** position) override;
  HRESULT ConvertReferenceToPositions(const char16_t* reference, std::uint32_t maximum, std::uint32_t option,
                                      std::uint32_t* count, char16_t*** positions) override;
  // The references of one data type at a span; answers their number.
  std::uint32_t DoFindReferences(const SearchUtil::CArticleOffsetRange& range, const unicode::ustring& name,
                                 bool rangeForm, std::vector<unicode::ustring>& texts) override;
  // The reference shown beside a search result at the span: with flag 2 a
  // page reference first, else the first data type that has one (topic and
  // text names passed over). 1 when there is none.
  HRESULT GetReferenceForPosition(const SearchUtil::CArticleOffsetRange& range, char16_t** reference,
                                  std::uint32_t flags);
  // The resource ID stored in the title; text ranges compare it.
  const unicode::ustring& GetResourceIdOfTitle() const;
  CTitle* GetTitleObject() const { return title_.get(); }
  std::int32_t HasStockIndexes() const { return searchIndexVersion(); }
  // The settings step: the title's size parameters (1 for a resource opened
  // for searching only).
  HRESULT ApplySettingsStep() override;
  // The citation document, built once from the first source that gives one.
  void BuildCitationDocument();
  // With an index of format version 1 the stock data types map articles
  // through its level-1 maps; then the template's own preparation.
  void PrepareStockDataTypesOnce() override;

  // Set-up by the driver once the resource is open (kardo_resource_setup.cpp):
  // keeps the driver, gives the title to the table of contents and narrows
  // the title to the contents' articles, sets the flags of the title and,
  // with a search index, cleans the metadata's data-type list; the
  // interlinear lines' data types go to the stock indexes.
  void AttachToDriver(CKardoResourceDriver* driver);
  // Removes from the "data-types" child of `metadata` the "data-type"
  // entries whose @name the stock data types do not provide, and the list
  // itself when that empties it; only for a resource whose version is later
  // than 2002-08-15T00:00:00Z.
  void CleanMetadataDataTypes(XmlDom::XmlElement metadata);

  // IQelResourceSupportsControl (kardo_resource_controls.cpp). A null
  // control fails (E_FAIL); a name outside the four gives E_INVALIDARG.
  HRESULT GetControlProgID(const char16_t* name, const char** progId) override;
  HRESULT AttachControl(const char16_t* name, IUnknown* control) override;
  // IQelHasFeatures: the one feature "HotSpotGraphic", names compared
  // exactly.
  HRESULT GetFeatures(std::uint32_t* count, char16_t*** names) override;
  HRESULT HasFeature(const char16_t* name) override;
  HRESULT GetFeature(const char16_t* name, InterfaceId iid, void** out) override;

  // Keeps the callback and builds the citation document once; a resource
  // opened for searching only keeps nothing. E_FAIL for null.
  HRESULT SetCitationRendererCallback(IUnknown* callback) override;

  // What its text ranges ask of it (kardo_resource_ranges.cpp): the stored
  // resource ID, the stock data types when the manifest gives a
  // search-index version, else the reference navigator, and the version.
  unicode::ustring GetTextRangeResourceId() override;
  bool HasStockIndex() override;
  ResUtil::CStockDataTypes* GetTextRangeStockDataTypes() override;
  CReferenceNavigator* GetTextRangeReferenceNavigation() override;
  std::int32_t GetTextRangeResourceVersion() override;

  CTitle* title() const { return title_.get(); }
  CKardoResourceDriver* driver() const { return driver_; }
  CKardoResourceContentsImpl* contents() const { return contents_.get(); }
  int displayCount() const { return displayCount_; }
  CReferenceNavigator* referenceNavigator() const { return navigator_.get(); }
  const std::vector<DataTypeEntry>* dataTypeNames() const { return dataTypeNames_.get(); }
  const unicode::ustring& path() const { return path_; }
  std::uint32_t flags() const { return flags_; }
  void setFlags(std::uint32_t flags) { flags_ = flags; }

 private:
  friend class CKardoResourceAgent;

  CKardoResourceAgent* agent_ = nullptr;  // not owned
  unicode::ustring path_;
  std::uint32_t flags_ = 0;
  std::unique_ptr<CTitle> title_;
  std::unique_ptr<std::vector<DataTypeEntry>> dataTypeNames_;
  std::unique_ptr<CReferenceNavigator> navigator_;
  CKardoResourceDriver* driver_ = nullptr;  // not owned
  std::unique_ptr<CKardoResourceContentsImpl> contents_;
  std::unique_ptr<SearchUtil::CLevelMapSequence> articleMap_;
  int displayCount_ = 0;
};

// The 32-bit UTC time of an ISO 8601 date-time text: 'YYYY[-MM[-DD[THH[:MM[:SS]]]]]'
// read at fixed places, the rest (a fraction, a zone) ignored; 0 for null
// or a text without four leading digits.
std::int32_t ParseIsoDateTimeChars(const char* text);

// The agent of a resource: answers IUnknown and IQelCycleChildAgent, and
// hands out the resource whatever id is asked for.
class CKardoResourceAgent final : public Component<CKardoResourceAgent, IQelCycleChildAgent> {
 public:
  explicit CKardoResourceAgent(CKardoResource* resource) : resource_(resource) {}
  ~CKardoResourceAgent() override;

  // The resource as IUnknown, with `parent` as its parent; E_POINTER for a
  // null out pointer, E_UNEXPECTED once the resource is gone.
  HRESULT GetChild(IUnknown* parent, InterfaceId iid, void** out) override;

 private:
  friend class CKardoResource;
  CKardoResource* resource_;  // not owned
};

// Whether the path ends in ".vsf" in any case: a loose content file.
bool IsLooseContentPath(const unicode::ustring& path);

}  // namespace KardoRes
