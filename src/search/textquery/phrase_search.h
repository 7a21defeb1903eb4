// Phrases of the text query language: PHRASE(in the beginning) finds the
// words of the phrase next to each other in their order. CSearchPhrase keeps
// the phrase; preparing the query turns it into a CSearchOperatorPHRASEAND
// over one word operand per phrase word (per language, under an OR, when
// the search expands phrases over languages), whose hits become the
// phrase's.
#pragma once

#include <cstdint>
#include <memory>

#include "search/textquery/boolean_operators.h"
#include "text/lstring/lstring.h"
#include "text/mlstring/mlstring.h"

namespace KardoRes {

inline constexpr int32_t kPhraseWithoutWord = -104;
inline constexpr int32_t kPhraseLanguages = -105;

// Adjacent sequences of its operands' hits in operand order (position 0 is
// the first word): at most 6 units between one word's end and the next
// word's start, 4 with the close-phrase switch.
class CSearchOperatorPHRASEAND : public CSearchOperatorAND {
 public:
  static constexpr int32_t kGap = 6;
  static constexpr int32_t kCloseGap = 4;

  explicit CSearchOperatorPHRASEAND(CSearchContext* context, int32_t operandCount = 2)
      : CSearchOperatorAND(context, operandCount) {}

  std::unique_ptr<CSearchNode> Clone() const override { return CloneAs<CSearchOperatorPHRASEAND>(); }
  bool CanAbsorb(const CSearchOperator&, bool) const override { return false; }
  int32_t GetPrecedence() const override { return 1; }
  int32_t GetStringID() const override { return 0; }

 protected:
  int32_t EvaluateWords(CSearchNodeArray& operands) override;
  int32_t EvaluateVerses(CSearchNodeArray& operands) override;
};

class CSearchPhrase : public CSearchOperator {
 public:
  // Types of characters the phrase steps leave out or turn into spaces.
  static constexpr int kSpaceType = 3;

  // Operand count 0 until prepared.
  explicit CSearchPhrase(CSearchContext* context)
      : CSearchOperator(context, kGivesWordHits | kGivesVerseHits, 0) {}

  // 0, kPhraseWithoutWord or kPhraseLanguages.
  int32_t Parse(const char16_t* text);
  // Stores the phrase and its comparison text; kPhraseWithoutWord when it
  // holds no word.
  int32_t SetPhrase(const CLString& phrase);
  const CLString& GetPhrase() const { return phrase_; }
  const CMLString& GetComparisonText() const { return comparison_; }
  int32_t GetWordCount() const { return wordCount_; }
  bool IsClosePhrase() const;

  std::unique_ptr<CSearchNode> Clone() const override { return CloneAs<CSearchPhrase>(); }
  // Expands into the words and their PHRASEAND; answers the entries to step
  // over.
  int32_t Prepare(CObArray2& list, int32_t index) override;
  bool CanAbsorb(const CSearchOperator&, bool) const override { return false; }
  // Writes nothing.
  bool FormatText(CMLString& out, const CObArray2& list, int32_t lastOperandIndex) const override;
  int32_t GetPrecedence() const override { return 0; }
  int32_t GetStringID() const override { return 111; }
  const char* GetKeyword() const override { return "PHRASE"; }

 protected:
  // A prepared phrase takes its one operator operand's hits; its own text
  // check is not run, so these only copy an operand through.
  int32_t EvaluateWords(CSearchNodeArray& operands) override;
  int32_t EvaluateVerses(CSearchNodeArray& operands) override;

 private:
  // The words of the phrase in language, as the word operands look them up.
  std::vector<CLString> SplitWords(int languageId) const;
  // Nodes for one language: its words (the first nearest the PHRASEAND),
  // the PHRASEAND and, with newPhrase, a phrase in that language.
  void AppendExpansion(std::vector<CSearchNode*>& nodes, const std::vector<CLString>& words, int languageId,
                       bool newPhrase) const;

  CLString phrase_;
  int32_t wordCount_ = 0;
  CMLString comparison_;
};

}  // namespace KardoRes
