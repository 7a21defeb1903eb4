// Usable data types: the name under which per-data-type settings are kept.
// A name is cut at its first '.'; a "type+qualifier" name becomes its type
// when the type's definition unifies its subtypes (a "display-options"
// element with unify-subtypes="yes" in its metadata), so "bible+bhs" and
// "bible+kjv.64" share the settings of "bible".
//
// CUsableDataTypesImpl is the mix-in (the data type options derive from it);
// CUsableDataTypes is the component "DataTypeManager.UsableDataTypesImpl".
// Both pass the linked manager on to whoever asks.
#pragma once

#include <map>
#include <mutex>

#include "core/com/component.h"
#include "core/interfaces/datatypes.h"
#include "core/unicode/ustring.h"

namespace DataTypeManager {

class CUsableDataTypesImpl : public virtual IQelDataTypeManagerProvider, public virtual IQelDataTypeManagerConsumer {
 public:
  // S_FALSE without a manager (the out pointer left as it was) or when the
  // manager lacks `iid`.
  HRESULT QueryDataTypeManager(InterfaceId iid, void** out) override;
  // S_OK when `manager` offers IQelDataTypeManager, which is kept (not
  // owned); otherwise no manager is kept and S_FALSE.
  HRESULT SetDataTypeManager(IUnknown* manager) override;

  // The usable name; empty for an empty name, and when the definition that
  // decides it cannot be read. Whether a type unifies is decided once, at
  // the first name of that type that needs it: a type first met while no
  // manager is linked never unifies. Any thread may ask.
  unicode::ustring GetUsableDataType(const unicode::ustring& name);

 protected:
  CUsableDataTypesImpl() = default;
  ~CUsableDataTypesImpl() override = default;

 private:
  bool Unifies(const unicode::ustring& base);

  IQelDataTypeManager* manager_ = nullptr;
  // Guards unifies_: WordLink asks from its worker while the main thread
  // asks too.
  std::mutex unifiesMutex_;
  std::map<unicode::ustring, bool> unifies_;
};

class CUsableDataTypes final
    : public Component<CUsableDataTypes, IQelDataTypeManagerProvider, IQelDataTypeManagerConsumer>,
      public CUsableDataTypesImpl {};

}  // namespace DataTypeManager
