// The nodes of a text query. A parsed query is a list of nodes in postfix
// order: operands and operators. An operator finds its operands by popping
// them off the evaluation list of its search context; every node evaluates
// into up to two sorted hit streams, word hits and verse hits, which its
// parent reads one hit at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/collections/ob_array.h"
#include "search/textquery/search_hit.h"
#include "search/textquery/search_hit_array.h"

class CMLString;

namespace KardoRes {

class CSearchContext;
class CSearchNode;

// Results of the query language; operands add codes of their own.
inline constexpr int32_t kSearchCancelled = -2;
inline constexpr int32_t kSearchNothingFound = -3;  // not an error
inline constexpr int32_t kSearchStepOver = -4;      // Prepare: go on with the next node
inline constexpr int32_t kSearchSyntaxError = -100;
inline constexpr int32_t kSearchCountNotPositive = -112;

// A list of nodes that owns them.
class CSearchNodeArray : public CObArray2 {
 public:
  CSearchNodeArray() = default;
  ~CSearchNodeArray() override { TruncateDeleting(0); }

  CSearchNode* NodeAt(int32_t i) const;
};

// A postfix list used as a stack: the top is the last node. Owns its
// nodes; a popped node belongs to the caller.
class CSearchStack : public CObStack2 {
 public:
  CSearchStack() = default;
  ~CSearchStack() override { TruncateDeleting(0); }

  CSearchNode* PopNode() { return NodeOf(Pop()); }
  CSearchNode* NodeAt(int32_t i) const { return NodeOf(GetAt(i)); }

 private:
  static CSearchNode* NodeOf(CObject* object);
};

class CSearchNode : public CObject {
 public:
  // Flag bits.
  static constexpr uint32_t kIsOperator = 0x1;
  static constexpr uint32_t kGivesWordHits = 0x2;
  static constexpr uint32_t kGivesVerseHits = 0x4;
  static constexpr uint32_t kPhraseFlag = 0x8;

  CSearchNode& operator=(const CSearchNode&) = delete;

  MFCObjectType GetObjectType() const override { return MFCObjectType::SearchNode; }

  // Fills the node's hit streams; 0, kSearchNothingFound or a negative code.
  virtual int32_t Evaluate(bool wordsWanted, bool versesWanted) = 0;
  // The next hit, which becomes the current one; null at the end.
  virtual const SearchWordHit* NextWordHit() = 0;
  virtual const SearchVerseHit* NextVerseHit() = 0;
  virtual int32_t GetWordHitIndex() const = 0;
  virtual int32_t GetVerseHitIndex() const = 0;
  virtual int32_t GetWordHitCount() const = 0;
  virtual int32_t GetVerseHitCount() const = 0;
  virtual std::unique_ptr<CSearchNode> Clone() const = 0;
  // Readies the node at index of the evaluation list; answers how many
  // entries to step over (the node and any it inserted before itself) or a
  // negative code.
  virtual int32_t Prepare(CObArray2& list, int32_t index);

  const SearchWordHit* GetCurrentWordHit() const { return currentWordHit_; }
  const SearchVerseHit* GetCurrentVerseHit() const { return currentVerseHit_; }

  CSearchContext* GetContext() const { return context_; }
  uint32_t GetFlags() const { return flags_; }
  void SetFlags(uint32_t flags) { flags_ = flags; }
  bool IsOperator() const { return (flags_ & kIsOperator) != 0; }
  bool GivesWordHits() const { return (flags_ & kGivesWordHits) != 0; }
  bool GivesVerseHits() const { return (flags_ & kGivesVerseHits) != 0; }

 protected:
  CSearchNode(CSearchContext* context, uint32_t flags) : context_(context), flags_(flags) {}
  // A copy has no current hits: they point into the original's arrays.
  CSearchNode(const CSearchNode& other) : CObject(other), context_(other.context_), flags_(other.flags_) {}

  void SetCurrentWordHit(const SearchWordHit* hit) { currentWordHit_ = hit; }
  void SetCurrentVerseHit(const SearchVerseHit* hit) { currentVerseHit_ = hit; }

 private:
  CSearchContext* context_;
  const SearchWordHit* currentWordHit_ = nullptr;
  const SearchVerseHit* currentVerseHit_ = nullptr;
  uint32_t flags_;
};

// A word, key, reference or cross-reference of the query.
class CSearchOperand : public CSearchNode {
 public:
  // Writes the operand as the query text has it.
  virtual bool FormatText(CMLString& out) const = 0;

 protected:
  using CSearchNode::CSearchNode;
};

class CSearchOperator : public CSearchNode {
 public:
  ~CSearchOperator() override;

  // Pops the operands off the evaluation list, evaluates them and combines
  // their streams.
  int32_t Evaluate(bool wordsWanted, bool versesWanted) override;
  const SearchWordHit* NextWordHit() override;
  const SearchVerseHit* NextVerseHit() override;
  int32_t GetWordHitIndex() const override { return wordIndex_; }
  int32_t GetVerseHitIndex() const override { return verseIndex_; }
  int32_t GetWordHitCount() const override { return wordHits_ ? wordHits_->GetSize() : 0; }
  int32_t GetVerseHitCount() const override { return verseHits_ ? verseHits_->GetSize() : 0; }
  // Hit i of the arrays, for i below the count: the counted operators look
  // back over the hits already read.
  const SearchWordHit& WordHitAt(int32_t i) const { return wordHits_->ElementAt(i); }
  const SearchVerseHit& VerseHitAt(int32_t i) const { return verseHits_->ElementAt(i); }

  // Whether flattening may dissolve child, an operator operand of this
  // node, into it. basePosition: child is the first operand in the text.
  virtual bool CanAbsorb(const CSearchOperator& child, bool basePosition) const = 0;
  // Writes the operator with its operands, the last of which stands at
  // lastOperandIndex of list. False when it has no operand.
  virtual bool FormatText(CMLString& out, const CObArray2& list, int32_t lastOperandIndex) const;
  // A larger number binds more loosely.
  virtual int32_t GetPrecedence() const = 0;
  virtual int32_t GetStringID() const = 0;
  virtual const char* GetKeyword() const = 0;

  int32_t GetOperandCount() const { return operandCount_; }
  void SetOperandCount(int32_t count) { operandCount_ = count; }
  // The same operator: same keyword at the same precedence.
  bool IsSameOperator(const CSearchOperator& other) const;

  // Store a copy at the end of the word or verse array.
  void AppendWordHit(const SearchWordHit& hit);
  void AppendVerseHit(const SearchVerseHit& hit);
  // False when the search is to stop.
  bool ContinueSearch() const;
  // Hands both arrays to the caller; true when there was at least one.
  bool TakeHitArrays(std::unique_ptr<CSearchHitArray>& wordHits, std::unique_ptr<CBibleSearchHitArray>& verseHits);

 protected:
  CSearchOperator(CSearchContext* context, uint32_t capabilities, int32_t operandCount);
  // Same context, flags, operand count and read indices; no hits.
  CSearchOperator(const CSearchOperator& other);

  // Fill the arrays from the operands, whose position 0 holds the last
  // operand of the query text.
  virtual int32_t EvaluateWords(CSearchNodeArray& operands) = 0;
  virtual int32_t EvaluateVerses(CSearchNodeArray& operands) = 0;
  // The operator as FormatText writes it.
  virtual std::string GetOperatorText() const { return GetKeyword(); }

  // Copy a single operand's stream through unchanged.
  int32_t CopyWordHits(CSearchNode& operand);
  int32_t CopyVerseHits(CSearchNode& operand);

  bool AreWordsWanted() const { return wordsWanted_; }
  bool AreVersesWanted() const { return versesWanted_; }
  bool IsProducingVerses() const { return producingVerses_; }

  template <class Derived>
  std::unique_ptr<CSearchNode> CloneAs() const {
    return std::unique_ptr<CSearchNode>(new Derived(static_cast<const Derived&>(*this)));
  }

 private:
  int32_t EvaluateOperands(CSearchNodeArray& operands);
  int32_t FillWords(CSearchNodeArray& operands);
  int32_t FillVerses(CSearchNodeArray& operands);

  int32_t operandCount_;
  std::unique_ptr<CSearchHitArray> wordHits_;
  int32_t wordIndex_ = 0;
  int32_t wordsWritten_ = 0;  // while the array fills
  std::unique_ptr<CBibleSearchHitArray> verseHits_;
  int32_t verseIndex_ = 0;
  int32_t versesWritten_ = 0;
  bool wordsWanted_ = false;
  bool versesWanted_ = false;
  bool producingVerses_ = false;
};

// The counted operators (AFTER, BEFORE and WITHIN in words or verses).
class CSearchOperatorParam : public CSearchOperator {
 public:
  int32_t GetCount() const { return count_; }
  // kSearchCountNotPositive for a count <= 0, which leaves the node as it is.
  virtual int32_t SetCount(int32_t count);

  // Gives every operand that is not an operator a one-operand AND of its
  // own, so that each operand keeps a hit array to look back in.
  int32_t Prepare(CObArray2& list, int32_t index) override;
  // A child of the same operator with the same count.
  bool CanAbsorb(const CSearchOperator& child, bool basePosition) const override;

 protected:
  CSearchOperatorParam(CSearchContext* context, uint32_t capabilities, int32_t operandCount = 2)
      : CSearchOperator(context, capabilities, operandCount) {}
  CSearchOperatorParam(const CSearchOperatorParam&) = default;

  // The keyword, a space and the count.
  std::string GetOperatorText() const override;

 private:
  int32_t count_ = 1;
};

// Skip a stream forward: while the current hit's article is smaller; while
// it comes before (article, offset); while its verse is smaller. Each
// answers the new current hit, null when the stream is exhausted.
const SearchWordHit* SkipToArticle(CSearchNode& stream, int32_t article);
const SearchWordHit* SkipToPosition(CSearchNode& stream, int32_t article, int32_t offset);
const SearchVerseHit* SkipToVerse(CSearchNode& stream, int32_t verse);

}  // namespace KardoRes
