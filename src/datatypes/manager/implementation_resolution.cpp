// Finding, creating and handing out the implementations a data type's
// definition names.
#include <memory>
#include <mutex>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/datatypes/data_type_names.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "datatypes/manager/data_type_log.h"
#include "datatypes/manager/qel_data_type.h"
#include "datatypes/manager/qel_data_type_manager.h"
#include "diesel/xml/template_xml.h"
#include "text/language/language_match.h"

namespace DataTypeManager {
namespace {

using detail::LogText;

// Only direct children are looked at, and the first match ends the search. The node type is tested
// before the name, so text and comment nodes never count as a match. With no match the result is a
// null element, which the caller has to test with IsNull.
XmlDom::XmlElement FirstChildElement(const XmlDom::XmlElement& parent, const char* name) {
  for (XmlDom::XmlNode node = parent.GetFirstChild(); !node.IsNull(); node = node.GetNextSibling()) {
    if (node.GetNodeType() == XmlDom::kElementNode && node.GetNodeName() == name) return XmlDom::XmlElement(node);
  }
  return XmlDom::XmlElement();
}

// The log entries of a definition that names no implementation of a kind.
void LogMissingElement(const std::string& kind, const std::u16string& name) {
  // A definition without a compare-impl element matches neither branch, so that case leaves no log
  // entry.
  if (kind == "parse-render-impl") {
    DATATYPE_TRACE(" ParseRenderImpl Data type document " << LogText(name) << " has no <parse-render-impl> elements.");
  } else if (kind == "scantext-impl") {
    DATATYPE_TRACE(" ScanTextImpl Data type document" << LogText(name) << " has no scantext-impl elements.");
  }
}

void LogMissingProgId(const std::string& kind, const std::u16string& name) {
  if (kind == "compare-impl") {
    DATATYPE_TRACE("CompareImpl (compare-impl) element of data type document "
                   << LogText(name) << "has a missing or invalid 'clsid' or 'progid' attribute.");
  } else if (kind == "parse-render-impl") {
    DATATYPE_TRACE("ParseRenderImpl parse-render-impl element of data type document"
                   << LogText(name) << " has a missing or invalid 'clsid' or 'progid' attribute.");
  } else {
    DATATYPE_TRACE(" ScanTextImpl scantext-impl element of data type document "
                   << LogText(name) << " has a missing or invalid 'clsid' or 'progid' attribute.");
  }
}

}  // namespace

// The caller must hold implementationsMutex_, because the lookup itself may insert into the shared
// registry. That registry is a std::map, so the returned reference stays valid when other keys are
// added later.
ImplementationRecord& CQelDataTypeManager::RecordFor(const std::u16string& name) {
  // An unknown key gets an empty record, so it is looked for once.
  return definitions_.implementations()[std::u16string(DataTypeImplementationKey(name))];
}

// Null means the definition, the element, the progid, the class or the interface is not there. A
// failing Init throws instead. Callers set their created flag only after this returns, so null is
// remembered, while an exception leaves the next request free to try again.
template <class Interface>
Interface* CQelDataTypeManager::CreateImplementation(const std::u16string& name, const char* kind) {
  const XmlDom::XmlElement root = definitions_.GetDataTypeDocument(name);
  if (root.IsNull()) return nullptr;
  const XmlDom::XmlElement element = FirstChildElement(root, kind);
  if (element.IsNull()) {
    LogMissingElement(kind, name);
    return nullptr;
  }
  const unicode::ustring progId = XmlStringToText(element.GetAttribute("progid"));
  if (progId.size() == 0) {
    LogMissingProgId(kind, name);
    return nullptr;
  }

  // Until the object is handed to madeImplementations_, this pointer owns it, so every early
  // return and every exception below destroys it.
  std::unique_ptr<IUnknown> object;
  try {
    object.reset(CreateObjectByName(GetClassRegistry(), UnicodeRangeToUTF8(progId.begin(), progId.end()).c_str()));
  } catch (const std::bad_alloc&) {
    // Running out of memory says nothing about whether the class exists. Swallowed here, it would
    // end as a null that the caller records for good.
    throw;
  } catch (...) {
    // A creator that throws counts as a class that is not there.
  }
  Interface* implementation = InterfaceCast<Interface>(object.get());
  if (implementation == nullptr) return nullptr;

  // Initialisation is optional: an object without this interface is used just as it was created.
  if (auto* init = InterfaceCast<IQelDataTypeImplInit>(object.get())) {
    // The definition object lives for the call only: the implementation
    // copies what it needs.
    CQelDataType dataType;
    dataType.SetParent(this);
    dataType.Init(&definitions_, name);
    // Both arguments are locals of this call, so neither pointer may be kept. A failed result
    // throws before the object is stored, so a half-initialised implementation is never recorded.
    ThrowIfFailedSeeLog(init->Init(static_cast<IQelDataType*>(&dataType), &element));
  }
  // Moving the unique_ptr transfers ownership without moving the object, so the raw pointer
  // returned here, and later kept in the record, stays valid as long as the manager keeps this
  // entry.
  madeImplementations_.push_back(std::move(object));
  return implementation;
}

IQelDataTypeCompare* CQelDataTypeManager::FindCompareImpl(const std::u16string& name) {
  // The lock covers creation as well as lookup, so two threads asking for the same data type
  // cannot both create its object. The implementation's Init therefore runs with the lock held.
  const std::lock_guard lock(implementationsMutex_);
  ImplementationRecord& record = RecordFor(name);
  if (!record.compareCreated) {
    record.compare = CreateImplementation<IQelDataTypeCompare>(name, "compare-impl");
    // Set after the pointer, so an exception from creation leaves it false. A null result is kept
    // and not looked for again.
    record.compareCreated = true;
  }
  return record.compare;
}

// Indexing has no definition element of its own: it is a second interface of the compare object.
// No lock is taken here because FindCompareImpl takes it.
IQelDataTypeIndexing* CQelDataTypeManager::FindIndexingImpl(const std::u16string& name) {
  return InterfaceCast<IQelDataTypeIndexing>(FindCompareImpl(name));
}

// The caller holds implementationsMutex_ and passes a list that lives in the registry. The
// language picks one entry, and each entry remembers its own outcome, so asking again for the same
// entry creates nothing.
template <class Interface>
Interface* CQelDataTypeManager::FindLanguageImpl(std::vector<LanguageImplementation<Interface>>& list,
                                                 const std::u16string& name, const char16_t* language,
                                                 const char* kind) {
  const LanguageTagRequest request(WideStrView(language));
  // The iterator is const but the element is not: it refers to the registry's own entry, so the
  // writes below last beyond this call.
  const auto chosen = BestLanguageMatch(request, list.begin(), list.end(), [](const auto& element) {
    return std::u16string_view(element.language);
  });
  if (chosen == list.end()) return nullptr;
  if (!chosen->created) {
    chosen->implementation = CreateImplementation<Interface>(name, kind);
    chosen->created = true;
  }
  return chosen->implementation;
}

IQelDataTypeParseRender* CQelDataTypeManager::FindParseRenderImpl(const std::u16string& name,
                                                                  const char16_t* language) {
  // Taken before RecordFor, which may insert, and held until the chosen entry is filled in.
  const std::lock_guard lock(implementationsMutex_);
  return FindLanguageImpl(RecordFor(name).parseRender, name, language, "parse-render-impl");
}

IQelDataTypeScanText* CQelDataTypeManager::FindScanTextImpl(const std::u16string& name, const char16_t* language) {
  const std::lock_guard lock(implementationsMutex_);
  return FindLanguageImpl(RecordFor(name).scanText, name, language, "scantext-impl");
}

// The shared path of the four public getters: reduce the name to its base, run the lookup, then
// query the result for the interface asked for. The lookup returns a borrowed pointer, or null
// when there is no implementation.
template <class Lookup>
HRESULT CQelDataTypeManager::HandOutImplementation(const char16_t* dataType, InterfaceId iid, void** out,
                                                   const char* missing, Lookup&& lookup) {
  return MethodFrame([&] {
    InitOutPointer(out);
    const std::u16string base(DataTypeBaseName(WideStrView(dataType)));
    IUnknown* found = lookup(base);
    if (found == nullptr) {
      DATATYPE_TRACE(missing << LogText(base));
      // The manager stands in, so callers reach its own answers.
      found = static_cast<IUnknown*>(this);
    }
    // The manager stands in only when nothing was found. An implementation that exists but lacks
    // the requested interface fails here, and so does the manager when it lacks it.
    ThrowIfFailed(found->QueryInterface(iid, out));
  });
}

HRESULT CQelDataTypeManager::GetCompareImpl(const char16_t* dataType, InterfaceId iid, void** out) {
  // The lambda's return type is spelled out so that each getter's own interface pointer converts
  // to the IUnknown pointer the shared path works with.
  return HandOutImplementation(dataType, iid, out, "Implementations No compare implementation found for data type  ",
                               [&](const std::u16string& base) -> IUnknown* { return FindCompareImpl(base); });
}

HRESULT CQelDataTypeManager::GetIndexingImpl(const char16_t* dataType, InterfaceId iid, void** out) {
  return HandOutImplementation(dataType, iid, out, "Implementations No indexing implementation found for data type ",
                               [&](const std::u16string& base) -> IUnknown* { return FindIndexingImpl(base); });
}

HRESULT CQelDataTypeManager::GetParseRenderImpl(const char16_t* dataType, const char16_t* language, InterfaceId iid,
                                                void** out) {
  return HandOutImplementation(
      dataType, iid, out, "Implementations No parse/render implementation found for data type.",
      [&](const std::u16string& base) -> IUnknown* { return FindParseRenderImpl(base, language); });
}

HRESULT CQelDataTypeManager::GetScanTextImpl(const char16_t* dataType, const char16_t* language, InterfaceId iid,
                                             void** out) {
  return HandOutImplementation(
      dataType, iid, out, "Implementations No ScanText implementation found for data type .",
      [&](const std::u16string& base) -> IUnknown* { return FindScanTextImpl(base, language); });
}

}  // namespace DataTypeManager
