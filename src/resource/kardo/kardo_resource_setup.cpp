// What a resource does once its driver has opened it, and the hooks through
// which the stock template asks it for settings and search set-up.
#include <string>
#include <vector>

#include "core/com/check.h"
#include "core/com/method_frame.h"
#include "core/interfaces/metadata_converter.h"
#include "core/time/iso8601.h"
#include "core/unicode/utf8.h"
#include "layout/interlinear/interlinear_data.h"
#include "layout/resource_document/marc_citation_data.h"
#include "layout/title/title.h"
#include "resource/contents/kardo_resource_contents_impl.h"
#include "resource/kardo/kardo_resource.h"
#include "resource/kardo/title_steps.h"
#include "searchindex/level_map.h"

namespace KardoRes {
namespace {

const XmlDom::XChar* X(const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); }

// A title of this category is a system resource, which has no table of
// contents.
constexpr std::uint16_t kSystemResourceCategory = 1001;
// Bit 2 of the resource's flag word: the resource has a table of contents.
constexpr std::uint32_t kHasContents = CKardoResource::kHasContentsFlag;
// Bit 3 of the title's option word: a title with one named field still gets
// the static field styles.
constexpr std::uint32_t kStaticStylesOption = 0x0008;

// Resources made before this date may list data types they do not provide,
// and keep their lists as made.
std::int32_t DataTypeListCutOff() {
  static const std::int32_t cutOff = ParseIsoDateTimeChars("2002-08-15T00:00:00Z");
  return cutOff;
}

// A "data-type" element with a "name" attribute.
bool IsNamedDataType(const XmlDom::XmlNode& node) {
  return node.GetNodeType() == 1 && node.GetNodeName() == X("data-type") &&
         XmlDom::XmlElement(node).HasAttribute(X("name"));
}

unicode::ustring AttributeText(const XmlDom::XmlElement& element, const char* name) {
  const XmlDom::XmlString value = element.GetAttribute(X(name));
  if (value.IsNull()) return {};
  const std::string_view text(value.chars());
  return UTF8ToUString(text.data(), text.size());
}

}  // namespace

std::int32_t ParseIsoDateTimeChars(const char* text) { return ParseW3CDateTime(text); }

void CKardoResource::AttachToDriver(CKardoResourceDriver* driver) {
  driver_ = driver;
  if (!title_) return;
  contents_->SetTitle(title_.get());
  SetResourceAndTitle(this, title_.get());

  NarrowTitleToContents(*title_, contents_->headers());

  if (title_->GetVersion().type != kSystemResourceCategory) flags_ |= kHasContents;
  title_->SetOptions(title_->GetOptions() | CTitle::kWindowOption);

  const int fieldCount = title_->GetFieldCount();
  if (searchIndexVersion() != 0) {
    const XmlDom::XmlElement& metadata = metadataElement();
    title_->SetTvmLinkFlags(title_->GetTvmLinkFlags() |
                            (MetadataLinksTvm(metadata) ? CTitle::kTvmLinked : CTitle::kTvmNotLinked));
    CleanMetadataDataTypes(metadata);
    if (fieldCount == 0 || (fieldCount == 1 && (title_->GetOptions() & kStaticStylesOption) != 0))
      title_->AddStandardFields();
  } else {
    if (fieldCount == 0) title_->AddStandardFields();
    if (title_->GetResourceNameText() == "NASB95")
      title_->SetTvmLinkFlags(title_->GetTvmLinkFlags() | CTitle::kTvmNotLinked);
  }

  CInterlinearData* interlinear = title_->GetInterlinearData(false);
  if (interlinear == nullptr) return;
  std::vector<unicode::ustring> dataTypes;
  for (std::int32_t i = 0; i < interlinear->GetLineCount(); ++i) {
    CInterlinearData::Line* line = interlinear->GetLine(i);
    line->state |= CInterlinearData::kAvailable;
    if (!line->dataTypeName.empty()) dataTypes.push_back(line->dataTypeName);
  }
  if (dataTypes.empty()) return;
  for (std::uint32_t i = 0; i < stockIndexes().GetIndexCount(); ++i) {
    if (ResUtil::CStockIndex* index = stockIndexes().GetIndex(i)) index->SetNameFilter(dataTypes);
  }
}

void CKardoResource::CleanMetadataDataTypes(XmlDom::XmlElement metadata) {
  if (metadata.IsNull()) return;
  std::int32_t version = 0;
  if (GetVersion(&version) < 0) version = 0;
  if (version <= DataTypeListCutOff()) return;
  XmlDom::XmlElement list = metadata.FindChildElement(X("data-types"));
  if (list.IsNull()) return;

  // Collected first, removed after: the walk never steps off a removed node.
  std::vector<XmlDom::XmlElement> unknown;
  for (XmlDom::XmlNode node = list.GetFirstChild(); !node.IsNull(); node = node.GetNextSibling()) {
    if (!IsNamedDataType(node)) continue;
    const XmlDom::XmlElement entry(node);
    if (!stockDataTypes().HasDataType(AttributeText(entry, "name"))) unknown.push_back(entry);
  }
  if (unknown.empty()) return;
  for (const XmlDom::XmlElement& entry : unknown) list.RemoveChild(entry);
  for (XmlDom::XmlNode node = list.GetFirstChild(); !node.IsNull(); node = node.GetNextSibling()) {
    if (IsNamedDataType(node)) return;
  }
  metadata.RemoveChild(list);
}

HRESULT CKardoResource::ApplySettingsStep() {
  if ((flags_ & kOptimizedForSearching) != 0) return S_FALSE;
  if (title_) title_->SetSizeParameters(25600, 4096);
  return S_OK;
}

void CKardoResource::PrepareStockDataTypesOnce() {
  ResUtil::CStockIndex* index = stockIndexes().GetIndex(0);
  if (index != nullptr && index->Version() == 1) {
    articleMap_ = index->NewLevelMapSequence(0, 1);
    stockDataTypes().SetArticleMap(articleMap_.get());
  }
  PrepareStockDataTypes(stockDataTypes());
}

HRESULT CKardoResource::SetCitationRendererCallback(IUnknown* callback) {
  return MethodFrame([&] {
    CheckArgument(callback != nullptr);
    if ((flags_ & kOptimizedForSearching) != 0) return;
    // The consumer keeps what the object answers; its code is not looked at.
    ResUtil::CStockResource::SetCitationRendererCallback(callback);
    BuildCitationDocument();
  });
}

void CKardoResource::BuildCitationDocument() {
  if (CitationMetadataBuilt()) return;
  const std::unique_ptr<IUnknown> object = NewMetadataConverter();
  auto* converter = InterfaceCast<IQelMetadataConverter>(object.get());
  // The MARC record of the metadata (only beside a stock index), else the
  // title's own, else what the stock template makes of the metadata.
  XmlDom::XmlElement built;
  if (HasStockIndex()) built = HvrUtil::MetadataCitationData(title_.get(), metadata_, converter);
  if (built.IsNull() && title_) built = HvrUtil::TitleCitationData(title_.get(), converter);
  SetCitationMetadata(built);
  GetCitationMetadata();
}

}  // namespace KardoRes
