/*
 * Creates the look-up registered by name and hands it over as its ITopicLookup side.
 */
#include "resource/navigation/topic_lookup.h"

#include "core/com/class_registry.h"
#include "core/interfaces/unknown.h"

namespace KardoRes {

std::unique_ptr<ITopicLookup> MakeRegisteredTopicLookup() {
  std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), kTopicLookupProgId));
  auto* lookup = dynamic_cast<ITopicLookup*>(object.get());
  if (lookup == nullptr) return nullptr;
  // Let go only after the cast succeeded; otherwise object still deletes it.
  object.release();
  return std::unique_ptr<ITopicLookup>(lookup);
}

}  // namespace KardoRes
