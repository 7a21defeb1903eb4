// The boolean operators of the text query language. AND, OR, XOR and ANDNOT
// decide which articles (word hits) or verses (verse hits) qualify and pass
// on the operands' hits inside them; ANDEQUALS and NOTEQUALS keep the hits
// of their first operand that do or do not coincide with the others'.
// With one operand each copies that operand's stream.
#pragma once

#include <cstdint>
#include <memory>

#include "search/textquery/search_node.h"

namespace KardoRes {

class CSearchOperatorAND : public CSearchOperator {
 public:
  explicit CSearchOperatorAND(CSearchContext* context, int32_t operandCount = 2)
      : CSearchOperator(context, kGivesWordHits | kGivesVerseHits, operandCount) {}

  std::unique_ptr<CSearchNode> Clone() const override { return CloneAs<CSearchOperatorAND>(); }
  bool CanAbsorb(const CSearchOperator& child, bool basePosition) const override;
  int32_t GetPrecedence() const override { return 2; }
  int32_t GetStringID() const override { return 103; }
  const char* GetKeyword() const override { return "AND"; }

 protected:
  int32_t EvaluateWords(CSearchNodeArray& operands) override;
  int32_t EvaluateVerses(CSearchNodeArray& operands) override;
};

// Absorbs nothing: see CanAbsorb.
class CSearchOperatorOR : public CSearchOperator {
 public:
  explicit CSearchOperatorOR(CSearchContext* context, int32_t operandCount = 2)
      : CSearchOperator(context, kGivesWordHits | kGivesVerseHits, operandCount) {}

  std::unique_ptr<CSearchNode> Clone() const override { return CloneAs<CSearchOperatorOR>(); }
  bool CanAbsorb(const CSearchOperator& child, bool basePosition) const override;
  int32_t GetPrecedence() const override { return 5; }
  int32_t GetStringID() const override { return 110; }
  const char* GetKeyword() const override { return "OR"; }

 protected:
  int32_t EvaluateWords(CSearchNodeArray& operands) override;
  int32_t EvaluateVerses(CSearchNodeArray& operands) override;
};

// Two operands; never absorbs.
class CSearchOperatorXOR : public CSearchOperator {
 public:
  explicit CSearchOperatorXOR(CSearchContext* context, int32_t operandCount = 2)
      : CSearchOperator(context, kGivesWordHits | kGivesVerseHits, operandCount) {}

  std::unique_ptr<CSearchNode> Clone() const override { return CloneAs<CSearchOperatorXOR>(); }
  bool CanAbsorb(const CSearchOperator&, bool) const override { return false; }
  int32_t GetPrecedence() const override { return 6; }
  int32_t GetStringID() const override { return 115; }
  const char* GetKeyword() const override { return "XOR"; }

 protected:
  int32_t EvaluateWords(CSearchNodeArray& operands) override;
  int32_t EvaluateVerses(CSearchNodeArray& operands) override;
};

// The first operand of the query text is the base; the others exclude.
class CSearchOperatorANDNOT : public CSearchOperator {
 public:
  explicit CSearchOperatorANDNOT(CSearchContext* context, int32_t operandCount = 2)
      : CSearchOperator(context, kGivesWordHits | kGivesVerseHits, operandCount) {}

  std::unique_ptr<CSearchNode> Clone() const override { return CloneAs<CSearchOperatorANDNOT>(); }
  bool CanAbsorb(const CSearchOperator& child, bool basePosition) const override;
  int32_t GetPrecedence() const override { return 2; }
  int32_t GetStringID() const override { return 106; }
  const char* GetKeyword() const override { return "ANDNOT"; }

 protected:
  int32_t EvaluateWords(CSearchNodeArray& operands) override;
  int32_t EvaluateVerses(CSearchNodeArray& operands) override;
};

// Keeps base hits that every other operand overlaps, widened to the
// overlapping hits. Absorbs nothing.
class CSearchOperatorANDEQUALS : public CSearchOperator {
 public:
  explicit CSearchOperatorANDEQUALS(CSearchContext* context, int32_t operandCount = 2)
      : CSearchOperator(context, kGivesWordHits | kGivesVerseHits, operandCount) {}

  std::unique_ptr<CSearchNode> Clone() const override { return CloneAs<CSearchOperatorANDEQUALS>(); }
  bool CanAbsorb(const CSearchOperator& child, bool basePosition) const override;
  int32_t GetPrecedence() const override { return 3; }
  int32_t GetStringID() const override { return 104; }
  const char* GetKeyword() const override { return "ANDEQUALS"; }

 protected:
  int32_t EvaluateWords(CSearchNodeArray& operands) override;
  int32_t EvaluateVerses(CSearchNodeArray& operands) override;
};

// Keeps base hits that no other operand overlaps.
class CSearchOperatorNOTEQUALS : public CSearchOperator {
 public:
  explicit CSearchOperatorNOTEQUALS(CSearchContext* context, int32_t operandCount = 2)
      : CSearchOperator(context, kGivesWordHits | kGivesVerseHits, operandCount) {}

  std::unique_ptr<CSearchNode> Clone() const override { return CloneAs<CSearchOperatorNOTEQUALS>(); }
  bool CanAbsorb(const CSearchOperator& child, bool basePosition) const override;
  int32_t GetPrecedence() const override { return 3; }
  int32_t GetStringID() const override { return 105; }
  const char* GetKeyword() const override { return "NOTEQUALS"; }

 protected:
  int32_t EvaluateWords(CSearchNodeArray& operands) override;
  int32_t EvaluateVerses(CSearchNodeArray& operands) override;
};

}  // namespace KardoRes
