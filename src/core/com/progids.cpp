/*
 * Expands the ProgID table into a static array, so the returned span never dangles.
 */
#include "core/com/progids.h"

namespace {

constexpr const char* kKnownProgIds[] = {
#define VESTAMAR_PROGID(component, className) CLSID_##component##_##className,
#include "core/com/progid_table.h"
#undef VESTAMAR_PROGID
};

}  // namespace

std::span<const char* const> KnownProgIds() { return kKnownProgIds; }
