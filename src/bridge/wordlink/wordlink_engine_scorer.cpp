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

WordLinkResourceScore EngineWordLinkScorer::scoreReference(const std::string& resourceID, const std::string& reference,
                                                           std::int32_t minimum) {
  WordLinkResourceScore answer;
  ResourceEngine engine(resourceID);
  KardoRes::CKardoResource* resource = engine.resource();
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
