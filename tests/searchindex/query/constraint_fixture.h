// A hand-made hits manager for the constraint tests: children with ids and
// results of given hits, flags, term numbers and fields, on one document.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "searchindex/query/query.h"
#include "searchindex/query/query_constraint.h"
#include "searchindex/query/query_constraint_reader.h"
#include "scripted_node.h"
#include "searchindex/query/query_hits_manager.h"
#include "xml_snippet.h"

namespace constraint_fixture {

using SearchUtil::CQueryConstraint;
using SearchUtil::CQueryHit;
using SearchUtil::CQueryResult;

// A hit at the position first, as the constraint tests mostly vary it.
inline CQueryHit Hit(std::uint32_t position, std::uint32_t length = 1, std::uint32_t term = 1,
                     std::uint32_t field = 0) {
  return scripted_query::MakeHit(term, position, length, field);
}

class FakeHitsManager final : public SearchUtil::CQueryHitsManager {
 public:
  struct Child {
    std::string id;
    CQueryResult result;
  };

  // A child with these hits on the manager's document.
  CQueryResult& Add(std::string id, std::vector<CQueryHit> hits = {}, bool whole = false,
                    std::uint32_t termNumber = 0) {
    Child child;
    child.id = std::move(id);
    child.result.document = document;
    child.result.hits = std::move(hits);
    child.result.documentLevel = whole;
    child.result.termNumber = termNumber;
    children.push_back(std::move(child));
    return children.back().result;
  }

  std::int32_t IndexOfId(const std::string& id) const override {
    ++idLookups;
    for (std::size_t i = 0; i < children.size(); ++i)
      if (children[i].id == id) return static_cast<std::int32_t>(i);
    return -1;
  }
  const CQueryResult* ResultAt(std::int32_t position) const override {
    if (position < 0 || static_cast<std::size_t>(position) >= children.size()) return nullptr;
    return &children[static_cast<std::size_t>(position)].result;
  }
  std::uint32_t AlignedDocument() const override { return document; }

  std::vector<Child> children;
  std::uint32_t document = 7;
  mutable int idLookups = 0;
};

// Answers one value to every question and counts them.
class FixedConstraint final : public CQueryConstraint {
 public:
  explicit FixedConstraint(std::uint32_t answer, int* asked = nullptr) : answer_(answer), asked_(asked) {}
  std::uint32_t Test(const std::vector<std::uint32_t>&) override { return Answer(); }
  std::uint32_t TestHit(const std::string&, const CQueryResult&, std::uint32_t) override { return Answer(); }
  SearchUtil::CQueryHitsManager* Manager() const { return hitsManager_; }

 private:
  std::uint32_t Answer() {
    if (asked_ != nullptr) ++*asked_;
    return answer_;
  }
  std::uint32_t answer_;
  int* asked_;
};

inline std::unique_ptr<CQueryConstraint> ReadConstraint(
    SearchUtil::CQuery& query, const std::string& xml,
    SearchUtil::CQueryConstraintReader::NodeReader nodeReader = {},
    SearchUtil::CQueryFieldConstraint::NameMapping fieldNames = {}) {
  SearchUtil::CQueryConstraintReader reader(&query, std::move(nodeReader), std::move(fieldNames));
  return reader.Read(vestamar::test::ParseSnippet(xml));
}

// The constraint read from the XML as its class, or null.
template <typename T>
std::unique_ptr<T> ReadAs(SearchUtil::CQuery& query, const std::string& xml) {
  std::unique_ptr<CQueryConstraint> read = ReadConstraint(query, xml);
  T* cast = dynamic_cast<T*>(read.get());
  EXPECT_NE(cast, nullptr) << xml;
  if (cast == nullptr) return nullptr;
  read.release();
  return std::unique_ptr<T>(cast);
}

}  // namespace constraint_fixture
