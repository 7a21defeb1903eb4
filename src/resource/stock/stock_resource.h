// The answers a resource gives from its metadata document, its stock indexes
// and its stock data types. The concrete resource supplies its position
// forms (ParsePosition, FormatPosition), the reference text at a place and
// the references of one data type at a range; overriding classes call these
// defaults where they answer the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/com/cycle_child.h"
#include "core/com/has_parent_impl.h"
#include "core/com/service_provider_consumer_impl.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/resource.h"
#include "core/interfaces/resource_text_range.h"
#include "core/interfaces/utility.h"
#include "core/unicode/ustring.h"
#include "core/xml/xml_dom.h"
#include "resource/stock/stock_data_types.h"
#include "resource/stock/stock_indexes.h"
#include "searchindex/article_offset_range.h"

namespace ResUtil {

class CStockResource : public IQelHasParentImpl,
                       public IQelServiceProviderConsumerImplT<IQelServiceProvider>,
                       public virtual IQelHasMetadata,
                       public virtual IQelResource,
                       public virtual IQelResourcePositionInfo,
                       public virtual IQelResourcePositionCompare,
                       public virtual IQelResourceReferenceInfo,
                       public virtual IQelResourceReferenceExplore,
                       public virtual IQelResourceReferenceConvert,
                       public virtual IQelResourceSettingsCallbackConsumer,
                       public virtual IQelResourceCitationRendererCallbackConsumer {
 public:
  // Makes the metadata converter of GetCitationMetadata (a new object the
  // resource deletes); the class registry's by default.
  using ConverterSource = std::function<IUnknown*()>;

  CStockResource();
  // With the data type manager the stock data types use in place of the
  // process's shared one.
  explicit CStockResource(CStockDataTypes::ManagerSource managerSource);
  ~CStockResource() override;
  CStockResource(const CStockResource&) = delete;
  CStockResource& operator=(const CStockResource&) = delete;

  // IQelResource
  HRESULT GetTitle(char16_t** title) override;
  HRESULT GetSortTitle(char16_t** title) override;
  HRESULT IsAvailable() override;

  // IQelHasMetadata: the resource ID (1 when there is none), the root's
  // "version" as seconds of UTC, "name", "creator", "owner", and the address
  // of the resource's own "metadata" element handle (not owned by the
  // caller).
  HRESULT GetGuid(char16_t** id) override;
  HRESULT GetVersion(std::int32_t* time) override;
  HRESULT GetName(char16_t** name) override;
  HRESULT GetCreator(char16_t** creator) override;
  HRESULT GetOwnerName(char16_t** owner) override;
  HRESULT GetMetadataElement(InterfaceId iid, void** element) override;

  // IQelResourcePositionInfo, IQelResourcePositionCompare
  HRESULT IsValidPosition(const char16_t* position) override;
  HRESULT DescribePosition(const char16_t* position, std::uint32_t reserved, char16_t** text) override;
  HRESULT ComparePositions(const char16_t* first, const char16_t* second, std::uint32_t reserved,
                           std::int32_t* order) override;

  // IQelResourceReferenceInfo, IQelResourceReferenceExplore
  HRESULT GetReferenceDataTypes(std::uint32_t* count, char16_t*** names) override;
  HRESULT TestReference(const char16_t* reference, std::uint32_t reserved, std::int32_t* result) override;
  HRESULT ScoreReference(const char16_t* reference, std::int32_t minimum, std::uint32_t option,
                         std::int32_t* score) override;
  HRESULT CanExploreReference(const char16_t* reference) override;
  HRESULT GetRelatedReference(const char16_t* reference, std::uint32_t relation, std::uint32_t reserved,
                              char16_t** related) override;

  // IQelResourceReferenceConvert
  HRESULT ConvertReferenceToTextReferences(const char16_t* reference, std::uint32_t option, std::uint32_t* count,
                                           char16_t*** names) override;
  HRESULT ConvertReferenceToScheme(const char16_t* reference, const char16_t* dataType, std::uint32_t option,
                                   char16_t** result) override;
  HRESULT ConvertReferenceToSchemes(const char16_t* reference, const char16_t* dataType,
                                    std::uint32_t countArgument, std::uint32_t option, std::uint32_t* count,
                                    char16_t*** results) override;
  HRESULT ConvertPositionToTextReferences(const char16_t* position, std::uint32_t reserved, std::uint32_t* count,
                                          char16_t*** names) override;
  HRESULT ConvertPositionToReference(const char16_t* position, const char16_t* dataType, std::uint32_t reserved,
                                     char16_t** reference) override;
  HRESULT ConvertPositionToReferences(const char16_t* position, const char16_t* dataType,
                                      std::uint32_t countArgument, std::uint32_t reserved, std::uint32_t* count,
                                      char16_t*** references) override;
  // A cached answer (the first match of the last ScoreReference) comes with
  // 0 as a fresh one does.
  HRESULT ConvertReferenceToPosition(const char16_t* reference, std::uint32_t option, char16_t** position) override;
  HRESULT ConvertReferenceToPositions(const char16_t* reference, std::uint32_t maximum, std::uint32_t option,
                                      std::uint32_t* count, char16_t*** positions) override;

  // Keeps the provider and hands it to the stock indexes as their data type
  // manager provider.
  HRESULT SetServiceProvider(IUnknown* provider) override;
  IQelServiceProvider* GetServiceProvider() const { return ServiceProvider(); }
  // Keeps the callback's IUnknown (null clears it), then runs the settings
  // step.
  HRESULT SetSettingsCallback(IUnknown* callback) override;
  IUnknown* GetSettingsCallback() const { return settingsCallback_; }
  // Drops the held callback; 1 for null, else asks the object for
  // IQelResourceCitationRendererCallback.
  HRESULT SetCitationRendererCallback(IUnknown* callback) override;
  IQelResourceCitationRendererCallback* GetCitationRendererCallback() const { return citationCallback_; }

  // Gives the stock data types the reference text at a range as their
  // preferred text.
  void PrepareStockDataTypes(CStockDataTypes& dataTypes);
  // The active reference at a range; 1 when there is none.
  HRESULT GetActiveReference(const SearchUtil::CArticleOffsetRange& range, char16_t** text, std::uint32_t flags);
  // Citation metadata converted from the "marc-record" text, else from the
  // "dc-metadata" element; built once, null when neither converts.
  const XmlDom::XmlElement* GetCitationMetadata();
  void SetConverterSource(ConverterSource source) { converterSource_ = std::move(source); }

  CStockIndexes& stockIndexes() { return stockIndexes_; }
  CStockDataTypes& stockDataTypes() { return stockDataTypes_; }
  const unicode::ustring& cachedReference() const { return cachedReference_; }
  const unicode::ustring& cachedPosition() const { return cachedPosition_; }

 protected:
  // The concrete resource's position forms and texts. By default the
  // position forms are read without a title, the position written is the
  // start with length 0, there is no reference text, and the references come
  // from the stock data types.
  virtual bool ParsePosition(const char16_t* text, SearchUtil::CArticleOffsetRange& range);
  virtual unicode::ustring FormatPosition(const SearchUtil::CArticleOffsetRange& range);
  virtual bool GetReferenceText(const SearchUtil::CArticleOffsetRange& range, unicode::ustring& text);
  virtual std::uint32_t DoFindReferences(const SearchUtil::CArticleOffsetRange& range, const unicode::ustring& name,
                                         bool rangeForm, std::vector<unicode::ustring>& texts);
  // Runs after a settings callback was kept; 0 by default.
  virtual HRESULT ApplySettingsStep() { return S_OK; }

  // Whether the citation metadata was built (empty or not).
  bool CitationMetadataBuilt() const { return citationBuilt_; }
  // The citation metadata built by the concrete resource from its own
  // sources; a null element leaves it unbuilt.
  void SetCitationMetadata(const XmlDom::XmlElement& element);
  // A new metadata converter of the converter source (null when none).
  std::unique_ptr<IUnknown> NewMetadataConverter() const;

  // Resolves with the stock data types; the confidence.
  int Resolve(const char16_t* reference, std::int32_t minimum, std::uint32_t option, std::int32_t finalValue,
              std::vector<CResolvedReference>& matches);

  // Filled by the container's open.
  XmlDom::XmlDocument document_;
  XmlDom::XmlElement root_;
  XmlDom::XmlElement metadata_;
  unicode::ustring resourceId_;
  unicode::ustring title_;
  unicode::ustring cachedReference_;
  unicode::ustring cachedPosition_;

 private:
  static bool PreferredText(void* self, const SearchUtil::CArticleOffsetRange& range, unicode::ustring& text);
  unicode::ustring RootAttribute(const char* name) const;

  bool available_ = true;
  IUnknown* settingsCallback_ = nullptr;                             // not owned
  IQelResourceCitationRendererCallback* citationCallback_ = nullptr;  // not owned
  CStockIndexes stockIndexes_;
  CStockDataTypes stockDataTypes_;
  std::unique_ptr<XmlDom::XmlElement> citation_;
  bool citationBuilt_ = false;
  ConverterSource converterSource_;
};

}  // namespace ResUtil
