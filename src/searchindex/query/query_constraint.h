// CQueryConstraint: the base of a query's constraint tree. And nodes ask it
// about combinations of their children's hits; the term walk asks it about
// single hits. Answers: 0 fails, 1 passes, 2 does not apply.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SearchUtil {

class CQueryHitsManager;
struct CQueryResult;

class CQueryConstraint {
 public:
  static constexpr std::uint32_t kFails = 0;
  static constexpr std::uint32_t kPasses = 1;
  static constexpr std::uint32_t kDoesNotApply = 2;

  virtual ~CQueryConstraint() = default;

  // Borrowed: the node whose children's results are tested.
  virtual void SetHitsManager(CQueryHitsManager* manager) { hitsManager_ = manager; }
  // Entry p: the hit of the result at position p that takes part.
  virtual std::uint32_t Test(const std::vector<std::uint32_t>& combination) = 0;
  // Whether hit `hit` of the result of the term with that id can pass.
  virtual std::uint32_t TestHit(const std::string& termId, const CQueryResult& result, std::uint32_t hit) = 0;

 protected:
  CQueryHitsManager* hitsManager_ = nullptr;
};

}  // namespace SearchUtil
