// The counted operators of the text query language: AFTER (the first operand
// within n units after the second), BEFORE (the first within n units before
// the second) and WITHIN (all operands within n units of each other), each
// counted in words or in verses. Word windows come from the title's word
// steps (IArticleWords of the search context), verse windows from the
// versification. Each keeps the hits that qualify and the partner hits that
// justify them.
#pragma once

#include <cstdint>
#include <memory>

#include "search/textquery/search_node.h"

namespace KardoRes {

// Counted in words: word hits, and verse hits placed by article and offset.
class CSearchOperatorAFTERWORD : public CSearchOperatorParam {
 public:
  explicit CSearchOperatorAFTERWORD(CSearchContext* context, int32_t operandCount = 2)
      : CSearchOperatorParam(context, kGivesWordHits | kGivesVerseHits, operandCount) {}

  std::unique_ptr<CSearchNode> Clone() const override { return CloneAs<CSearchOperatorAFTERWORD>(); }
  bool CanAbsorb(const CSearchOperator&, bool) const override { return false; }
  int32_t GetPrecedence() const override { return 4; }
  int32_t GetStringID() const override { return 101; }
  const char* GetKeyword() const override { return "AFTERWORD"; }

 protected:
  int32_t EvaluateWords(CSearchNodeArray& operands) override;
  int32_t EvaluateVerses(CSearchNodeArray& operands) override;
};

class CSearchOperatorBEFOREWORD : public CSearchOperatorParam {
 public:
  explicit CSearchOperatorBEFOREWORD(CSearchContext* context, int32_t operandCount = 2)
      : CSearchOperatorParam(context, kGivesWordHits | kGivesVerseHits, operandCount) {}

  std::unique_ptr<CSearchNode> Clone() const override { return CloneAs<CSearchOperatorBEFOREWORD>(); }
  bool CanAbsorb(const CSearchOperator&, bool) const override { return false; }
  int32_t GetPrecedence() const override { return 4; }
  int32_t GetStringID() const override { return 107; }
  const char* GetKeyword() const override { return "BEFOREWORD"; }

 protected:
  int32_t EvaluateWords(CSearchNodeArray& operands) override;
  int32_t EvaluateVerses(CSearchNodeArray& operands) override;
};

// Absorbs a WITHINWORD child of the same count.
class CSearchOperatorWITHINWORD : public CSearchOperatorParam {
 public:
  explicit CSearchOperatorWITHINWORD(CSearchContext* context, int32_t operandCount = 2)
      : CSearchOperatorParam(context, kGivesWordHits | kGivesVerseHits, operandCount) {}

  std::unique_ptr<CSearchNode> Clone() const override { return CloneAs<CSearchOperatorWITHINWORD>(); }
  int32_t GetPrecedence() const override { return 4; }
  int32_t GetStringID() const override { return 113; }
  const char* GetKeyword() const override { return "WITHINWORD"; }

 protected:
  int32_t EvaluateWords(CSearchNodeArray& operands) override;
  int32_t EvaluateVerses(CSearchNodeArray& operands) override;
};

// Counted in verses: verse hits only. AFTER and BEFORE keep two operands,
// so they absorb nothing.
class CSearchOperatorAFTERVERSE : public CSearchOperatorParam {
 public:
  explicit CSearchOperatorAFTERVERSE(CSearchContext* context, int32_t operandCount = 2)
      : CSearchOperatorParam(context, kGivesVerseHits, operandCount) {}

  std::unique_ptr<CSearchNode> Clone() const override { return CloneAs<CSearchOperatorAFTERVERSE>(); }
  bool CanAbsorb(const CSearchOperator&, bool) const override { return false; }
  int32_t GetPrecedence() const override { return 4; }
  int32_t GetStringID() const override { return -1; }
  const char* GetKeyword() const override { return "AFTERVERSE"; }

 protected:
  int32_t EvaluateWords(CSearchNodeArray&) override { return 0; }
  int32_t EvaluateVerses(CSearchNodeArray& operands) override;
};

class CSearchOperatorBEFOREVERSE : public CSearchOperatorParam {
 public:
  explicit CSearchOperatorBEFOREVERSE(CSearchContext* context, int32_t operandCount = 2)
      : CSearchOperatorParam(context, kGivesVerseHits, operandCount) {}

  std::unique_ptr<CSearchNode> Clone() const override { return CloneAs<CSearchOperatorBEFOREVERSE>(); }
  bool CanAbsorb(const CSearchOperator&, bool) const override { return false; }
  int32_t GetPrecedence() const override { return 4; }
  int32_t GetStringID() const override { return 108; }
  const char* GetKeyword() const override { return "BEFOREVERSE"; }

 protected:
  int32_t EvaluateWords(CSearchNodeArray&) override { return 0; }
  int32_t EvaluateVerses(CSearchNodeArray& operands) override;
};

class CSearchOperatorWITHINVERSE : public CSearchOperatorParam {
 public:
  explicit CSearchOperatorWITHINVERSE(CSearchContext* context, int32_t operandCount = 2)
      : CSearchOperatorParam(context, kGivesVerseHits, operandCount) {}

  std::unique_ptr<CSearchNode> Clone() const override { return CloneAs<CSearchOperatorWITHINVERSE>(); }
  int32_t GetPrecedence() const override { return 4; }
  int32_t GetStringID() const override { return 114; }
  const char* GetKeyword() const override { return "WITHINVERSE"; }

 protected:
  int32_t EvaluateWords(CSearchNodeArray&) override { return 0; }
  int32_t EvaluateVerses(CSearchNodeArray& operands) override;
};

}  // namespace KardoRes
