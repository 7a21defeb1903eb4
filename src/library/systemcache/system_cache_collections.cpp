/*
 * Answers paged questions about two fixed lists of record pointers: the caller names a first index
 * and a count, and slot i of its array is filled from the item at first + i. Texts and objects are
 * all built before the array receives them, so a failure part way hands out nothing half-made.
 * GetLocations ties the two classes together: it asks the catalogue for a resource's locations and
 * wraps them in a new location list. The pointers lead to live records, so flags are read as they
 * stand at the time of the call.
 */
#include "library/systemcache/system_cache_collections.h"

#include <algorithm>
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

// Throws instead of returning a code, so it has to run inside the callable given to
// WithoutMethodFrame or MethodFrame, before the first write through the pointer.
void CheckOut(const void* out) {
  if (out == nullptr) ThrowResult(E_POINTER);
}

// Makes new texts for out[0..count) (null where `text` gives none) into
// `made`; out is written only by the caller's handOut, once all are made.
template <class TextOf>
std::vector<char16_t*> MakeTexts(WideStrResultBuilder& made, std::uint32_t count, TextOf text) {
  std::vector<char16_t*> texts(count, nullptr);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (const std::u16string* value = text(i)) texts[i] = made.text(*value);
  }
  return texts;
}

// Fills out[0..count) with new texts; nothing is handed out, and nothing
// leaks, when a copy fails.
template <class TextOf>
void FillTexts(std::uint32_t count, char16_t** out, TextOf text) {
  WideStrResultBuilder made;
  const std::vector<char16_t*> texts = MakeTexts(made, count, text);
  // Copying plain pointers cannot throw, so once every text exists nothing can fail between here
  // and handOut.
  std::copy(texts.begin(), texts.end(), out);
  made.handOut();
}

}  // namespace

// --- resources ---------------------------------------------------------------

const ResourceEntry* CQelSystemCacheResources::ItemAt(std::uint32_t first, std::uint32_t offset) const {
  return At(m_items, first, offset);
}

// The list does not change after construction, so a resource flagged removed later still counts
// and keeps its index.
HRESULT CQelSystemCacheResources::GetCount(std::uint32_t* count) {
  return WithoutMethodFrame([&] {
    CheckOut(count);
    *count = static_cast<std::uint32_t>(m_items.size());
  });
}

// A range that runs past the end is no error. With three items, first 2 and count 3 give one
// driver text and two nulls.
HRESULT CQelSystemCacheResources::GetResourceDriverIds(std::uint32_t first, std::uint32_t count,
                                                       char16_t** drivers) {
  return WithoutMethodFrame([&] {
    CheckOut(drivers);
    FillTexts(count, drivers, [&](std::uint32_t i) -> const std::u16string* {
      const ResourceEntry* item = ItemAt(first, i);
      return item != nullptr ? &item->second.driver : nullptr;
    });
  });
}

HRESULT CQelSystemCacheResources::GetTitles(std::uint32_t first, std::uint32_t count, char16_t** titles,
                                            char16_t** sortTitles) {
  return WithoutMethodFrame([&] {
    CheckOut(titles);
    CheckOut(sortTitles);
    // ResourceTitle returns its texts by value, so they are kept here until copied. The vector is
    // complete before the lambdas below take pointers into it; growing it afterwards could leave
    // those pointers dangling.
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    // The first missing item ends the walk, so pairs.size() marks where the null slots begin. A
    // default-made list has no items, so its null m_data is not touched. A resource without a
    // title still adds an empty pair, which keeps later slots aligned.
    for (std::uint32_t i = 0; i < count && ItemAt(first, i) != nullptr; ++i) {
      pairs.push_back(m_data->ResourceTitle(*ItemAt(first, i)));
    }
    // Both lists are made before either is handed out.
    WideStrResultBuilder made;
    const std::vector<char16_t*> titleTexts =
        MakeTexts(made, count, [&](std::uint32_t i) { return i < pairs.size() ? &pairs[i].first : nullptr; });
    const std::vector<char16_t*> sortTexts =
        MakeTexts(made, count, [&](std::uint32_t i) { return i < pairs.size() ? &pairs[i].second : nullptr; });
    std::copy(titleTexts.begin(), titleTexts.end(), titles);
    std::copy(sortTexts.begin(), sortTexts.end(), sortTitles);
    made.handOut();
  });
}

// Each new list is a snapshot of the locations not removed at the time of the call, in the
// catalogue's order. A resource with none still gets a list, an empty one; null means there is no
// resource at that index.
HRESULT CQelSystemCacheResources::GetLocations(std::uint32_t first, std::uint32_t count, IUnknown** locations) {
  return WithoutMethodFrame([&] {
    CheckOut(locations);
    // The finished lists are owned here until all are made, so a failed allocation destroys them
    // and leaves the caller's array unchanged.
    std::vector<std::unique_ptr<CQelSystemCacheLocations>> made;
    for (std::uint32_t i = 0; i < count && ItemAt(first, i) != nullptr; ++i) {
      std::vector<const LocationRecord*> kept;
      for (const LocationRecord* location : m_data->LocationsOf(*ItemAt(first, i))) {
        // Disabled locations stay in the list; GetLocationStates tests for them later.
        if (location->NotRemoved()) kept.push_back(location);
      }
      made.push_back(std::make_unique<CQelSystemCacheLocations>(std::move(kept)));
    }
    // Nothing in this loop allocates, so ownership moves to the caller slot by slot with no
    // failure in between.
    for (std::uint32_t i = 0; i < count; ++i) locations[i] = i < made.size() ? made[i].release() : nullptr;
  });
}

// Gives the map key, which is the resource's own ID and not one of its alternate IDs.
HRESULT CQelSystemCacheResources::GetResourceIds(std::uint32_t first, std::uint32_t count, char16_t** ids) {
  return WithoutMethodFrame([&] {
    CheckOut(ids);
    FillTexts(count, ids, [&](std::uint32_t i) -> const std::u16string* {
      const ResourceEntry* item = ItemAt(first, i);
      return item != nullptr ? &item->first : nullptr;
    });
  });
}

// Ignores the range and writes a single value, not one per slot.
HRESULT CQelSystemCacheResources::GetReserved(std::uint32_t, std::uint32_t, std::uint32_t* out) {
  return WithoutMethodFrame([&] {
    CheckOut(out);
    *out = 0;
  });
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
    // Clearing first means that a later failure, or a slot past the end, leaves null pointers
    // instead of the caller's old values.
    for (std::uint32_t i = 0; i < count; ++i) texts[i] = SystemCacheLocationTexts{nullptr, nullptr, nullptr};
    // Nothing half-made is handed out.
    WideStrResultBuilder made;
    std::vector<SystemCacheLocationTexts> result;
    for (std::uint32_t i = 0; i < count; ++i) {
      const LocationRecord* location = ItemAt(first, i);
      if (location == nullptr) break;
      result.push_back(
          {made.text(location->resource->first), made.text(location->volume->first), made.text(location->path)});
    }
    std::copy(result.begin(), result.end(), texts);
    made.handOut();
  });
}

// Slots past the end keep the values the caller put there, unlike the texts above, so the caller
// needs the count to tell which were written.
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

// Adds bits to the caller's words instead of assigning them, so the words need a known start
// value. From 0, a volume of type 2 gives 2 in both words; from 1 it gives 3.
HRESULT CQelSystemCacheLocations::GetLocationStates(std::uint32_t first, std::uint32_t count,
                                                    SystemCacheLocationState* states) {
  return MethodFrame([&] {
    CheckOut(states);
    for (std::uint32_t i = 0; i < count; ++i) {
      const LocationRecord* location = ItemAt(first, i);
      if (location == nullptr) break;
      // Skips the slot but goes on, so later locations keep their index. A volume disabled after
      // the list was made is noticed here, since the flags are read through the record.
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
