/*
 * Registers the hot-spot graphic, its list and its single hot spot with the class registry, so
 * that each can be made by ProgID.
 */
#include "resource/tools/hot_spot_graphic.h"

#include "core/com/class_registry.h"

namespace KardoRes {
namespace {

const ClassRegistration<CQelKardoHotSpotGraphic> kRegisterHotSpotGraphic(CLSID_KardoRes_QelKardoHotSpotGraphic);
const ClassRegistration<CQelKardoHotSpotGraphicHotSpots> kRegisterHotSpots(
    CLSID_KardoRes_QelKardoHotSpotGraphicHotSpots);
const ClassRegistration<CQelKardoHotSpotGraphicHotSpot> kRegisterHotSpot(CLSID_KardoRes_QelKardoHotSpotGraphicHotSpot);

}  // namespace
}  // namespace KardoRes
