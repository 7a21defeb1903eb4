// The list objects of the script-facing twins: string lists read through
// IQelStrings and made as "Utility.QelStrings", integer lists read through
// IQelIntegers. A list that fails when read is thrown as a failure.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/interfaces/unknown.h"
#include "core/unicode/ustring.h"

namespace LibraryTools {

// The texts of an IQelStrings (count, then all texts); a null text reads as
// empty. A null object or one without IQelStrings throws.
std::vector<unicode::ustring> ReadStringList(IUnknown* list);

// The values of an IQelIntegers (count, then all values). The engine's
// integer list answers -1 to every operation on this platform, so reading
// one throws; so does a null object.
std::vector<std::int32_t> ReadIntegerList(IUnknown* list);

// A new "Utility.QelStrings" holding copies of the texts (null ones empty).
std::unique_ptr<IUnknown> NewStringList(const std::vector<const char16_t*>& texts);

}  // namespace LibraryTools
