// ProgIDs of the engine's components: a component name, a point and a class
// name. Each constant is named CLSID_<component>_<class>. ProgIDs are
// compared by text; a component registers its creator under its constant
// with ClassRegistration (class_registry.h). The names come from
// progid_table.h.
#pragma once

#include <span>

#define VESTAMAR_PROGID(component, className) \
  inline constexpr char CLSID_##component##_##className[] = #component "." #className;
#include "core/com/progid_table.h"
#undef VESTAMAR_PROGID

// Every ProgID of the table, so that tests can check which are registered.
std::span<const char* const> KnownProgIds();
