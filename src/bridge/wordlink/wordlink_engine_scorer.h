// The scorer of WordLink runs in the program: a request asks the resource
// for its score of the reference and, unless the answer is the negated
// minimum, for the reference's first place. A resource is opened through a
// resource driver of its own over the shared librarian on its first request
// and kept for the next ones: a guide asks the same few resources for every
// word, and opening one decodes its indexes afresh. At most kKeptResources
// stay open (the least recently asked goes first); release() lets go of all
// of them, as the handler does when the catalogue changes. A resource that
// does not open is not kept (the next request tries again) and scores 0, as
// does one that fails to score (both logged under "WordLink"); one that
// gives no place keeps its score without one. Safe on any thread: requests
// take turns, as a resource's answers pass through its own state.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "bridge/wordlink/wordlink_linker.h"

namespace KardoRes {
class CKardoResource;
}  // namespace KardoRes

namespace bridge {

class EngineWordLinkScorer final : public WordLinkScorer {
 public:
  static constexpr std::size_t kKeptResources = 4;
  // Opens a resource by ID; null when it cannot be opened. The holder keeps
  // whatever the resource needs open.
  using Opener = std::function<std::shared_ptr<KardoRes::CKardoResource>(const std::string& resourceID)>;

  // Through the shared librarian.
  EngineWordLinkScorer();
  explicit EngineWordLinkScorer(Opener opener);
  ~EngineWordLinkScorer() override;

  WordLinkResourceScore scoreReference(const std::string& resourceID, const std::string& reference,
                                       std::int32_t minimum) override;
  void release() override;

 private:
  KardoRes::CKardoResource* kept(const std::string& resourceID);

  Opener opener_;
  std::mutex mutex_;
  // Most recently asked first.
  std::list<std::pair<std::string, std::shared_ptr<KardoRes::CKardoResource>>> kept_;
};

}  // namespace bridge
