// Term nodes over hand-written posting lists: index documents joined into
// one document, scores, the language and field-name filters, skipping,
// cloning, the constrained term walk and hostile lists.
#include "searchindex/query/query_term_node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "searchindex/format_error.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "searchindex/meta_index.h"
#include "searchindex/posting_list.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_constraint.h"
#include "searchindex/query/query_or_node.h"
#include "support/bit_writer.h"
#include "support/byte_writer.h"
#include "support/ix_writer.h"
#include "support/meta_index_writer.h"
#include "support/posting_list_writer.h"

namespace {
namespace term_cases {

using SearchUtil::CPostingList;
using SearchUtil::CQuery;
using SearchUtil::CQueryResult;
using SearchUtil::CQueryTermNode;
using SearchUtil::kNoQueryDocument;
using vestamar::test::Bytes;
using vestamar::test::PostingDocument;
using vestamar::test::PostingHit;
using vestamar::test::PostingListShape;
using Source = input::MemFile<util::op::Noop>;

// The size of the lowest level. It has to agree with the nine pairs in the level map below, with
// the number of norms and with the 9.0 in the expected idf.
constexpr std::uint32_t kIndexDocuments = 9;

// Nine index documents in three documents: 0-2 at offsets 0, 10, 20; 3-4
// at 0, 7; 5-8 at 0, 5, 9, 30. Languages "en" (0) and "de" (1); field
// names "head" and "body".
struct TermIndex {
  // Norms are optional in the index and decide whether results get a score. They are all 1.0, so
  // they leave the expected scores as the plain formula gives them.
  explicit TermIndex(bool norms) {
    vestamar::test::MetaIndexContent meta;
    meta.languages = std::vector<std::u16string>{u"en", u"de"};
    meta.fieldSets = std::vector<std::u16string>{u""};
    if (norms) {
      meta.header.flags = SearchUtil::CMetaIndex::kHasNorms;
      meta.norms = std::vector<float>(kIndexDocuments, 1.0f);
    }
    // Each pair of the level map gives the document an index document belongs to and the offset
    // added to its hit positions. Index document 2 is {0, 20}, so a hit stored at 3 is reported in
    // document 0 at 23.
    bytes = vestamar::test::IxWriter(3)
                .level(kIndexDocuments)
                .level(3)
                .levelMap(vestamar::test::levelMapRecord2(
                    "article", 8, {{0, 0}, {0, 10}, {0, 20}, {1, 0}, {1, 7}, {2, 0}, {2, 5}, {2, 9}, {2, 30}}))
                .fieldNames({"head", "body"})
                .subIndex("text", vestamar::test::metaIndexRecord(meta))
                .build();
    // Each object is built on the one before it: the file reads from the source, the source from
    // the bytes, and the manager needs the file attached before it can read the header.
    source = std::make_unique<Source>(bytes.data(), bytes.size());
    file = std::make_unique<SearchUtil::CIndexFile>(*source);
    manager.Attach(*file);
    EXPECT_TRUE(manager.ReadHeader());
    listIndex = std::make_unique<SearchUtil::CIndex>(&manager, nullptr);
    query = std::make_unique<CQuery>(&manager);
  }

  // A list read from a file of its own, kept with the fixture.
  CPostingList* List(const Bytes& list) {
    // The pointer returned belongs to the fixture and holds as long as the fixture does. The
    // stored file is kept as well, because the posting list goes on reading from it.
    auto stored = std::make_unique<StoredList>(list);
    lists.push_back(std::make_unique<CPostingList>(*listIndex, *stored->file));
    files.push_back(std::move(stored));
    return lists.back().get();
  }
  CPostingList* List(const std::vector<PostingDocument>& documents, PostingListShape shape = {}) {
    // Unless a test sets the counts itself, both levels are given the number of index documents in
    // the list. For kSpread that is 5 and 5, although its postings belong to only three documents.
    if (shape.levelCounts.empty())
      shape.levelCounts = {static_cast<std::uint32_t>(documents.size()), static_cast<std::uint32_t>(documents.size())};
    return List(vestamar::test::writePostingList(documents, shape));
  }

  // Keeps the bytes, the source over them and the file over that together, in the order in which
  // they depend on each other.
  struct StoredList {
    explicit StoredList(Bytes data) : bytes(std::move(data)) {
      source = std::make_unique<Source>(bytes.data(), bytes.size());
      file = std::make_unique<SearchUtil::CIndexFile>(*source);
    }
    Bytes bytes;
    std::unique_ptr<Source> source;
    std::unique_ptr<SearchUtil::CIndexFile> file;
  };

  Bytes bytes;
  std::unique_ptr<Source> source;
  std::unique_ptr<SearchUtil::CIndexFile> file;
  SearchUtil::CIndexManager manager;
  std::unique_ptr<SearchUtil::CIndex> listIndex;
  std::vector<std::unique_ptr<StoredList>> files;
  // Declared after the files, so the lists are destroyed before the files they read from.
  std::vector<std::unique_ptr<CPostingList>> lists;
  std::unique_ptr<CQuery> query;  // destroyed first
};

// Every hit is 3 long. Language 0 is "en", and name id 0 marks a hit without a field name.
PostingHit At(std::uint32_t position, std::uint32_t language = 0, std::uint32_t nameId = 0) {
  PostingHit hit;
  hit.position = position;
  hit.length = 3;
  hit.language = language;
  hit.nameId = nameId;
  return hit;
}

// Takes the positions as the node reports them, with the offset of the index document already
// added.
std::vector<std::uint32_t> Positions(const CQueryResult& result) {
  std::vector<std::uint32_t> positions;
  for (const auto& hit : result.hits) positions.push_back(hit.position);
  return positions;
}

// Three index documents of document 0, one of document 1, one of 2.
const std::vector<PostingDocument> kSpread = {
    {0, {At(1), At(5)}}, {1, {At(2)}}, {2, {At(3)}}, {4, {At(6)}}, {6, {At(0), At(4)}}};

// Follows one list from start to end, with and without norms. The list holds index documents 0, 1,
// 2, 4 and 6, which the node must hand out as documents 0, 1 and 2.
TEST(QueryTermNode, JoinsIndexDocumentsOfOneDocumentAndScoresThem) {
  for (const bool norms : {true, false}) {
    SCOPED_TRACE(norms ? "norms" : "no norms");
    TermIndex index(norms);
    CQueryTermNode node(index.query.get(), u"word", 2, index.List(kSpread), nullptr);
    EXPECT_EQ(node.TermNumber(), 1u);
    // The term is in 5 of 9 index documents, so the idf is ln(9/5 + 1) = ln 2.8, about 1.03.
    const float idf = static_cast<float>(std::log(9.0 / 5.0 + 1.0));
    EXPECT_FLOAT_EQ(node.Idf(), idf);
    EXPECT_FLOAT_EQ(node.Weight(), idf * idf);
    // The estimate counts index documents, not the three documents that the results are joined
    // into.
    EXPECT_EQ(node.Estimate(), 5u);
    EXPECT_EQ(node.NodeCount(), 1u);

    ASSERT_EQ(node.CurrentDocument(), 0u);
    const CQueryResult& first = node.NextResult();
    EXPECT_EQ(first.document, 0u);
    // Index documents 0, 1 and 2 have the offsets 0, 10 and 20. Their hits at 1 and 5, at 2 and at
    // 3 therefore become 1, 5, 12 and 23 in one result.
    EXPECT_EQ(Positions(first), (std::vector<std::uint32_t>{1, 5, 12, 23}));
    for (const auto& hit : first.hits) {
      EXPECT_EQ(hit.termNumber, 1u);
      EXPECT_EQ(hit.length, 3u);
    }
    // tf summed over the three: 4.
    EXPECT_FLOAT_EQ(first.score, norms ? static_cast<float>(std::log(4.0f) * idf + 1.0) : 0.0f);
    EXPECT_FALSE(first.documentLevel);

    ASSERT_EQ(node.CurrentDocument(), 1u);
    const CQueryResult& second = node.NextResult();
    // Index document 4 starts at offset 7 in its document, so the hit at 6 is reported at 13.
    EXPECT_EQ(Positions(second), std::vector<std::uint32_t>{13});
    EXPECT_EQ(second.score, norms ? 1.0f : 0.0f);  // ln 1 = 0: exactly 1

    // Index document 6 has offset 5, which moves 0 and 4 to 5 and 9.
    EXPECT_EQ(Positions(node.NextResult()), (std::vector<std::uint32_t>{5, 9}));
    EXPECT_EQ(node.CurrentDocument(), kNoQueryDocument);
    // Asking past the end is allowed more than once and gives the same empty result, with no hits
    // or score left over from the last document.
    for (int again = 0; again < 2; ++again) {
      const CQueryResult& past = node.NextResult();
      EXPECT_EQ(past.document, kNoQueryDocument);
      EXPECT_TRUE(past.hits.empty());
      EXPECT_EQ(past.score, 0);
    }
    EXPECT_EQ(node.Estimate(), 0u);  // the cursor is dropped
  }
}

// A node may have no list at all, or a list without documents. Either way it must be at its end
// from the start, so that a parent node can treat it like any other child.
TEST(QueryTermNode, WithoutPostingsOrDocumentsIsExhaustedAndWeighsNothing) {
  TermIndex index(true);
  CQueryTermNode none(index.query.get(), u"none", 2, nullptr, u"en");
  EXPECT_EQ(none.CurrentDocument(), kNoQueryDocument);
  EXPECT_EQ(none.NextResult().document, kNoQueryDocument);
  EXPECT_EQ(none.Weight(), 0);
  EXPECT_EQ(none.Estimate(), 0u);
  // Skipping on a node without a list must be harmless, since there is nothing to move.
  none.SkipDocument();

  // An empty list reads as standing on document 0; the node knows better.
  PostingListShape empty;
  empty.levelCounts = {0, 0};
  CQueryTermNode nothing(index.query.get(), u"nothing", 2, index.List({}, empty), nullptr);
  EXPECT_EQ(nothing.CurrentDocument(), kNoQueryDocument);
  EXPECT_EQ(nothing.Idf(), 0) << "a document count of 0 gives no idf, not infinity";
  EXPECT_EQ(nothing.Weight(), 0);
  EXPECT_EQ(nothing.NextResult().document, kNoQueryDocument);

  // In an Or, it does not veto the documents of its siblings.
  SearchUtil::CQueryOrNode both(index.query.get());
  // The empty child comes first. If it claimed to stand on document 0 with nothing to give, the Or
  // could lose the hits that the second child has there.
  both.AddChild(std::make_unique<CQueryTermNode>(index.query.get(), u"nothing", 2, index.List({}, empty), nullptr));
  both.AddChild(std::make_unique<CQueryTermNode>(index.query.get(), u"word", 2, index.List(kSpread), nullptr));
  EXPECT_EQ(both.CurrentDocument(), 0u);
  // The four hits of document 0 in kSpread, all of them from the second child.
  EXPECT_EQ(both.NextResult().hits.size(), 4u);

  // A list that counts no documents with the term at the level: idf 0.
  PostingListShape uncounted;
  uncounted.levelCounts = {0, 2};
  CQueryTermNode zero(index.query.get(), u"zero", 2, index.List({{1, {At(1)}}}, uncounted), nullptr);
  EXPECT_EQ(zero.Idf(), 0);
  // With an idf of 0 the logarithm of the hit count no longer matters, and the constant 1 of the
  // formula is what remains.
  EXPECT_EQ(zero.NextResult().score, 1.0f);
}

// Index documents 3 and 5 open their documents at offset 0, so the positions come out as stored. A
// language the index does not know still filters and drops every hit, while a null or empty one,
// or a list that records no languages, turns the filter off.
TEST(QueryTermNode, LanguageFilter) {
  const std::vector<PostingDocument> mixed = {{3, {At(1, 0), At(2, 1), At(4, 0)}}, {5, {At(7, 1)}}};
  struct Case {
    const char16_t* language;
    bool recordsLanguages;
    bool filters;
    std::vector<std::vector<std::uint32_t>> positions;
  };
  const Case cases[] = {
      {u"en", true, true, {{1, 4}, {}}},
      {u"DE", true, true, {{2}, {7}}},
      {u"fr", true, true, {{}, {}}},
      {u"", true, false, {{1, 2, 4}, {7}}},
      {nullptr, true, false, {{1, 2, 4}, {7}}},
      {u"en", false, false, {{1, 2, 4}, {7}}},  // the list has no languages
  };
  // Languages are compared without regard to case: "DE" selects the hits marked with language 1,
  // which the index calls "de".
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    TermIndex index(true);
    PostingListShape shape;
    // Decides whether the list stores a language for its hits. Without one there is nothing to
    // filter by, even if the node is given a language.
    shape.fields[1] = c.recordsLanguages;
    CQueryTermNode node(index.query.get(), u"word", 2, index.List(mixed, shape), c.language);
    EXPECT_EQ(node.FiltersLanguages(), c.filters);
    // A document whose hits are all dropped is still returned, with no hits and a score of 0, so
    // the results stay in step with the documents of the list.
    for (const auto& expected : c.positions) {
      const CQueryResult& result = node.NextResult();
      EXPECT_EQ(Positions(result), expected);
      // Dropped hits still count for tf: 3 hits in index document 3.
      if (!expected.empty() && result.document == 1) {
        // For "DE" a single hit of three is kept. Counting that one alone would give ln 1 = 0 and
        // a score of exactly 1, so a higher score shows that all three were counted.
        EXPECT_GT(result.score, 1.0f);
      }
      if (expected.empty()) {
        EXPECT_EQ(result.score, 0);
      }
    }
  }
}

TEST(QueryTermNode, DropsHitsWhoseFieldNameIsNotSelected) {
  TermIndex index(false);
  const std::uint32_t head = index.manager.GetNameId(u"head");
  const std::uint32_t body = index.manager.GetNameId(u"body");
  // Id 0 is what a hit without a field name carries, so real names must have other ids for the
  // test to mean anything.
  ASSERT_NE(head, 0u);
  ASSERT_NE(body, 0u);
  // The filter is set on the manager and not on the node, so it is in place before the node is
  // made.
  index.manager.SetNameFilter({u"body"});
  CQueryTermNode node(index.query.get(), u"word", 2, index.List({{0, {At(1, 0, head), At(2, 0, body), At(3, 0, 0)}}}),
                      nullptr);
  // The hit in "head" is dropped. The one at 3 has no field name at all and passes, although only
  // "body" is selected.
  EXPECT_EQ(Positions(node.NextResult()), (std::vector<std::uint32_t>{2, 3}));
}

TEST(QueryTermNode, SkipDocumentPassesOneIndexDocument) {
  TermIndex index(true);
  CQueryTermNode node(index.query.get(), u"word", 2, index.List(kSpread), nullptr);
  // The list holds index documents 0, 1, 2, 4 and 6. The first two skips stay within document 0,
  // the next two reach documents 1 and 2, the fifth runs off the end, and a sixth changes nothing.
  const std::uint32_t expected[] = {0, 0, 1, 2, kNoQueryDocument, kNoQueryDocument};
  for (const std::uint32_t document : expected) {
    node.SkipDocument();
    EXPECT_EQ(node.CurrentDocument(), document);
  }
  EXPECT_EQ(node.NextResult().document, kNoQueryDocument);
}

TEST(QueryTermNode, CloneReadsOnByItselfWithTheSameTermNumber) {
  TermIndex index(true);
  // Takes term number 1, so the node under test gets 2. A clone that fell back to the first number
  // would then be noticed.
  CQueryTermNode other(index.query.get(), u"other", 2, nullptr, nullptr);
  CQueryTermNode node(index.query.get(), u"word", 1, index.List(kSpread), nullptr);
  node.SetId("w");
  // The node is moved on by one document first, to show that a clone starts where the original
  // stands and not at the beginning of the list.
  ASSERT_EQ(node.NextResult().document, 0u);

  std::unique_ptr<SearchUtil::CQueryNode> copy = node.Clone();
  auto& clone = dynamic_cast<CQueryTermNode&>(*copy);
  EXPECT_EQ(clone.TermNumber(), 2u);
  EXPECT_EQ(index.query->TermCount(), 2u) << "a clone is not registered";
  EXPECT_EQ(clone.CurrentDocument(), 1u);
  EXPECT_EQ(clone.GetId(false), "w");
  EXPECT_EQ(clone.TermType(), 1u);
  // The clone walks to the end; the original is still where it was.
  EXPECT_EQ(Positions(clone.NextResult()), std::vector<std::uint32_t>{13});
  EXPECT_EQ(clone.NextResult().document, 2u);
  EXPECT_EQ(clone.CurrentDocument(), kNoQueryDocument);
  // The clone has read to its end by now. Sharing one cursor would have dragged the original
  // along.
  EXPECT_EQ(node.CurrentDocument(), 1u);
  const CQueryResult& result = node.NextResult();
  EXPECT_EQ(Positions(result), std::vector<std::uint32_t>{13});
  EXPECT_EQ(result.hits[0].termNumber, 2u);

  // An exhausted node's clone has no reader.
  while (node.CurrentDocument() != kNoQueryDocument) node.NextResult();
  // The loop leaves the node at its end, and one further call makes it drop its cursor. The clone
  // is then taken from a node that has nothing left to copy.
  node.NextResult();
  EXPECT_EQ(node.Clone()->CurrentDocument(), kNoQueryDocument);
}

// Answers for every hit what the function says, and records what it was
// asked; may cancel the query when asked.
class ConstraintDouble final : public SearchUtil::CQueryConstraint {
 public:
  explicit ConstraintDouble(std::function<std::uint32_t(const std::string&, std::uint32_t)> answer)
      : answer_(std::move(answer)) {}
  // Answers for a whole result; these tests are concerned with the answers for single hits.
  std::uint32_t Test(const std::vector<std::uint32_t>&) override { return kDoesNotApply; }
  std::uint32_t TestHit(const std::string& id, const CQueryResult& result, std::uint32_t hit) override {
    asked.push_back(id + "@" + std::to_string(result.document) + "." + std::to_string(hit));
    // The answers used in these tests are 0 for a hit that fails, 1 for one that passes and 2
    // where the constraint does not apply.
    return answer_(id, result.hits[hit].position);
  }
  std::vector<std::string> asked;

 private:
  std::function<std::uint32_t(const std::string&, std::uint32_t)> answer_;
};

// Each text is copied before the next call. The types are collected only when the caller asks for
// them.
std::vector<std::u16string> WalkTerms(SearchUtil::CQueryNode& root, std::vector<std::uint32_t>* types = nullptr) {
  std::vector<std::u16string> texts;
  std::uint32_t type = 0;
  while (const unicode::ustring* text = root.NextTerm(type)) {
    texts.emplace_back(text->c_str());
    if (types != nullptr) types->push_back(type);
  }
  return texts;
}

TEST(QueryTermNode, ConstrainedTermWalk) {
  TermIndex index(true);
  CQuery& query = *index.query;
  // "a" passes nowhere, "b" at its hit at 13 (document 1), "c" where the
  // constraint does not apply.
  auto owned = std::make_unique<ConstraintDouble>([](const std::string& id, std::uint32_t position) {
    if (id == "a") return 0u;
    if (id == "b") return position == 13 ? 1u : 0u;
    return 2u;
  });
  // The query takes over the constraint, so a plain pointer is kept to read its record afterwards.
  ConstraintDouble* constraint = owned.get();
  query.SetConstraint(std::move(owned));

  SearchUtil::CQueryOrNode root(&query);
  root.SetId("c");
  for (const char* id : {"a", "b", ""}) {
    // The third node has an empty id and a text of its own. The constraint sees it under the id of
    // the root, "c".
    auto node = std::make_unique<CQueryTermNode>(&query, unicode::ustring(id[0] ? u"term " : u"inherits"), 2,
                                                 index.List(kSpread), nullptr);
    node->SetId(id);
    root.AddChild(std::move(node));
  }
  std::vector<std::uint32_t> types;
  // Nodes "a" and "b" share the text "term ", and it appears once: "a" fails at every hit, so this
  // one comes from "b".
  EXPECT_EQ(WalkTerms(root, &types), (std::vector<std::u16string>{u"term ", u"inherits"}));
  EXPECT_EQ(types, (std::vector<std::uint32_t>{2, 2}));
  // Node "a" is asked about all 7 hits, as none passes. Node "b" stops at the first hit that
  // passes, the one at 13 in document 1. The last node stops at its first hit, because a
  // constraint that does not apply is enough to list the term.
  EXPECT_EQ(constraint->asked, (std::vector<std::string>{"a@0.0", "a@0.1", "a@0.2", "a@0.3", "a@1.0", "a@2.0", "a@2.1",
                                                         "b@0.0", "b@0.1", "b@0.2", "b@0.3", "b@1.0", "c@0.0"}));
}

TEST(QueryTermNode, CancelledTermWalkListsNothingMore) {
  TermIndex index(true);
  CQuery& query = *index.query;
  bool cancel = false;
  // The flag is captured by reference, so the constraint below can cancel the query in the middle
  // of the walk.
  query.SetCancelTest([&cancel] { return cancel; });
  query.SetConstraint(std::make_unique<ConstraintDouble>([&cancel](const std::string&, std::uint32_t) {
    cancel = true;  // the user stops the search while the first term is tested
    return 1u;
  }));
  SearchUtil::CQueryOrNode root(&query);
  for (const char16_t* text : {u"one", u"two", u"three"})
    root.AddChild(std::make_unique<CQueryTermNode>(&query, unicode::ustring(text), 2, index.List(kSpread), nullptr));
  // The test of the first term had already passed when the query was cancelled, so that term is
  // still listed and the other two are not.
  EXPECT_EQ(WalkTerms(root), std::vector<std::u16string>{u"one"});
}

TEST(QueryTermNode, UnconstrainedTermWalkHandsEachTextOutOnce) {
  TermIndex index(true);
  CQueryTermNode node(index.query.get(), u"word", 1, index.List(kSpread), nullptr);
  std::uint32_t type = 0;
  const unicode::ustring* text = node.NextTerm(type);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->view(), u"word");
  EXPECT_EQ(type, 1u);
  // A node hands out its text once; the null that follows is how a walk such as WalkTerms ends.
  EXPECT_EQ(node.NextTerm(type), nullptr);
  EXPECT_EQ(node.CurrentDocument(), 0u) << "no documents are read without a constraint";
}

// Walks the node to its end; false when it threw a format error.
bool WalkToEnd(CQueryTermNode& node, std::vector<std::uint32_t>& documents) {
  try {
    while (node.CurrentDocument() != kNoQueryDocument) documents.push_back(node.NextResult().document);
    return true;
  } catch (const SearchUtil::IndexFormatError&) {
    return false;
  }
}

// Lists whose counts promise more than their bytes hold. Where reading runs past the data a format
// error is thrown; where entries take no bits there is no end of data to run into, and the work
// budget must stop the query.
TEST(QueryTermNode, HostileListsEndCleanlyOrSpendTheBudget) {
  {
    SCOPED_TRACE("2^32 documents with both widths 0, in one document");
    vestamar::test::BitWriter bits;
    // With all widths 0 a document takes no bits, so a few bytes can claim any number of them.
    bits.bits(0, 5).bits(0, 5).bits(0, 5);  // position, document number, hit count
    vestamar::test::ByteWriter w;
    // After the flags come the number of documents, the counts for the two levels and the total
    // number of hits, and then the packed bits with their size in front.
    w.u16(CPostingList::kPacked).varint(0xFFFFFFFF).varint(0xFFFFFFFF).varint(0xFFFFFFFF).varint(0);
    w.varint(static_cast<std::uint32_t>(bits.data().size())).bytes(bits.data());
    TermIndex index(true);
    CQueryTermNode node(index.query.get(), u"word", 2, index.List(w.take()), nullptr);
    EXPECT_EQ(node.Estimate(), 0xFFFFFFFFu);
    // The default budget, sized from the index: the search stops, it does
    // not run 2^32 steps.
    const CQueryResult& result = node.NextResult();
    EXPECT_EQ(result.document, kNoQueryDocument);
    // A spent budget counts as a cancelled query, so other nodes of the same query stop as well.
    EXPECT_TRUE(index.query->IsCancelled());
    EXPECT_EQ(index.query->ErrorText(), CQuery::kBudgetSpentError);
    EXPECT_EQ(node.CurrentDocument(), kNoQueryDocument);
  }
  {
    SCOPED_TRACE("the same list, skipped");
    vestamar::test::BitWriter bits;
    bits.bits(0, 5).bits(0, 5).bits(0, 5);
    vestamar::test::ByteWriter w;
    w.u16(CPostingList::kPacked).varint(0xFFFFFFFF).varint(1).varint(1).varint(0);
    w.varint(static_cast<std::uint32_t>(bits.data().size())).bytes(bits.data());
    TermIndex index(true);
    index.query->SetWorkBudget(1000);
    CQueryTermNode node(index.query.get(), u"word", 2, index.List(w.take()), nullptr);
    int skips = 0;
    // The cap of 2000 ends the loop if the budget should fail to, so the test would report a wrong
    // count and not hang.
    while (node.CurrentDocument() != kNoQueryDocument && skips < 2000) {
      node.SkipDocument();
      ++skips;
    }
    // The budget pays for 1000 skips, and the next one finds it empty and puts the node at its
    // end.
    EXPECT_EQ(skips, 1001);
    EXPECT_EQ(index.query->ErrorText(), CQuery::kBudgetSpentError);
  }
  {
    SCOPED_TRACE("more documents than blocks");
    PostingListShape shape;
    shape.levelCounts = {5, 5};
    Bytes bytes = vestamar::test::writePostingList(kSpread, shape);
    // The count follows the two bytes of flags. Both 5 and 50 fit in one byte, so the bytes after
    // it keep their places.
    bytes[2] = 50;  // the stored document count
    TermIndex index(true);
    CQueryTermNode node(index.query.get(), u"word", 2, index.List(bytes), nullptr);
    std::vector<std::uint32_t> documents;
    EXPECT_FALSE(WalkToEnd(node, documents));
    // Documents 0 and 1 are complete. While document 2 is joined, the node looks for a sixth index
    // document that the count promises, runs out of data and throws.
    EXPECT_EQ(documents, (std::vector<std::uint32_t>{0, 1}));
  }
  {
    SCOPED_TRACE("a hit count past the list");
    vestamar::test::BitWriter bits;
    bits.bits(8, 5).bits(4, 5).bits(8, 5);          // widths: position 8, number 4, hit count 8
    bits.bits(1, 4).bits(1, 8).bits(5, 8);          // document 1, one hit at 5
    bits.bits(7, 4).bits(200, 8).bits(6, 8);        // document 7 claims 200 hits
    vestamar::test::ByteWriter w;
    // The total of 201 agrees with the 1 and 200 hits claimed, so the total alone does not give
    // the list away. The error appears when the hits are read.
    w.u16(CPostingList::kPacked).varint(2).varint(2).varint(2).varint(201);
    w.varint(static_cast<std::uint32_t>(bits.data().size())).bytes(bits.data());
    TermIndex index(true);
    CQueryTermNode node(index.query.get(), u"word", 2, index.List(w.take()), nullptr);
    std::vector<std::uint32_t> documents;
    EXPECT_FALSE(WalkToEnd(node, documents));
    EXPECT_TRUE(documents.empty()) << "the document before fails as the node steps past it";
  }
  {
    SCOPED_TRACE("2^31 - 1 hits of no bits");
    vestamar::test::BitWriter bits;
    bits.bits(0, 5).bits(0, 5).bits(31, 5);  // widths: position 0, number 0, hit count 31
    // One document claims 2147483647 hits whose positions take no bits. There is no data to run
    // out of, so the hits themselves must be charged to the budget.
    bits.bits(0x7FFFFFFF, 31);
    vestamar::test::ByteWriter w;
    w.u16(CPostingList::kPacked).varint(1).varint(1).varint(1).varint(0xFFFFFFFF);
    w.varint(static_cast<std::uint32_t>(bits.data().size())).bytes(bits.data());
    TermIndex index(true);
    CQueryTermNode node(index.query.get(), u"word", 2, index.List(w.take()), nullptr);
    EXPECT_EQ(node.NextResult().document, kNoQueryDocument);
    EXPECT_EQ(index.query->ErrorText(), CQuery::kBudgetSpentError);
  }
}

}  // namespace term_cases
}  // namespace
