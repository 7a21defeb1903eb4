/*
 * Answers questions about data types through interfaces that are looked up on first use and then
 * kept in the link. One part runs a comparison and turns its result code into yes or no. The other
 * fetches comparers, or loads a type's XML definition and applies a test to its root element. A
 * missing interface gives an empty or negative answer, while failed manager calls are raised
 * through ThrowIfFailed.
 */
#include "searchindex/data_type_links.h"

#include <functional>
#include <memory>

#include "core/com/check.h"
#include "core/com/method_frame.h"
#include "core/interfaces/unknown.h"
#include "core/interfaces/utility.h"
#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "library/common_components.h"

namespace SearchUtil {
// The level is checked first so that a disabled warning costs no UTF-8 conversion. Null texts are
// logged as empty.
void CDataTypeCompareLink::LogFailed(const char* method, const char16_t* left, const char16_t* right,
                                     HRESULT result) {
  if (!LogLevelEnabled(kLogWarning)) return;
  LogMessage(kLogWarning, "SearchUtil", "Data type %s of \"%s\" with \"%s\" failed (result 0x%08X)", method,
             UnicodeRangeToUTF8(left != nullptr ? left : u"").c_str(),
             UnicodeRangeToUTF8(right != nullptr ? right : u"").c_str(), static_cast<unsigned>(result));
}

bool CDataTypeCompareLink::CompareEx(const char16_t* left, const char16_t* right, const char16_t* op) const {
  if (compare_ == nullptr) return false;
  const HRESULT hr = MethodFrame([&]() -> HRESULT {
    // A null result is not remembered as missing, so the cast is tried again on the next call.
    // Without the extended interface the answer is S_OK, which lets the pair pass.
    if (compareEx_ == nullptr) compareEx_ = InterfaceCast<IQelDataTypeCompareEx>(compare_);
    return compareEx_ != nullptr ? compareEx_->CompareEx(left, right, op) : S_OK;
  });
  // Only S_OK means a match; another success code such as S_FALSE is a regular no.
  if (!Failed(hr)) return hr == S_OK;
  // Keep what the failed test would have filtered rather than lose it.
  LogFailed("test", left, right, hr);
  return true;
}

IQelDataTypeImplementations* CDataTypeManagerLink::Implementations() {
  // A missing interface is no failure: it leaves the link without answers.
  if (implementations_ == nullptr) implementations_ = InterfaceCast<IQelDataTypeImplementations>(owner_);
  return implementations_;
}

CDataTypeCompareLink CDataTypeManagerLink::GetCompare(const char16_t* dataType) {
  IQelDataTypeImplementations* implementations = Implementations();
  if (implementations == nullptr) return CDataTypeCompareLink();
  void* compare = nullptr;
  ThrowIfFailed(implementations->GetCompareImpl(dataType, IID_IQelDataTypeCompare, &compare));
  return CDataTypeCompareLink(static_cast<IQelDataTypeCompare*>(compare));
}

bool CDataTypeManagerLink::DefinitionHolds(const char16_t* dataType,
                                           const std::function<bool(const XmlDom::XmlElement&)>& test) {
  IQelDataTypeImplementations* implementations = Implementations();
  if (implementations == nullptr) return false;
  IQelDataTypeManager* manager = InterfaceCast<IQelDataTypeManager>(implementations);
  if (manager == nullptr) return false;
  return DataTypeDefinitionHolds(*manager, dataType, test);
}

// False when the definition, its metadata or the root element is absent, so the test always
// receives a real element.
bool DataTypeDefinitionHolds(IQelDataTypeManager& manager, const char16_t* dataType,
                             const std::function<bool(const XmlDom::XmlElement&)>& test) {
  // The definition object is new and ours to delete.
  void* answer = nullptr;
  ThrowIfFailed(manager.GetDataType(dataType, IID_IQelHasMetadata, &answer));
  std::unique_ptr<IQelHasMetadata> definition(static_cast<IQelHasMetadata*>(answer));
  if (definition == nullptr) return false;
  void* element = nullptr;
  ThrowIfFailed(definition->GetMetadataElement(IID_IUnknown, &element));
  // This element is owned here too. Being declared after the definition, it is destroyed before
  // it.
  std::unique_ptr<XmlDom::XmlElement> metadata(static_cast<XmlDom::XmlElement*>(element));
  if (metadata == nullptr || metadata->IsNull()) return false;

  // The switches sit under the definition's root, "qel-data-type".
  const XmlDom::XmlElement root = metadata->GetOwnerDocument().GetDocumentElement();
  if (root.IsNull()) return false;
  return test(root);
}

bool CDataTypeManagerLink::IsNarrowIntersect(const char16_t* dataType) {
  return DefinitionHolds(dataType, [](const XmlDom::XmlElement& root) {
    const XmlDom::XmlNode index = root.SelectSingleNode("index-options/reference-index");
    // Node type 1 is a DOM element; the check comes before the conversion that reads the
    // attribute.
    if (index.IsNull() || index.GetNodeType() != 1) return false;
    return XmlDom::XmlElement(index).GetAttribute("narrow-intersect") == "true";
  });
}

bool CDataTypeManagerLink::HasSubtypeCompare(const char16_t* dataType) {
  // Asked of the process's shared data type manager, whoever owns the link;
  // the link keeps its implementations from then on.
  auto* shared = InterfaceCast<IQelDataTypeImplementations>(GetDataTypeManager());
  if (shared == nullptr) return false;
  // Must be set before DefinitionHolds, which takes its manager from this field. Later GetCompare
  // and IsNarrowIntersect calls on this link then use the shared manager as well.
  implementations_ = shared;
  return DefinitionHolds(dataType, [](const XmlDom::XmlElement& root) {
    return !root.SelectSingleNode("compare[@subtypes = 'yes']").IsNull();
  });
}

}  // namespace SearchUtil
