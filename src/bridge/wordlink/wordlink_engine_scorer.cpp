#include "bridge/wordlink/wordlink_engine_scorer.h"

#include <cstdint>

#include "bridge/resource_engine.h"
#include "bridge/wordlink/wordlink_detail.h"
#include "core/com/wide_str.h"
#include "core/unicode/utf8.h"
#include "resource/kardo/kardo_resource.h"

namespace bridge {

using wordlink_detail::Log;

namespace {

// Every place there is.
constexpr std::uint32_t kAllPositions = 0xFFFFFFFFu;

}  // namespace

EngineWordLinkScorer::EngineWordLinkScorer()
    : EngineWordLinkScorer([](const std::string& resourceID) { return ResourceEngine(resourceID).held(); }) {}

EngineWordLinkScorer::EngineWordLinkScorer(Opener opener) : opener_(std::move(opener)) {}

EngineWordLinkScorer::~EngineWordLinkScorer() = default;

void EngineWordLinkScorer::release() {
  std::list<std::pair<std::string, std::shared_ptr<KardoRes::CKardoResource>>> going;
  {
    const std::lock_guard lock(mutex_);
    going.swap(kept_);
  }
}

KardoRes::CKardoResource* EngineWordLinkScorer::kept(const std::string& resourceID) {
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if (it->first != resourceID) continue;
    kept_.splice(kept_.begin(), kept_, it);
    return kept_.front().second.get();
  }
  std::shared_ptr<KardoRes::CKardoResource> opened = opener_(resourceID);
  if (!opened) return nullptr;
  kept_.emplace_front(resourceID, std::move(opened));
  if (kept_.size() > kKeptResources) kept_.pop_back();
  return kept_.front().second.get();
}

WordLinkResourceScore EngineWordLinkScorer::scoreReference(const std::string& resourceID, const std::string& reference,
                                                           std::int32_t minimum) {
  WordLinkResourceScore answer;
  const std::lock_guard lock(mutex_);
  KardoRes::CKardoResource* resource = kept(resourceID);
  if (resource == nullptr) {
    Log(kLogWarning, "VWordLinker unable to open resource %s", resourceID.c_str());
    return answer;
  }
  const unicode::ustring wide = UTF8ToUString(reference.data(), reference.size());
  // Both calls run in the resource's method frame, which turns what they
  // throw into a failure code.
  std::int32_t score = 0;
  if (resource->ScoreReference(wide.c_str(), minimum, 0, &score) < 0) {
    Log(kLogWarning, "VWordLinker unable to call ScoreReference on resource %s", resourceID.c_str());
    return answer;
  }
  answer.score = score;
  if (score == -minimum) return answer;

  WideStrListHolder positions;
  if (resource->ConvertReferenceToPositions(wide.c_str(), kAllPositions, 0, positions.countSlot(),
                                            positions.textsSlot()) < 0) {
    Log(kLogWarning, "VWordLinker unable to call ConvertReferenceToPositions for reference %s on resource %s",
        reference.c_str(), resourceID.c_str());
  } else if (positions.size() > 0 && positions.get()[0] != nullptr) {
    answer.position = UnicodeRangeToUTF8(std::u16string_view(positions.get()[0]));
  }
  return answer;
}

}  // namespace bridge
