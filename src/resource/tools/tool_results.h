// The fixed answers of the resource tools. Every operation of the tool
// family but the font-map converter's and the compiler's Stop answers at
// once without reading its argument: the few that answer 0 or 1 are listed
// in kToolFixedResults, every other one answers -1 as a slot that is not
// provided (core/com/not_provided.h).
#pragma once

#include <string_view>

#include "core/com/not_provided.h"
#include "core/com/progids.h"
#include "core/interfaces/resource_tools.h"

namespace KardoRes {

struct ToolFixedResult {
  std::string_view progId;
  std::string_view iid;
  int operation;  // 1 is the first operation after QueryInterface
  HRESULT result;
};

inline constexpr ToolFixedResult kToolFixedResults[] = {
    {CLSID_KardoRes_QelKardoHotSpotGraphic, IID_DIQelKardoHotSpotGraphic, 4, S_OK},
    {CLSID_KardoRes_QelKardoHotSpotGraphicHotSpot, IID_DIQelKardoHotSpotGraphicHotSpot, 1, S_FALSE},
    {CLSID_KardoRes_QelKardoResourceCompiler, IID_DIQelKardoResourceCompiler, 1, S_OK},
    {CLSID_KardoRes_QelKardoResourceCompiler, IID_DIQelKardoResourceCompiler, 2, S_OK},
    {CLSID_KardoRes_QelKardoResourceCompiler, IID_DIQelKardoResourceCompiler, 3, S_FALSE},
    {CLSID_KardoRes_QelKardoResourceCompiler, IID_DIQelKardoResourceCompiler, 5, S_OK},
    {CLSID_KardoRes_QelKardoResourceCompiler, IID_DIQelKardoResourceCompiler, 6, S_OK},
    {CLSID_KardoRes_QelKardoResourceCompiler, IID_DIQelKardoResourceCompiler, 7, S_FALSE},
    {CLSID_KardoRes_QelKardoResourceCompiler, IID_IQelKardoResourceCreationEvents, 1, S_OK},
    {CLSID_KardoRes_QelKardoResourceCreationEventsBridge, IID_DIQelKardoResourceCreationEventsBridge, 1, S_FALSE},
};

// The listed answer of an operation, E_NOTPROVIDED when none is listed.
// Looked up while compiling, so by the names' text (which is unique).
constexpr HRESULT FixedToolResult(std::string_view progId, std::string_view iid, int operation) {
  for (const ToolFixedResult& row : kToolFixedResults) {
    if (row.progId == progId && row.iid == iid && row.operation == operation) return row.result;
  }
  return E_NOTPROVIDED;
}

// The slots of Interface for the class of ProgId: a listed operation answers
// its result, every other passes to NotProvidedSlots.
template <const char* ProgId, class Interface, int Slot = Interface::kLastSlot>
class FixedSlots : public FixedSlots<ProgId, Interface, Slot - 1> {
  using NotProvided = NotProvidedSlots<ProgId, Interface>;
  static constexpr HRESULT kResult =
      FixedToolResult(ProgId, InterfaceIdOf<Interface>, Slot - kFirstInterfaceSlot + 1);

 public:
  using FixedSlots<ProgId, Interface, Slot - 1>::Call;
  HRESULT Call(SlotTag<Slot> slot, void* argument) override {
    if constexpr (kResult != E_NOTPROVIDED)
      return kResult;
    else
      return NotProvided::Call(slot, argument);
  }
};

template <const char* ProgId, class Interface>
class FixedSlots<ProgId, Interface, kFirstInterfaceSlot - 1> : public NotProvidedSlots<ProgId, Interface> {
 public:
  using NotProvidedSlots<ProgId, Interface>::Call;
};

}  // namespace KardoRes
