/*
 * Passes new components to callers and links them to parents, throwing when an interface is
 * missing.
 */
#include "tools/common/component_hand_out.h"

#include "core/com/check.h"

namespace LibraryTools {

void* HandOut(std::unique_ptr<IUnknown> object, InterfaceId iid) {
  void* answer = nullptr;
  ThrowIfFailed(object->QueryInterface(iid, &answer));
  if (answer == nullptr) ThrowResult(E_NOINTERFACE);
  // Released only after both checks, so a throw still deletes the object.
  object.release();
  return answer;
}

void SetParentOf(IUnknown& object, IUnknown* parent) {
  auto* init = InterfaceCast<IQelHasParentInit>(&object);
  if (init == nullptr) ThrowResult(E_NOINTERFACE);
  ThrowIfFailed(init->SetParent(parent));
}

}  // namespace LibraryTools
