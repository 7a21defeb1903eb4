// CQueryHitsManager: what a constraint reads while it tests a combination
// of hits: the results of the node's children on the document under test,
// found by position or by the child's id.
#pragma once

#include <cstdint>
#include <string>

#include "searchindex/query/query_result.h"

namespace SearchUtil {

class CQueryHitsManager {
 public:
  virtual ~CQueryHitsManager() = default;

  // The position of the child whose own id equals `id`, or -1.
  virtual std::int32_t IndexOfId(const std::string& id) const = 0;
  // Null when no child has the id or its result is not at hand.
  const CQueryResult* ResultOfId(const std::string& id) const { return ResultAt(IndexOfId(id)); }
  // The child result at that position; null outside the collection.
  virtual const CQueryResult* ResultAt(std::int32_t position) const = 0;
  virtual std::uint32_t AlignedDocument() const = 0;
};

}  // namespace SearchUtil
