// Doubles for the text query tests: an operand that streams given word and
// verse hits, a counted operator, and a builder of postfix lists in a
// search context.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "search/textquery/boolean_operators.h"
#include "search/textquery/search_context.h"
#include "search/textquery/search_node.h"
#include "text/mlstring/mlstring.h"

namespace KardoRes {

// These operators stand in the namespace of the hit types, so that argument-dependent lookup finds
// them when GoogleTest prints a failed comparison.
inline std::ostream& operator<<(std::ostream& out, const SearchWordHit& hit) {
  return out << "{" << hit.article << ", " << hit.offset << ", " << hit.length << "}";
}
inline std::ostream& operator<<(std::ostream& out, const SearchVerseHit& hit) {
  // Builds on the operator above: a hit {1, 0, 5} in verse 3 prints as {1, 0, 5}@3.
  return out << hit.hit << "@" << hit.Verse();
}

}  // namespace KardoRes

namespace KardoRes::testing {

using WordHits = std::vector<SearchWordHit>;
using VerseHits = std::vector<SearchVerseHit>;

inline SearchVerseHit verseHit(int32_t article, int32_t offset, int32_t length, int verse) {
  return {SearchWordHit{article, offset, length}, refs::CRef(static_cast<refs::RefNumber>(verse))};
}

// Plays back fixed hits in place of an index lookup. What Evaluate was asked for is recorded but
// changes nothing in the hits, so a test can check the request and the result separately.
class StreamOperand : public CSearchOperand {
 public:
  // A result other than 0 stands for a failing operand; the hits given along with it can still be
  // read.
  StreamOperand(CSearchContext* context, std::string name, WordHits words = {}, VerseHits verses = {},
                int32_t result = 0)
      : CSearchOperand(context, kGivesWordHits | kGivesVerseHits),
        name_(std::move(name)),
        words_(std::move(words)),
        verses_(std::move(verses)),
        result_(result) {}

  int32_t Evaluate(bool wordsWanted, bool versesWanted) override {
    wordsAsked_ = wordsWanted;
    versesAsked_ = versesWanted;
    // Rewinds both streams, so evaluating again plays the same hits from the start.
    wordIndex_ = verseIndex_ = 0;
    return result_;
  }
  const SearchWordHit* NextWordHit() override {
    // The pointer leads into the operand's own vector and is valid while the operand lives. The
    // index moves only when there is a hit, so it stops at the size.
    const SearchWordHit* hit = wordIndex_ < words_.size() ? &words_[wordIndex_++] : nullptr;
    SetCurrentWordHit(hit);
    return hit;
  }
  const SearchVerseHit* NextVerseHit() override {
    const SearchVerseHit* hit = verseIndex_ < verses_.size() ? &verses_[verseIndex_++] : nullptr;
    SetCurrentVerseHit(hit);
    return hit;
  }
  int32_t GetWordHitIndex() const override { return static_cast<int32_t>(wordIndex_); }
  int32_t GetVerseHitIndex() const override { return static_cast<int32_t>(verseIndex_); }
  // Gives the full number of hits even before Evaluate, unlike a real word operand, which answers
  // 0 until then.
  int32_t GetWordHitCount() const override { return static_cast<int32_t>(words_.size()); }
  int32_t GetVerseHitCount() const override { return static_cast<int32_t>(verses_.size()); }
  std::unique_ptr<CSearchNode> Clone() const override {
    // The clone gets the hits and the result but starts with both streams at the beginning and
    // nothing recorded as asked.
    return std::make_unique<StreamOperand>(GetContext(), name_, words_, verses_, result_);
  }
  bool FormatText(CMLString& out) const override {
    out.SetTextA(name_.c_str(), 1033);
    return true;
  }

  const std::string& name() const { return name_; }
  bool wordsAsked() const { return wordsAsked_; }
  bool versesAsked() const { return versesAsked_; }

 private:
  std::string name_;
  WordHits words_;
  VerseHits verses_;
  int32_t result_;
  size_t wordIndex_ = 0;
  size_t verseIndex_ = 0;
  bool wordsAsked_ = false;
  bool versesAsked_ = false;
};

// A counted operator that keeps the hits of its first operand: enough to
// show the count's part in flattening, preparing and formatting.
class CountedOperator : public CSearchOperatorParam {
 public:
  CountedOperator(CSearchContext* context, int32_t count, const char* keyword = "WITHINWORD", bool absorbs = true)
      : CSearchOperatorParam(context, kGivesWordHits | kGivesVerseHits), keyword_(keyword), absorbs_(absorbs) {
    // This is the count of the operator itself, as in WITHIN 3, not the number of its operands.
    SetCount(count);
  }

  std::unique_ptr<CSearchNode> Clone() const override { return CloneAs<CountedOperator>(); }
  bool CanAbsorb(const CSearchOperator& child, bool basePosition) const override {
    // With absorbs off the answer is no for any child; with it on, the base class decides.
    return absorbs_ && CSearchOperatorParam::CanAbsorb(child, basePosition);
  }
  int32_t GetPrecedence() const override { return 4; }
  int32_t GetStringID() const override { return 113; }
  const char* GetKeyword() const override { return keyword_; }

 protected:
  int32_t EvaluateWords(CSearchNodeArray& operands) override {
    // Operands lie in reverse as on a stack, so the first one is at the last position. The list
    // must hold at least one, since an empty one would give index -1.
    return CopyWordHits(*operands.NodeAt(operands.GetSize() - 1));
  }
  int32_t EvaluateVerses(CSearchNodeArray& operands) override {
    return CopyVerseHits(*operands.NodeAt(operands.GetSize() - 1));
  }

 private:
  // Only the pointer is kept, so the keyword must outlive the node, as a string literal does.
  const char* keyword_;
  bool absorbs_;
};

// Builds postfix lists in a context's evaluation list.
class QueryBuilder {
 public:
  // The nodes go into the context's own list, so two builders on one context add to the same
  // query.
  explicit QueryBuilder(CSearchContext& context) : context_(context) {}

  QueryBuilder& word(const std::string& name, WordHits words = {}, VerseHits verses = {}, int32_t result = 0) {
    return add(new StreamOperand(&context_, name, std::move(words), std::move(verses), result));
  }
  template <class Op>
  QueryBuilder& op(int32_t count = 2) {
    return add(new Op(&context_, count));
  }
  QueryBuilder& counted(int32_t count, int32_t operands = 2) {
    auto* node = new CountedOperator(&context_, count);
    // The two numbers are set apart: the constructor took the proximity count, and this is how
    // many entries of the list belong to the operator.
    node->SetOperandCount(operands);
    return add(node);
  }
  QueryBuilder& add(CSearchNode* node) {
    // Nodes are pushed in call order, so operands have to be added before their operator: word,
    // word, op.
    list().Push(node);
    return *this;
  }
  CSearchStack& list() { return context_.GetEvaluationList(); }

 private:
  CSearchContext& context_;
};

// Writes a query into a builder.
using Build = void (*)(QueryBuilder&);

struct Evaluation {
  int32_t result = 0;
  WordHits words;
  VerseHits verses;
  bool wordArray = false;
  bool verseArray = false;
};

// Pops the root off the context's list and evaluates it.
inline Evaluation evaluateRoot(CSearchContext& context, bool words = true, bool verses = true) {
  // The root leaves the list and belongs to this function from here on, while its operands stay
  // behind in the context's list.
  std::unique_ptr<CSearchNode> root(context.GetEvaluationList().PopNode());
  context.SetRunning(true);
  Evaluation out;
  out.result = root->Evaluate(words, verses);
  // Taken before the hits are read, because a count can be above 0 although reading gives no hit,
  // as with verses outside the ranges.
  out.wordArray = root->GetWordHitCount() > 0;
  out.verseArray = root->GetVerseHitCount() > 0;
  while (const SearchWordHit* hit = root->NextWordHit()) out.words.push_back(*hit);
  while (const SearchVerseHit* hit = root->NextVerseHit()) out.verses.push_back(*hit);
  return out;
}

// The written form of the list's root.
inline std::string formatRoot(const CObArray2& list) {
  // The root is the last entry of a postfix list. The cast is unchecked, so the list must not be
  // empty and must end in an operator.
  const auto& root = *static_cast<const CSearchOperator*>(list.GetAt(list.GetSize() - 1));
  CMLString text;
  // Size - 2 is the entry just before the root, where its last operand ends; formatting works
  // backwards from there.
  root.FormatText(text, list, list.GetSize() - 2);
  std::string out;
  for (char16_t unit : text.GetText()) out.push_back(static_cast<char>(unit));
  return out;
}

}  // namespace KardoRes::testing
