/*
 * Builds the constraint tree by recursive descent over the element tree. The element's name picks
 * the class: leaf constraints read their own attributes, "for-all" and "for-any" pair a query
 * subtree with one nested constraint, and the logical operators take any number of children. Null
 * can mean an absent element, an unknown name or too deep nesting, and only the last sets the
 * query's error, so the caller has to check that error after reading.
 */
#include "searchindex/query/query_constraint_reader.h"

#include <string>
#include <vector>

#include "core/xml/xml_dom.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_agree_constraint.h"
#include "searchindex/query/query_constraint_attributes.h"
#include "searchindex/query/query_for_constraint.h"
#include "searchindex/query/query_node.h"
#include "searchindex/query/query_operator_constraint.h"
#include "searchindex/query/query_term_constraint.h"
#include "searchindex/query/query_within_constraint.h"
#include "searchindex/query/query_xml_children.h"

namespace SearchUtil {

CQueryConstraintReader::CQueryConstraintReader(CQuery* query, NodeReader nodeReader,
                                               CQueryFieldConstraint::NameMapping fieldNames)
    : query_(query), nodeReader_(std::move(nodeReader)), fieldNames_(std::move(fieldNames)) {}

std::unique_ptr<CQueryConstraint> CQueryConstraintReader::Read(const XmlDom::XmlElement& element,
                                                               std::size_t depth) {
  if (element.IsNull()) return nullptr;
  // The outermost element has depth 1, so with the default limit level 64 is still read and level
  // 65 sets the error. Siblings are read on after that.
  if (depth > maxDepth_) {
    query_->SetError(kTooDeepError);
    return nullptr;
  }
  const XmlDom::XmlString name = element.GetTagName();
  if (name == "agree") return std::make_unique<CQueryAgreeConstraint>(query_, element);
  if (name == "count") return std::make_unique<CQueryCountConstraint>(query_, element);
  if (name == "field") return std::make_unique<CQueryFieldConstraint>(query_, element, fieldNames_);
  if (name == "within") return std::make_unique<CQueryWithinConstraint>(query_, element);

  if (name == "for-all" || name == "for-any") {
    // Order matters: the first child element is the query node, the second the constraint. Either
    // may be absent and is then handed on as null.
    const XmlDom::XmlElement first = FirstChildElement(element);
    const XmlDom::XmlElement second = first.IsNull() ? XmlDom::XmlElement() : NextSiblingElement(first);
    // An empty std::function throws when called, so the reader is tested first.
    std::unique_ptr<CQueryNode> node = !first.IsNull() && nodeReader_ ? nodeReader_(first) : nullptr;
    std::unique_ptr<CQueryConstraint> child = Read(second, depth + 1);
    const std::uint32_t mode = name == "for-all" ? CQueryForConstraint::kForAll : CQueryForConstraint::kForAny;
    return std::make_unique<CQueryForConstraint>(query_, mode, std::move(node), std::move(child),
                                                 ReadConstraintWords(element, "depends").value_or(
                                                     std::vector<std::string>()));
  }

  std::unique_ptr<CQueryOperatorConstraint> made;
  if (name == "and") {
    made = std::make_unique<CQueryAndConstraint>(query_);
  } else if (name == "or") {
    made = std::make_unique<CQueryOrConstraint>(query_);
  } else if (name == "not") {
    made = std::make_unique<CQueryNotConstraint>(query_);
  } else if (name == "xor") {
    made = std::make_unique<CQueryXorConstraint>(query_);
  } else {
    // An unknown name is passed over without an error, unlike an unknown query node, which fails
    // the query.
    return nullptr;
  }
  for (XmlDom::XmlElement child = FirstChildElement(element); !child.IsNull(); child = NextSiblingElement(child))
    made->AddChild(Read(child, depth + 1));
  return made;
}

}  // namespace SearchUtil
