// CQueryConstraintReader: builds a query's constraint tree from its
// constraint elements ("agree", "and", "count", "field", "for-all",
// "for-any", "not", "or", "within", "xor"). An element of another name
// gives no constraint; inside "and", "or", "not" and "xor" it is left out.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "searchindex/query/query_constraint.h"
#include "searchindex/query/query_field_constraint.h"

namespace XmlDom {
class XmlElement;
}

namespace SearchUtil {

class CQuery;
class CQueryNode;

class CQueryConstraintReader {
 public:
  // Reads one query node element: the subtree of "for-all" and "for-any".
  using NodeReader = std::function<std::unique_ptr<CQueryNode>(const XmlDom::XmlElement& element)>;

  // How deep constraints may nest when the caller sets no limit.
  static constexpr std::size_t kDefaultMaxDepth = 64;
  static constexpr char kTooDeepError[] = "The query's constraints are nested too deeply.";

  // The query is borrowed; without a node reader, for constraints have no
  // subtree.
  explicit CQueryConstraintReader(CQuery* query, NodeReader nodeReader = {},
                                  CQueryFieldConstraint::NameMapping fieldNames = {});

  // An element nested deeper than this gives no constraint and sets the
  // query's error.
  void SetMaxDepth(std::size_t depth) { maxDepth_ = depth; }

  // The constraint of the element, or null.
  std::unique_ptr<CQueryConstraint> Read(const XmlDom::XmlElement& element) { return Read(element, 1); }

 private:
  std::unique_ptr<CQueryConstraint> Read(const XmlDom::XmlElement& element, std::size_t depth);

  CQuery* query_;
  NodeReader nodeReader_;
  CQueryFieldConstraint::NameMapping fieldNames_;
  std::size_t maxDepth_ = kDefaultMaxDepth;
};

}  // namespace SearchUtil
