/*
 * Serves locations from the librarian's map through a chain of new objects: a request for one ID
 * gives a resources object, and that gives a locations object with its own copy of the ID's list.
 * Both are handed to the caller and no pointer to them is kept. Reads past the end of a list write
 * nothing for the missing entries and still succeed.
 */
#include "driver_fakes.h"

#include "core/com/wide_str.h"

namespace vestamar::test {

HRESULT DriverFakeLocations::GetCount(std::uint32_t* count) {
  *count = static_cast<std::uint32_t>(locations_.size());
  return S_OK;
}

HRESULT DriverFakeLocations::GetLocationTexts(std::uint32_t first, std::uint32_t count,
                                              SystemCacheLocationTexts* texts) {
  if (failTexts_) return E_FAIL;
  for (std::uint32_t i = 0; i < count && first + i < locations_.size(); ++i) {
    const DriverFakeLocation& location = locations_[first + i];
    texts[i].resourceId = WideStrDup(u"ID");
    texts[i].volumeId = WideStrDup(u"VOLUME");
    // Null stands for an unset path; an empty path comes out as an empty string, a different case
    // for the reader.
    texts[i].path = location.path ? WideStrDup(location.path->c_str()) : nullptr;
  }
  return S_OK;
}

HRESULT DriverFakeLocations::GetLocationValues(std::uint32_t first, std::uint32_t count, std::int32_t* values) {
  for (std::uint32_t i = 0; i < count && first + i < locations_.size(); ++i) values[i] = locations_[first + i].value;
  return S_OK;
}

HRESULT DriverFakeLocations::GetLocationStates(std::uint32_t first, std::uint32_t count,
                                               SystemCacheLocationState* states) {
  for (std::uint32_t i = 0; i < count && first + i < locations_.size(); ++i) {
    // The bits are added to what the caller's words hold, so the caller has to zero them first to
    // get the stored values.
    states[i].words[0] |= locations_[first + i].first;
    states[i].words[1] |= locations_[first + i].second;
  }
  return S_OK;
}

HRESULT DriverFakeResources::GetCount(std::uint32_t* count) {
  *count = librarian_.locations.count(id_) != 0 ? 1 : 0;
  return S_OK;
}

HRESULT DriverFakeResources::GetLocations(std::uint32_t first, std::uint32_t, IUnknown** locations) {
  *locations = nullptr;
  const auto found = librarian_.locations.find(id_);
  // An ID has at most one resource, so only index 0 can succeed.
  if (first != 0 || found == librarian_.locations.end()) return E_FAIL;
  *locations = static_cast<IQelLibrarianLocations*>(
      new DriverFakeLocations(found->second, librarian_.failTexts, &librarian_.locationsAlive));
  return S_OK;
}

HRESULT DriverFakeLibrarian::GetResources(std::uint32_t count, const char16_t* const* ids, InterfaceId iid,
                                          void** out) {
  ++resourceRequests;
  *out = nullptr;
  // One ID per request is all the fake takes, because it reads ids[0] alone.
  if (count != 1 || iid != IID_IQelLibrarianResources) return E_INVALIDARG;
  *out = static_cast<IQelLibrarianResources*>(new DriverFakeResources(*this, ids[0]));
  return S_OK;
}

}  // namespace vestamar::test
