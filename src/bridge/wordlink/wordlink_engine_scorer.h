// The scorer of WordLink runs in the program: each request opens the
// resource afresh through a resource driver of its own over the shared
// librarian, asks it for its score of the reference and, unless the answer
// is the negated minimum, for the reference's first place, then lets go of
// the resource and the driver. A resource that does not open, or fails to
// score, scores 0 (logged under "WordLink"); one that gives no place keeps
// its score without one. Safe on any thread.
#pragma once

#include <string>

#include "bridge/wordlink/wordlink_linker.h"

namespace bridge {

class EngineWordLinkScorer final : public WordLinkScorer {
 public:
  WordLinkResourceScore scoreReference(const std::string& resourceID, const std::string& reference,
                                       std::int32_t minimum) override;
};

}  // namespace bridge
