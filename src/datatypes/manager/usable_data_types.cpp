/*
 * Reduces a data type name to the name its settings are kept under. GetUsableDataType cuts the
 * text and, only when a '+' is left, asks Unifies about the part before it. Unifies fetches the
 * definition from the linked manager, reads its metadata and remembers the answer per type in
 * unifies_. Link the manager before the first such name, since linking one later does not reopen
 * stored answers.
 */
#include "datatypes/manager/usable_data_types.h"

#include <memory>

#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/interfaces/utility.h"
#include "core/xml/xml_dom.h"
#include "datatypes/manager/data_type_log.h"
#include "diesel/xml/template_xml.h"

namespace DataTypeManager {
namespace {

// True when the metadata element has a display-options child with
// unify-subtypes="yes".
bool DisplayOptionsUnify(const XmlDom::XmlElement& metadata) {
  // Only direct children count. A display-options element without the exact value "yes" does not
  // end the search, as a later one may still have it.
  for (XmlDom::XmlNode node = metadata.GetFirstChild(); !node.IsNull(); node = node.GetNextSibling()) {
    if (node.GetNodeType() != XmlDom::kElementNode || node.GetNodeName() != "display-options") continue;
    if (XmlDom::XmlElement(node).GetAttribute("unify-subtypes") == "yes") return true;
  }
  return false;
}

}  // namespace

HRESULT CUsableDataTypesImpl::QueryDataTypeManager(InterfaceId iid, void** out) {
  return MethodFrame([&]() -> HRESULT {
    if (manager_ == nullptr) return S_FALSE;
    return manager_->QueryInterface(iid, out) >= 0 ? S_OK : S_FALSE;
  });
}

HRESULT CUsableDataTypesImpl::SetDataTypeManager(IUnknown* manager) {
  return MethodFrame([&]() -> HRESULT {
    // Cleared first, so a failed relink also drops the previous manager.
    manager_ = nullptr;
    if (manager == nullptr) return S_FALSE;
    return QueryInterfaceAs(manager, &manager_) >= 0 && manager_ != nullptr ? S_OK : S_FALSE;
  });
}

bool CUsableDataTypesImpl::Unifies(const unicode::ustring& base) {
  // Held through the manager call and the metadata read, so a second thread waits for the answer.
  // The mutex is not recursive: the manager must not ask for a '+' name on this thread meanwhile.
  const std::lock_guard lock(unifiesMutex_);
  const auto known = unifies_.find(base);
  if (known != unifies_.end()) return known->second;
  // Decided once: a failure below leaves the type ununified for good.
  bool& unifies = unifies_.emplace(base, false).first->second;
  if (manager_ == nullptr) return false;

  void* found = nullptr;
  const HRESULT result = manager_->GetDataType(base.c_str(), IID_IQelHasMetadata, &found);
  // Deleted even when the manager reported a failure but gave an object.
  const std::unique_ptr<IQelHasMetadata> definition(static_cast<IQelHasMetadata*>(found));
  if (result < 0 || definition == nullptr) return false;
  void* element = nullptr;
  definition->GetMetadataElement(nullptr, &element);
  const std::unique_ptr<XmlDom::XmlElement> metadata(static_cast<XmlDom::XmlElement*>(element));
  // The variable refers to the map entry, so this assignment is also what stores the answer.
  if (metadata != nullptr && DisplayOptionsUnify(*metadata)) unifies = true;
  return unifies;
}

// "bible+kjv.64" is first cut to "bible+kjv"; the result is "bible" if that type unifies, else
// "bible+kjv". "bible.64" gives "bible" without asking the manager.
unicode::ustring CUsableDataTypesImpl::GetUsableDataType(const unicode::ustring& name) {
  try {
    const std::u16string_view text = name.view();
    // Without a '.', find returns npos and substr keeps the whole text.
    const std::u16string_view cut = text.substr(0, text.find(u'.'));
    const size_t plus = cut.find(u'+');
    if (plus != std::u16string_view::npos) {
      const unicode::ustring base(cut.data(), plus);
      if (Unifies(base)) return base;
    }
    return unicode::ustring(cut.data(), cut.size());
  } catch (...) {
    // An unreadable definition gives no name for this request.
    DATATYPE_TRACE("GetUsableDataType could not decide a usable name for " << detail::LogText(name.view()));
    return unicode::ustring();
  }
}

const ClassRegistration<CUsableDataTypes> kRegisterUsableDataTypes(CLSID_DataTypeManager_UsableDataTypesImpl);

}  // namespace DataTypeManager
