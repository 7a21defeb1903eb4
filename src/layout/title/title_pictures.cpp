/*
 * Keeps the title's pictures by name and counts their uses: FindGraphic adds a use and
 * ReleaseGraphic takes one back, matching by address.
 */
#include "layout/graphics/hgraph.h"
#include "layout/title/title.h"

CHGraph* CTitle::FindGraphic(std::string_view name) {
  CBufferedGraphic* entry = pictures_.Find(name);
  if (entry == nullptr || entry->GetPicture() == nullptr) return nullptr;
  entry->AddUse();
  return entry->GetPicture().get();
}

CHGraph* CTitle::AddGraphic(std::string_view name, std::unique_ptr<CHGraph> picture) {
  if (picture == nullptr) return nullptr;
  std::shared_ptr<CHGraph> shared = std::move(picture);
  // Taken before the move below, which leaves `shared` null.
  CHGraph* added = shared.get();
  pictures_.Add(std::make_unique<CBufferedGraphic>(std::string(name), std::move(shared)));
  return added;
}

void CTitle::ReleaseGraphic(CHGraph* picture) {
  if (picture == nullptr) return;
  for (const auto& entry : pictures_.GetEntries()) {
    if (entry->GetPicture().get() != picture) continue;
    // The count stops at zero, and the entry stays in the list.
    if (entry->GetUseCount() > 0) entry->ReleaseUse();
    return;
  }
}
