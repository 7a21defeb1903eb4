// The definition object of one data type: its titles, root attributes,
// metadata element and attached-file paths, read from the definition file
// the manager names for it on every call (nothing is kept but the name). The
// manager makes one per request; the receiver deletes it.
//
// GetTitle, GetSortTitle, GetGuid, GetVersion, GetCreator, GetOwnerName and
// GetMetadataElement have no handler: a definition file that cannot be read
// reaches the caller as the file or XML layer's exception, which the
// caller's own frame turns into a result code.
#pragma once

#include <string>

#include "core/com/component.h"
#include "core/com/has_parent_impl.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/utility.h"
#include "core/xml/xml_dom.h"

namespace DataTypeManager {

class CDataTypeDefinitions;

class CQelDataType final
    : public Component<CQelDataType, DIQelDataType, IQelDataType, IQelHasMetadata, IQelHasBaggage>,
      public IQelHasParentImpl {
 public:
  // `definitions` outlives the object.
  void Init(const CDataTypeDefinitions* definitions, const std::u16string& name);

  // The path of the data type file that defines the name, whose entries are
  // the data type's attached files; empty when no definition names it.
  std::u16string DefinitionPath() const;
  // The object the manager set as parent (the manager itself), or null.
  IUnknown* ParentObject() const { return IQelHasParentImpl::Parent(); }

  // DIQelDataType
  HRESULT Parent(IUnknown** parent) override;
  HRESULT Name(char16_t** name) override;
  HRESULT Title(const char16_t* language, const char16_t* type, char16_t** title) override;
  HRESULT SortTitle(const char16_t* language, const char16_t* type, char16_t** title) override;
  HRESULT Metadata(DIQelMetadata** metadata) override;
  HRESULT Baggage(DIQelBaggage** baggage) override;

  // IQelDataType: S_FALSE with null when the definition has no metadata
  // element for the name.
  HRESULT GetTitle(const char16_t* language, const char16_t* type, char16_t** title) override;
  HRESULT GetSortTitle(const char16_t* language, const char16_t* type, char16_t** title) override;

  // IQelHasMetadata
  HRESULT GetGuid(char16_t** guid) override;
  HRESULT GetVersion(std::int32_t* time) override;
  HRESULT GetName(char16_t** name) override;
  HRESULT GetCreator(char16_t** creator) override;
  HRESULT GetOwnerName(char16_t** ownerName) override;
  // A new XmlDom::XmlElement that the caller deletes; S_FALSE and null when
  // there is none. `iid` is not used.
  HRESULT GetMetadataElement(InterfaceId iid, void** element) override;

  // IQelHasBaggage
  HRESULT GetBaggageType(const char16_t* item, std::int32_t* kind) override;
  HRESULT GetBaggagePath(const char16_t* item, const char16_t* relativePath, char16_t** path) override;

 private:
  class DefinitionFile;
  HRESULT ChooseTitle(const char16_t* language, const char16_t* type, bool sortTitle, char16_t** out);
  HRESULT RootAttribute(const char* name, bool emptyIsAbsent, char16_t** out);

  std::u16string name_;
  const CDataTypeDefinitions* definitions_ = nullptr;
};

}  // namespace DataTypeManager
