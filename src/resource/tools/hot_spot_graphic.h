// The hot-spot graphic a resource hands out as its "HotSpotGraphic" feature,
// and its hot-spot list and hot spot. Pictures with hot spots are shown by
// the display window itself on this platform, so each operation answers a
// fixed result (resource/tools/tool_results.h).
#pragma once

#include "core/com/component.h"
#include "resource/tools/tool_results.h"

namespace KardoRes {

class CQelKardoHotSpotGraphic final
    : public Component<CQelKardoHotSpotGraphic, DIQelKardoHotSpotGraphic>,
      public FixedSlots<CLSID_KardoRes_QelKardoHotSpotGraphic, DIQelKardoHotSpotGraphic> {};

class CQelKardoHotSpotGraphicHotSpots final
    : public Component<CQelKardoHotSpotGraphicHotSpots, DIQelKardoHotSpotGraphicHotSpots>,
      public FixedSlots<CLSID_KardoRes_QelKardoHotSpotGraphicHotSpots, DIQelKardoHotSpotGraphicHotSpots> {};

class CQelKardoHotSpotGraphicHotSpot final
    : public Component<CQelKardoHotSpotGraphicHotSpot, DIQelKardoHotSpotGraphicHotSpot>,
      public FixedSlots<CLSID_KardoRes_QelKardoHotSpotGraphicHotSpot, DIQelKardoHotSpotGraphicHotSpot> {};

}  // namespace KardoRes
