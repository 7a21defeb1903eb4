// The per-run hook of the range walks: a run's Accept hands itself to it.
#pragma once

#include <cstdint>

class CRun;

namespace HvrUtil {

class IRunVisitor {
 public:
  virtual ~IRunVisitor() = default;
  // Answers whether the walk goes on.
  virtual bool VisitRun(CRun* run, std::int32_t start, std::int32_t end, std::int32_t offset) = 0;
};

}  // namespace HvrUtil
