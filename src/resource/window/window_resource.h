// ::WindowResource: the resource object of a resource window, apart from the
// library's KardoRes::CKardoResource. The window builds one over the file it
// shows, hands it the title it opened itself, and asks it about positions,
// references, contents and citations. Its search-index version comes from
// the front end's record of the installed resource; non-zero answers from
// the stock indexes, 0 from the title through the reference navigator. It
// answers no QueryInterface: the window calls it directly. Guarded
// operations answer E_GENERALFAILURE for any failure but memory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/com/component.h"
#include "core/interfaces/resource.h"
#include "core/interfaces/resource_window.h"
#include "core/unicode/ustring.h"
#include "resource/efs/efs_resource.h"
#include "resource/navigation/reference_navigator.h"
#include "resource/textrange/text_range_resource.h"

class CTitle;

namespace platform {
class UserDefaults;
}

namespace KardoRes {
class CKardoResourceContentsImpl;
}

// The front-end services the object uses; the pointers are not owned and
// may be null where the window has none (a missing service answers as a
// missing record, format or rendering).
struct CKardoResourceServices {
  resource_window::ResourceManager* resources = nullptr;
  resource_window::CitationFormats* citationFormats = nullptr;
  resource_window::ReferenceRenderer* referenceRenderer = nullptr;
  const platform::UserDefaults* defaults = nullptr;
  // The text-range part; null takes the engine's own ranges.
  std::shared_ptr<resource_window::TextRanges> textRanges;
  // The usable data types given on the stock path as the service provider;
  // null takes the library system's.
  std::function<IUnknown*()> usableDataTypes;
  // The data type manager the stock data types read definitions from (a
  // hierarchical type's syntax); null takes the library system's.
  ResUtil::CStockDataTypes::ManagerSource dataTypeManager;
};

class WindowResource final : public ResUtil::CEfsResource,
                             public virtual IQelResourceSearchArticleInfo,
                             public virtual IQelResourceSearchArticleConvert,
                             public virtual IQelCycleChild,
                             public KardoRes::ITextRangeResource {
 public:
  // Bit 2 of the flag word: the title has a table of contents and steps by
  // its headings.
  static constexpr std::uint32_t kHasContentsFlag = 0x0004;

  explicit WindowResource(resource_window::Controller* controller, CKardoResourceServices services = {});
  // Closes and deletes the title it holds.
  ~WindowResource() override;

  // Answers nothing: -1 for every id, the out pointer untouched.
  HRESULT QueryInterface(InterfaceId iid, void** out) override;

  // Opens a container, or notes a loose ".vsf" file and its ".vix" index.
  // 0 when opened, 1 when the container, the loose file or its index is
  // missing, or the file is one of the two help resources. The container's
  // errors for malformed metadata pass to the caller. The last two
  // arguments are not used.
  int OpenByPath(const char16_t* path, const char16_t* textA = nullptr, const char16_t* textB = nullptr);
  // Takes the title (owned from here on), the search-index version from the
  // front end's record, prepares references and replaces the "Symbol" face.
  int SetTitleObject(CTitle* title);
  // The navigator, the data-type list, and the move to the stock path of a
  // stock-indexed resource whose title has no Bible reference index.
  void PrepareReferences();
  // Links the title to the table of contents and the text ranges, narrows
  // the title to its contents, and sets its options. Keeps every exception
  // inside and logs it.
  void Initialize();
  // "display" gives the display this object as its main resource; any
  // other name does nothing. A null display throws E_INVALIDARG.
  int AttachControl(const char16_t* name, resource_window::Display* display);

  CTitle* GetTitleObject() const { return title_.get(); }
  std::int32_t HasStockIndexes() const { return searchIndexVersion(); }
  void CloseResourceFile() override;
  // The installed resource's version text as a new copy (empty without a
  // record); 0.
  HRESULT GetVersionText(char16_t** text);

  bool ParsePosition(const char16_t* text, SearchUtil::CArticleOffsetRange& range) override;
  unicode::ustring FormatPosition(const SearchUtil::CArticleOffsetRange& range) override;
  std::uint32_t DoFindReferences(const SearchUtil::CArticleOffsetRange& range, const unicode::ustring& name,
                                 bool rangeForm, std::vector<unicode::ustring>& texts) override;
  // With flag 2 a page reference first; 1 when there is none.
  HRESULT GetReferenceForPosition(const SearchUtil::CArticleOffsetRange& range, char16_t** reference,
                                  std::uint32_t flags);
  // The score of a reference with its matches; an empty reference scores 0.
  std::int32_t ScoreReference(const char16_t* reference, std::int32_t minimum, std::uint32_t flags,
                              std::vector<ResUtil::CResolvedReference>& matches, std::int32_t finalValue);
  using ResUtil::CStockResource::ScoreReference;
  // The places of a reference; a limit of 0 gives none.
  HRESULT GetReferencePositions(const char16_t* reference, std::uint32_t limit, std::uint32_t flags,
                                std::uint32_t* count, char16_t*** positions);
  // One step from (article, offset): relations 1 first, 2 last, 3 previous,
  // 4 next; by "bible-book", "bible-chapter" or "bible-verse", else by
  // articles (contents headings with flag bit 2).
  bool GetRelativePosition(std::int32_t article, std::int32_t offset, std::uint32_t relation,
                           const char16_t* navigationType, std::int32_t& outArticle, std::int32_t& outOffset);
  // The citation of a range in the user's citation format; 1 when no
  // renderer opens, the resource has no citation data or nothing renders.
  HRESULT GetCitation(const SearchUtil::CArticleOffsetRange& range, const char16_t* dataType,
                      const char16_t* renderArgument, char16_t** text);
  HRESULT RenderCitation(const unicode::ustring& reference, const char16_t* renderArgument, char16_t** text);

  // Interface answers that differ from the stock template's.
  HRESULT GetVersion(std::int32_t* time) override;
  HRESULT DescribePosition(const char16_t* position, std::uint32_t reserved, char16_t** text) override;
  HRESULT TestReference(const char16_t* reference, std::uint32_t reserved, std::int32_t* result) override;
  HRESULT ConvertReferenceToPosition(const char16_t* reference, std::uint32_t option, char16_t** position) override;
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

  // The stock template's guarded answers, failures but memory as
  // E_GENERALFAILURE.
  HRESULT GetTitle(char16_t** title) override;
  HRESULT GetSortTitle(char16_t** title) override;
  HRESULT GetGuid(char16_t** id) override;
  HRESULT GetName(char16_t** name) override;
  HRESULT GetCreator(char16_t** creator) override;
  HRESULT GetOwnerName(char16_t** owner) override;
  HRESULT GetMetadataElement(InterfaceId iid, void** element) override;
  HRESULT IsValidPosition(const char16_t* position) override;
  HRESULT GetReferenceDataTypes(std::uint32_t* count, char16_t*** names) override;
  HRESULT ScoreReference(const char16_t* reference, std::int32_t minimum, std::uint32_t option,
                         std::int32_t* score) override;
  HRESULT CanExploreReference(const char16_t* reference) override;
  HRESULT GetRelatedReference(const char16_t* reference, std::uint32_t relation, std::uint32_t reserved,
                              char16_t** related) override;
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
  HRESULT ConvertReferenceToPositions(const char16_t* reference, std::uint32_t maximum, std::uint32_t option,
                                      std::uint32_t* count, char16_t*** positions) override;

  // The one agent, made by the first request and kept for the object's life.
  HRESULT GetAgent(InterfaceId iid, void** out) override;

  // What the window's text ranges ask of it.
  unicode::ustring GetTextRangeResourceId() override;
  bool HasStockIndex() override { return searchIndexVersion() != 0; }
  ResUtil::CStockDataTypes* GetTextRangeStockDataTypes() override { return &stockDataTypes(); }
  KardoRes::CReferenceNavigator* GetTextRangeReferenceNavigation() override { return navigator_.get(); }
  std::int32_t GetTextRangeResourceVersion() override;

  const unicode::ustring& resourceFilePath() const { return resourceFilePath_; }
  const unicode::ustring& indexFilePath() const { return indexFilePath_; }
  const unicode::ustring& folder() const { return folder_; }
  const unicode::ustring& openedPath() const { return openedPath_; }
  std::uint32_t flags() const { return flags_; }
  int displayCount() const { return displayCount_; }
  KardoRes::CReferenceNavigator* referenceNavigator() const { return navigator_.get(); }
  const std::vector<KardoRes::DataTypeEntry>* dataTypeNames() const { return dataTypeNames_.get(); }
  KardoRes::CKardoResourceContentsImpl* contents() const { return contents_.get(); }
  resource_window::TextRanges& textRanges() { return *textRanges_; }

 private:
  class Agent;

  // The installed resource's record, null without one.
  const resource_window::InstalledResource* InstalledRecord() const;
  void InitializeSteps();

  resource_window::Controller* controller_;  // not owned
  CKardoResourceServices services_;
  std::shared_ptr<resource_window::TextRanges> textRanges_;
  std::unique_ptr<KardoRes::CKardoResourceContentsImpl> contents_;
  unicode::ustring resourceFilePath_;
  unicode::ustring indexFilePath_;
  unicode::ustring folder_;
  unicode::ustring openedPath_;
  std::uint32_t flags_ = 0;
  std::unique_ptr<CTitle> title_;
  std::unique_ptr<std::vector<KardoRes::DataTypeEntry>> dataTypeNames_;
  std::unique_ptr<KardoRes::CReferenceNavigator> navigator_;
  int displayCount_ = 0;
  Agent* agent_ = nullptr;  // not owned; forgets this object when it goes
};

// The engine's text ranges as the window's text-range part.
std::shared_ptr<resource_window::TextRanges> MakeEngineTextRanges();
