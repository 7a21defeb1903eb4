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

class CTitle;

namespace KardoRes {

class CKardoResourceAgent;

class CKardoResource final
    : public Component<CKardoResource, IQelHasMetadata, IQelResource, IQelResourcePositionInfo,
                       IQelResourcePositionCompare, IQelResourceReferenceInfo, IQelResourceReferenceExplore,
                       IQelResourceReferenceConvert, IQelServiceProviderConsumer, IQelCycleChild>,
      public CKardoResourceTextRangeImpl,
      public ResUtil::CEfsResource {
 public:
  // The title text (IQelResource) and the title object of the text ranges.
  using ResUtil::CStockResource::GetTitle;
  using CKardoResourceTextRangeImpl::GetTitle;

  // Bit 0 of the flag word: the resource is opened for searching only and
  // does less set-up.
  static constexpr std::uint32_t kOptimizedForSearching = 0x0001;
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

  CTitle* title() const { return title_.get(); }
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
};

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
