// The reference shown beside a search result: which of a resource's data
// types is asked, and in what order. Internal to the resource area.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/unicode/ustring.h"
#include "resource/navigation/reference_navigator.h"

namespace KardoRes {

// Flag of GetReferenceForPosition: a page reference is preferred.
inline constexpr std::uint32_t kPreferPageReference = 0x0002;

// The references of one data type (the name as the list holds it) at the
// place.
using ReferencesOfDataType = std::function<std::vector<unicode::ustring>(const unicode::ustring& name)>;

// With kPreferPageReference the first page type of the list ("page", "vnp",
// "volpg", "vp", also in the resource's older names) that has a reference,
// then every name in order but the topic and text names; the first
// reference found. False when none is.
bool ChooseReferenceForPosition(const std::vector<DataTypeEntry>& names, std::uint32_t flags,
                                const ReferencesOfDataType& lookup, unicode::ustring& reference);

}  // namespace KardoRes
