// The parent and application links of the options objects, as scripts get
// them.
#pragma once

#include "core/interfaces/unknown.h"

namespace DataTypeOptions::detail {

// E_POINTER for a null out; otherwise the link (null when unset) and S_OK.
inline HRESULT HandOutLink(IUnknown* link, IUnknown** out) {
  if (out == nullptr) return E_POINTER;
  *out = link;
  return S_OK;
}

}  // namespace DataTypeOptions::detail
