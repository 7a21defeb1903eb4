#pragma once

// The interpreter a template-defined data type renders and parses with: the
// standard macro sets plus the data-type macros (Table, Field, HasField,
// Format, UnFormat, StNdRdTh, TableIndex, IfGroup, SubType). It holds the
// fields of the reference being rendered, the scheme and the requested forms
// and language while an evaluation runs, and the counters from which a parse
// attempt's confidence is worked out.

#include <cstdint>
#include <vector>

#include "diesel/interp/diesel_parser.h"
#include "diesel/scheme/diesel_scheme.h"

class CSRDieselRenderer : public Diesel::DieselParserBase {
 public:
  // The table score before any TableIndex ran.
  static constexpr uint32_t kNoTableScore = CDieselScheme::kNoScore;

  CSRDieselRenderer() = default;

  // The six standard sets in the hosts' order, then the data-type macros.
  void AddMacroLibrary();

  // The parser's Reset, and no fields, sub-type or score either: the
  // renderer as it was after AddMacroLibrary and KeepMacroLibrary.
  void Reset();

  // Expands every call in text in place with scheme's tables and the
  // requested forms (names separated by spaces) and language. A null scheme
  // throws E_INVALIDARG; Diesel errors pass to the caller, the scheme,
  // forms and language being dropped either way.
  void Evaluate(const CDieselScheme* scheme, unicode::ustring& text, const unicode::ustring& forms,
                const unicode::ustring& language);

  // Starts a parse attempt; failed marks it as one that scores 0.
  void ResetScore(bool failed);
  // The attempt's confidence, 0 to 100: the share of IfGroup tests that held,
  // weighed one to nine with the mean TableIndex score when there was one;
  // 0 for an attempt that tested nothing or failed.
  uint32_t GetScore() const;

  void SetSubType(const unicode::ustring& subType) { subType_ = subType; }
  const unicode::ustring& GetSubType() const { return subType_; }

  void ClearFields() { fields_.clear(); }
  // Appends a field; answers the new count.
  int32_t AddField(const unicode::ustring& field);
  int32_t GetFieldCount() const { return static_cast<int32_t>(fields_.size()); }

  // What the macros use.
  // Field number (from 1); "-1" for a number without a field.
  unicode::ustring GetField(int32_t number) const;
  // The scheme's title, or empty outside an evaluation.
  unicode::ustring LookUpTitle(const unicode::ustring& table, int32_t number) const;
  // The scheme's title number for text (0 for none), its score joining the
  // running mean of the attempt's table scores; a table the scheme lacks
  // counts as a score of 0. 0, counting nothing, outside an evaluation.
  int32_t LookUpTableIndex(const unicode::ustring& table, const unicode::ustring& text);
  // An IfGroup test ran, and one held; neither counts once the attempt
  // failed.
  void CountGroupTested();
  void CountGroupMatched();
  // Makes the current attempt score 0.
  void MarkFailed() { ResetScore(true); }

 private:
  class EvaluationScope;

  std::vector<unicode::ustring> fields_;
  const CDieselScheme* scheme_ = nullptr;
  unicode::ustring forms_;
  unicode::ustring language_;
  int32_t groupsTested_ = -1;
  int32_t groupsMatched_ = 0;
  uint32_t tableLookups_ = 0;
  uint32_t tableScore_ = kNoTableScore;
  bool failed_ = false;
  unicode::ustring subType_;
};
