// A new script wrapper ("Utility.QelMetadata", "Utility.QelBaggage") made by
// ProgID, with `parent` as its parent and `owner` as the object it forwards
// to, answered as `Script`. Failures throw their result code.
#pragma once

#include <memory>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/interfaces/component_links.h"

template <class Script, class Owned>
void MakeOwnedScriptObject(const char* progId, IUnknown& parent, Owned& owner, Script** out) {
  InitOutPointer(out);
  std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), progId));
  if (object == nullptr) ThrowResult(E_FAIL);
  auto* parentInit = dynamic_cast<IQelHasParentInit*>(object.get());
  if (parentInit == nullptr) ThrowResult(E_NOINTERFACE);
  ThrowIfFailed(parentInit->SetParent(&parent));
  if (auto* ownerInit = dynamic_cast<IQelHasOwnerInit*>(object.get())) {
    ThrowIfFailed(ownerInit->SetOwner(InterfaceIdOf<Owned>, &owner));
  }
  Script* script = nullptr;
  ThrowIfFailed(QueryInterfaceAs(object.get(), &script));
  object.release();
  *out = script;
}
