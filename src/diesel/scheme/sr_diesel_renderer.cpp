/*
 * Runs Diesel text against a scheme and turns what the macros report back into a confidence score.
 * Evaluate lends the scheme, forms and language to the renderer while ExpandText runs, and the
 * macros reach them through the lookup methods. Fields, sub-type and counters outlive an
 * evaluation, so fields are added before it, ResetScore comes before a parse attempt and GetScore
 * after it.
 */
#include "diesel/scheme/sr_diesel_renderer.h"

#include <climits>

#include "core/com/check.h"
#include "diesel/macros/standard_macros.h"
#include "diesel/scheme/data_type_macros.h"

// The scheme, forms and language belong to one evaluation: they are dropped
// however it ends, so no macro run later sees a scheme that may be gone.
class CSRDieselRenderer::EvaluationScope {
 public:
  EvaluationScope(CSRDieselRenderer& renderer, const CDieselScheme* scheme, const unicode::ustring& forms,
                  const unicode::ustring& language)
      : renderer_(renderer) {
    renderer_.scheme_ = scheme;
    renderer_.forms_ = forms;
    renderer_.language_ = language;
  }
  EvaluationScope(const EvaluationScope&) = delete;
  EvaluationScope& operator=(const EvaluationScope&) = delete;
  // Clears instead of restoring earlier values, so an evaluation started inside another on the
  // same renderer would leave the outer one without its scheme.
  ~EvaluationScope() {
    renderer_.scheme_ = nullptr;
    renderer_.forms_.clear();
    renderer_.language_.clear();
  }

 private:
  CSRDieselRenderer& renderer_;
};

void CSRDieselRenderer::AddMacroLibrary() {
  Diesel::AddDieselStandardMacros(*this);
  Diesel::AddDieselDataTypeMacros(*this);
}

void CSRDieselRenderer::Reset() {
  DieselParserBase::Reset();
  fields_.clear();
  subType_.clear();
  ResetScore(false);
}

void CSRDieselRenderer::Evaluate(const CDieselScheme* scheme, unicode::ustring& text, const unicode::ustring& forms,
                                 const unicode::ustring& language) {
  CheckArgument(scheme != nullptr);
  const EvaluationScope scope(*this, scheme, forms, language);
  ExpandText(text);
}

void CSRDieselRenderer::ResetScore(bool failed) {
  groupsTested_ = -1;
  groupsMatched_ = 0;
  tableLookups_ = 0;
  tableScore_ = kNoTableScore;
  failed_ = failed;
}

uint32_t CSRDieselRenderer::GetScore() const {
  if (failed_) return 0;
  if (groupsTested_ > 0) {
    // Works in tenths of a percent and rounds half up: 2 of 3 tests give 666, then 671 / 10 = 67.
    const int64_t groupPercent = (int64_t{groupsMatched_} * 1000 / groupsTested_ + 5) / 10;
    if (tableScore_ == kNoTableScore) return static_cast<uint32_t>(groupPercent);
    // The added 50 rounds to the nearest whole: table score 80 with group percent 67 gives (7200 +
    // 670 + 50) / 100 = 79.
    return static_cast<uint32_t>((uint64_t{tableScore_} * 90 + static_cast<uint64_t>(groupPercent) * 10 + 50) / 100);
  }
  return tableScore_ == kNoTableScore ? 0 : tableScore_;
}

int32_t CSRDieselRenderer::AddField(const unicode::ustring& field) {
  fields_.push_back(field);
  return GetFieldCount();
}

unicode::ustring CSRDieselRenderer::GetField(int32_t number) const {
  if (number < 1 || number > GetFieldCount()) return unicode::ustring(u"-1");
  return fields_[static_cast<size_t>(number - 1)];
}

unicode::ustring CSRDieselRenderer::LookUpTitle(const unicode::ustring& table, int32_t number) const {
  if (!scheme_) return {};
  return scheme_->LookUpTitle(table, forms_, language_, number);
}

int32_t CSRDieselRenderer::LookUpTableIndex(const unicode::ustring& table, const unicode::ustring& text) {
  if (!scheme_) return 0;
  uint32_t score = CDieselScheme::kNoScore;
  const int32_t number = scheme_->LookUpTitleIndex(table, text, score);
  // A table the scheme lacks matched nothing: it weighs in as 0, not as
  // the "none" marker, which would swamp the mean.
  if (score == CDieselScheme::kNoScore) score = 0;
  if (tableScore_ == kNoTableScore) tableScore_ = 0;
  // The old mean is weighted by the lookups behind it, and each step rounds down: scores 100, 50
  // and 0 give 100, 75, then 50.
  tableScore_ = static_cast<uint32_t>((uint64_t{tableLookups_} * tableScore_ + score) / (uint64_t{tableLookups_} + 1));
  ++tableLookups_;
  return number;
}

void CSRDieselRenderer::CountGroupTested() {
  if (failed_) return;
  if (groupsTested_ == -1) groupsTested_ = 0;
  // Renders never reset the counters; a long-lived renderer stops counting
  // rather than overflow.
  if (groupsTested_ < INT32_MAX) ++groupsTested_;
}

void CSRDieselRenderer::CountGroupMatched() {
  // Matches stay at or below tests, which keeps the group share within 100 percent; a match
  // reported before a test is dropped, as 0 is not below -1.
  if (!failed_ && groupsMatched_ < groupsTested_) ++groupsMatched_;
}
