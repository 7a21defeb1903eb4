// "DataTypeManager.QelDataTypeManager": the data type manager. It knows the
// library's data types from their definitions (CDataTypeDefinitions),
// creates on first use the implementations a definition names, and answers
// parse, render, compare, scan-text and index requests by data-type name,
// with a built-in answer wherever no implementation serves a request or one
// declines with E_NOTIMPL:
//   - Parse: an input that already is a reference of the type, score 100;
//   - Render: the reference's own text;
//   - Compare: the order of the two texts (kCompareOrdered*).
//
// An implementation is created once per registry record and looked for once
// per refresh (a missing one stays missing until the next). The manager
// keeps every implementation it made until it is destroyed, refreshes
// included, so interface pointers handed out stay valid as long as it lives.
//
// No lock: one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/com/component.h"
#include "core/com/has_parent_impl.h"
#include "core/datatypes/compare_ex_impl.h"
#include "core/interfaces/datatype_results.h"
#include "core/interfaces/datatypes.h"
#include "datatypes/manager/data_type_definitions.h"

namespace DataTypeManager {

class CQelDataTypeManager final
    : public Component<CQelDataTypeManager, DIQelDataTypeManager, DIQelDataTypeManager2, DIQelDataTypeManager3,
                       DIQelDataTypeManager4, IQelDataTypeManager, IQelDataTypeManager2, IQelDataTypeManager3,
                       IQelDataTypeCompare, IQelDataTypeCompareEx, IQelDataTypeParseRender, IQelDataTypeScanText,
                       IQelDataTypeImplementations, IQelDataTypeIndexing, IQelFileManagerConsumer, IQelHasParent,
                       IQelHasParentInit>,
      public IQelHasParentImpl,
      public DataTypeStockImpl::IQelDataTypeCompareExImpl<CQelDataTypeManager> {
 public:
  // Asked for by a dynamic cast: the manager has neither, so callers get
  // null with S_OK and test the pointer.
  using AnsweredByCast = InterfaceList<IQelDataTypeImplInit, IQelCycleChild>;

  CQelDataTypeManager();
  ~CQelDataTypeManager() override;

  // IQelFileManagerConsumer. The first call loads the definitions (from the
  // cache when it is current); a failure while loading is thrown to the
  // caller, as this operation has no handler.
  HRESULT SetFileManager(IUnknown* fileManager) override;

  // Requests (IQelDataTypeParseRender, IQelDataTypeCompare,
  // IQelDataTypeCompareEx, IQelDataTypeScanText, IQelDataTypeIndexing).
  HRESULT Parse(const char16_t* dataType, const char16_t* input, const char16_t* language, char16_t** reference,
                int32_t* score) override;
  HRESULT Render(const char16_t* reference, const char16_t* language, const char16_t* style,
                 char16_t** text) override;
  HRESULT MultiParse(const char16_t* dataType, const char16_t* input, const char16_t* language, uint32_t* count,
                     char16_t*** references, int32_t* score) override;
  HRESULT MultiRender(uint32_t count, const char16_t* const* references, const char16_t* language,
                      const char16_t* style, char16_t** text) override;
  HRESULT Compare(const char16_t* left, const char16_t* right, uint32_t mask, uint32_t* relations) override;
  HRESULT CompareEx(const char16_t* left, const char16_t* right, const char16_t* op) override;
  HRESULT ScanText(const char16_t* dataType, const char16_t* text, const char16_t* language, uint32_t* count,
                   DataTypeScanTextHit** hits) override;
  HRESULT MakeIndexReferences(const char16_t* reference, char16_t** first, char16_t** second) override;

  // IQelDataTypeImplementations
  HRESULT GetCompareImpl(const char16_t* dataType, InterfaceId iid, void** out) override;
  HRESULT GetIndexingImpl(const char16_t* dataType, InterfaceId iid, void** out) override;
  HRESULT GetParseRenderImpl(const char16_t* dataType, const char16_t* language, InterfaceId iid,
                             void** out) override;
  HRESULT GetScanTextImpl(const char16_t* dataType, const char16_t* language, InterfaceId iid,
                          void** out) override;

  // Catalogue (IQelDataTypeManager..3).
  HRESULT GetDataType(const char16_t* name, InterfaceId iid, void** out) override;
  HRESULT GetDataTypeNames(InterfaceId iid, void** names, uint32_t* count) override;
  HRESULT GetDataTypeCount(uint32_t* count) override;
  HRESULT GetDataTypeByIndex(uint32_t index, InterfaceId iid, void** out) override;
  HRESULT GetLastUpdate(int32_t* stamp) override;
  HRESULT GetDataTypeFromAlias(const char16_t* alias, const char16_t* language, InterfaceId iid,
                               void** out) override;
  HRESULT GetAlias(const char16_t* dataType, const char16_t* language, char16_t** alias) override;
  HRESULT Refresh() override;

  // Script-facing twins (DIQelDataTypeManager..4).
  HRESULT Parent(IUnknown** parent) override;
  HRESULT DataTypes(DIQelDataTypes** collection) override;
  HRESULT Constants(const DataTypeConstantTable** table) override;
  HRESULT Parse(const char16_t* dataType, const char16_t* input, const char16_t* language,
                DIQelDataTypeParseResult** result) override;
  HRESULT MultiParse(const char16_t* dataType, const char16_t* input, const char16_t* language,
                     DIQelDataTypeMultiParseResult** result) override;
  HRESULT MultiRender(IUnknown* references, const char16_t* language, const char16_t* style,
                      char16_t** text) override;
  HRESULT GetDataTypeFromAlias(const char16_t* alias, const char16_t* language, DIQelDataType** dataType) override;
  HRESULT ScanText(const char16_t* dataType, const char16_t* text, const char16_t* language,
                   DIQelDataTypeScanTextResults** results) override;
  HRESULT CompareEx(const char16_t* left, const char16_t* right, const char16_t* op, bool* holds) override;

  // Rereads the definitions when the catalogue changed since they were read.
  void ReloadIfStale() { definitions_.ReloadIfStale(); }
  const CDataTypeDefinitions& definitions() const { return definitions_; }

 private:
  // Lookups: the implementation serving a name (and language), created on
  // first use; null when there is none.
  IQelDataTypeCompare* FindCompareImpl(const std::u16string& name);
  IQelDataTypeIndexing* FindIndexingImpl(const std::u16string& name);
  IQelDataTypeParseRender* FindParseRenderImpl(const std::u16string& name, const char16_t* language);
  IQelDataTypeScanText* FindScanTextImpl(const std::u16string& name, const char16_t* language);
  template <class Interface>
  Interface* FindLanguageImpl(std::vector<LanguageImplementation<Interface>>& list, const std::u16string& name,
                              const char16_t* language, const char* kind);
  // A new implementation of the kind ("compare-impl", "parse-render-impl",
  // "scantext-impl") named by the definition of `name`, initialised; null
  // when there is none.
  template <class Interface>
  Interface* CreateImplementation(const std::u16string& name, const char* kind);
  ImplementationRecord& RecordFor(const std::u16string& name);
  // Hands out `iid` of the implementation `lookup` finds for the base name,
  // or of the manager (logging `missing`) when there is none.
  template <class Lookup>
  HRESULT HandOutImplementation(const char16_t* dataType, InterfaceId iid, void** out, const char* missing,
                                Lookup&& lookup);

  // A new definition object for a key of the definition table, as `iid`;
  // nothing when the key is unknown.
  void HandOutDataType(const std::u16string& key, InterfaceId iid, void** out);

  CDataTypeDefinitions definitions_;
  std::unique_ptr<DataTypeConstantTable> constants_;
  // Every implementation made, also those a refresh has forgotten.
  std::vector<std::unique_ptr<IUnknown>> madeImplementations_;
  // Requests may come from any thread (the front end renders references on
  // workers): finding or making an implementation is one step at a time.
  // Recursive, since an implementation's set-up may ask the manager again.
  std::recursive_mutex implementationsMutex_;
};

}  // namespace DataTypeManager
