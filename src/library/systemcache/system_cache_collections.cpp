#include "library/systemcache/system_cache_collections.h"

#include <memory>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"

namespace SystemCache {
namespace {

// The element at first + offset of a list, null past its end (the sum is
// taken in 64 bits, so a large first index cannot wrap).
template <class T>
const T* At(const std::vector<const T*>& items, std::uint32_t first, std::uint32_t offset) {
  const std::uint64_t index = std::uint64_t{first} + offset;
  return index < items.size() ? items[index] : nullptr;
}

void CheckOut(const void* out) {
  if (out == nullptr) ThrowResult(E_POINTER);
}

char16_t* NewText(const std::u16string& text) { return WideStrDupOrThrow(text.c_str()); }

// Fills out[0..count) with new texts (null where `text` gives none); nothing
// is handed out, and nothing leaks, when a copy fails.
template <class TextOf>
void FillTexts(std::uint32_t count, char16_t** out, TextOf text) {
  std::vector<WideStrArrayHolder> made(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (const std::u16string* value = text(i)) made[i].reset(NewText(*value));
  }
  for (std::uint32_t i = 0; i < count; ++i) out[i] = made[i].release();
}

}  // namespace

// --- resources ---------------------------------------------------------------

const ResourceEntry* CQelSystemCacheResources::ItemAt(std::uint32_t first, std::uint32_t offset) const {
  return At(m_items, first, offset);
}

HRESULT CQelSystemCacheResources::GetCount(std::uint32_t* count) {
  CheckOut(count);
  *count = static_cast<std::uint32_t>(m_items.size());
  return S_OK;
}

HRESULT CQelSystemCacheResources::GetResourceDriverIds(std::uint32_t first, std::uint32_t count,
                                                       char16_t** drivers) {
  CheckOut(drivers);
  FillTexts(count, drivers, [&](std::uint32_t i) -> const std::u16string* {
    const ResourceEntry* item = ItemAt(first, i);
    return item != nullptr ? &item->second.driver : nullptr;
  });
  return S_OK;
}

HRESULT CQelSystemCacheResources::GetTitles(std::uint32_t first, std::uint32_t count, char16_t** titles,
                                            char16_t** sortTitles) {
  CheckOut(titles);
  CheckOut(sortTitles);
  std::vector<std::pair<std::u16string, std::u16string>> pairs;
  for (std::uint32_t i = 0; i < count && ItemAt(first, i) != nullptr; ++i) {
    pairs.push_back(m_data->ResourceTitle(*ItemAt(first, i)));
  }
  FillTexts(count, titles, [&](std::uint32_t i) { return i < pairs.size() ? &pairs[i].first : nullptr; });
  try {
    FillTexts(count, sortTitles, [&](std::uint32_t i) { return i < pairs.size() ? &pairs[i].second : nullptr; });
  } catch (...) {
    for (std::uint32_t i = 0; i < count; ++i) {
      delete[] titles[i];
      titles[i] = nullptr;
    }
    throw;
  }
  return S_OK;
}

HRESULT CQelSystemCacheResources::GetLocations(std::uint32_t first, std::uint32_t count, IUnknown** locations) {
  CheckOut(locations);
  std::vector<std::unique_ptr<CQelSystemCacheLocations>> made;
  for (std::uint32_t i = 0; i < count && ItemAt(first, i) != nullptr; ++i) {
    std::vector<const LocationRecord*> kept;
    for (const LocationRecord* location : m_data->LocationsOf(*ItemAt(first, i))) {
      if (location->NotRemoved()) kept.push_back(location);
    }
    made.push_back(std::make_unique<CQelSystemCacheLocations>(std::move(kept)));
  }
  for (std::uint32_t i = 0; i < count; ++i) locations[i] = i < made.size() ? made[i].release() : nullptr;
  return S_OK;
}

HRESULT CQelSystemCacheResources::GetResourceIds(std::uint32_t first, std::uint32_t count, char16_t** ids) {
  CheckOut(ids);
  FillTexts(count, ids, [&](std::uint32_t i) -> const std::u16string* {
    const ResourceEntry* item = ItemAt(first, i);
    return item != nullptr ? &item->first : nullptr;
  });
  return S_OK;
}

HRESULT CQelSystemCacheResources::GetReserved(std::uint32_t, std::uint32_t, std::uint32_t* out) {
  CheckOut(out);
  *out = 0;
  return S_OK;
}

// --- locations ---------------------------------------------------------------

const LocationRecord* CQelSystemCacheLocations::ItemAt(std::uint32_t first, std::uint32_t offset) const {
  return At(m_items, first, offset);
}

HRESULT CQelSystemCacheLocations::GetCount(std::uint32_t* count) {
  return MethodFrame([&] {
    InitOutValue(count);
    *count = static_cast<std::uint32_t>(m_items.size());
  });
}

HRESULT CQelSystemCacheLocations::GetLocationTexts(std::uint32_t first, std::uint32_t count,
                                                   SystemCacheLocationTexts* texts) {
  return MethodFrame([&] {
    CheckOut(texts);
    for (std::uint32_t i = 0; i < count; ++i) texts[i] = SystemCacheLocationTexts{nullptr, nullptr, nullptr};
    try {
      for (std::uint32_t i = 0; i < count; ++i) {
        const LocationRecord* location = ItemAt(first, i);
        if (location == nullptr) break;
        texts[i].resourceId = NewText(location->resource->first);
        texts[i].volumeId = NewText(location->volume->first);
        texts[i].path = NewText(location->path);
      }
    } catch (...) {
      // Nothing half-made is handed out.
      for (std::uint32_t i = 0; i < count; ++i) {
        delete[] texts[i].resourceId;
        delete[] texts[i].volumeId;
        delete[] texts[i].path;
        texts[i] = SystemCacheLocationTexts{nullptr, nullptr, nullptr};
      }
      throw;
    }
  });
}

HRESULT CQelSystemCacheLocations::GetLocationValues(std::uint32_t first, std::uint32_t count,
                                                    std::int32_t* versions) {
  return MethodFrame([&] {
    CheckOut(versions);
    for (std::uint32_t i = 0; i < count; ++i) {
      const LocationRecord* location = ItemAt(first, i);
      if (location == nullptr) break;
      versions[i] = location->version;
    }
  });
}

HRESULT CQelSystemCacheLocations::GetLocationStates(std::uint32_t first, std::uint32_t count,
                                                    SystemCacheLocationState* states) {
  return MethodFrame([&] {
    CheckOut(states);
    for (std::uint32_t i = 0; i < count; ++i) {
      const LocationRecord* location = ItemAt(first, i);
      if (location == nullptr) break;
      if (!location->Usable()) continue;
      const auto type = static_cast<std::uint32_t>(location->volume->second.type);
      states[i].words[0] |= type;
      states[i].words[1] |= type;
    }
  });
}

const ClassRegistration<CQelSystemCacheResources> kRegisterResources(CLSID_SystemCache_QelSystemCacheResources);
const ClassRegistration<CQelSystemCacheLocations> kRegisterLocations(CLSID_SystemCache_QelSystemCacheLocations);

}  // namespace SystemCache
