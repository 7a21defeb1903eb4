// The key, reference and cross-reference operands.
#include <cstdio>
#include <string>

#include "core/unicode/utf8.h"
#include "refs/display/read_codes.h"
#include "refs/display/reference_display.h"
#include "refs/names/bible_name_maps.h"
#include "refs/system/bible_reference_data.h"
#include "search/textquery/operand_text.h"
#include "search/textquery/search_context.h"
#include "search/textquery/search_operands.h"
#include "text/match/ml_pattern.h"
#include "text/mlstring/mlstring.h"

namespace KardoRes {
namespace {

constexpr int kPlainLanguage = 1033;
// Each of these numbers is repeated inside the literal passed with it to FormatLabelled, so the
// two have to be changed together.
constexpr unsigned kKeyLabel = 109;
constexpr unsigned kRefLabel = 112;
constexpr unsigned kXRefLabel = 116;

// Text in language 1033 with its runs simplified, as every operand reads it.
CMLString operandText(const char16_t* text) {
  CMLString ml;
  ml.SetText(text, kPlainLanguage);
  ml.SimplifyLanguageRuns();
  return ml;
}

// The callers only ask whether there is more than one language, so room for two ids is enough.
int languageCount(const CMLString& text) {
  uint16_t ids[2] = {};
  return text.GetLanguages(ids, 2, true);
}

}  // namespace

// --- CSearchKey ---

CSearchKey::CSearchKey(CSearchContext* context) : CSearchOperand(context, kGivesWordHits) {}

// The pattern is stored only on success, so a refused text leaves the earlier pattern_ in place.
// The plain characters serve just the two tests for an empty text and a lone star; the pattern
// check and the pattern itself are made from ml.
int32_t CSearchKey::Parse(const char16_t* text) {
  const CMLString ml = operandText(text);
  const std::u16string characters = PlainCharacters(ml);
  if (characters.empty()) return kKeyEmpty;
  if (characters == u"*") return kKeyStarAlone;
  if (!CanCreateRegExpFromML(ml.GetText().c_str())) return kKeyNotPattern;
  CreateRegExpWFromML(ml, pattern_);
  return 0;
}

// Starts over on each call: the old reader and current hit go first, so every failing return
// leaves no stale hit behind. A request for verse hits alone finds nothing, as this operand gives
// word hits only.
int32_t CSearchKey::Evaluate(bool wordsWanted, bool /*versesWanted*/) {
  hits_.reset();
  SetCurrentWordHit(nullptr);
  ITextQueryIndexes* indexes = GetContext()->GetIndexes();
  if (!wordsWanted || indexes == nullptr || (indexes->GetIndexFlags() & ITextQueryIndexes::kPhraseIndex) == 0) {
    return kSearchNothingFound;
  }
  hits_ = indexes->FindKey(pattern_);
  if (hits_ == nullptr) return kSearchNothingFound;
  // A placeholder with article -1 stands as the current hit until NextWordHit is called.
  // ReadEachOnce and CopyThrough advance an operand once before they look at its hit, so they do
  // not pass the placeholder on.
  record_ = {-1, 0, 0};
  SetCurrentWordHit(&record_);
  return 0;
}

// Copies the reader's hit into record_, so the current hit points into this node and not into the
// reader's buffer. At the end of the hits the current hit becomes null, which is how the
// operators' loops know to stop.
const SearchWordHit* CSearchKey::NextWordHit() {
  const SearchWordHit* hit = hits_ != nullptr ? hits_->Next() : nullptr;
  if (hit == nullptr) {
    SetCurrentWordHit(nullptr);
    return nullptr;
  }
  record_ = *hit;
  SetCurrentWordHit(&record_);
  return &record_;
}

int32_t CSearchKey::GetWordHitIndex() const { return HitsRead(hits_.get()); }
int32_t CSearchKey::GetWordHitCount() const { return hits_ != nullptr ? hits_->GetCount() : 0; }

// Copies the flags and the pattern but not the reader, so the copy has no hits until it is
// evaluated itself.
std::unique_ptr<CSearchNode> CSearchKey::Clone() const {
  auto copy = std::make_unique<CSearchKey>(GetContext());
  copy->SetFlags(GetFlags());
  copy->pattern_ = pattern_;
  return copy;
}

bool CSearchKey::FormatText(CMLString& out) const {
  CMLString pattern;
  pattern.SetFromCLString(pattern_);
  CLString display(pattern_);
  BuildPatternDisplayText(pattern, display);
  CMLString content;
  content.SetFromCLString(display);
  FormatLabelled(out, kKeyLabel, "Operator.LoadString(109)", content);
  return true;
}

// --- CSearchRef ---

CSearchRef::CSearchRef(CSearchContext* context) : CSearchOperand(context, kGivesWordHits) {}

// Accepts text in a single language, and only if that language is kPlainLanguage. reference_ is
// assigned last, so a refused text keeps the earlier reference.
int32_t CSearchRef::Parse(const char16_t* text) {
  const CMLString ml = operandText(text);
  if (languageCount(ml) > 1) return kRefLanguage;
  if (PlainCharacters(ml).empty()) return kRefEmpty;
  CLString run;
  ml.ReadRun(0, run, -1);
  // Having one language does not settle which one it is, so the run's own id is tested as well.
  if (run.GetLangId() != kPlainLanguage) return kRefLanguage;
  const std::string reference = unicode::Utf8(StringUnits(run));
  if (reference.empty()) return kRefEmpty;
  refs::CExtRef parsed;
  const int32_t code = parsed.ParseDisplayText(reference, GetContext()->GetVersificationMap());
  // These three codes are reported as kRefEmpty, the same answer as for an empty text; any other
  // code lets the parsed reference through.
  if (code == refs::kRefFailed || code == refs::kReadNoBook || code == refs::kReadNothing) return kRefEmpty;
  reference_ = parsed;
  return 0;
}

// Unlike CSearchKey, this sets no placeholder: after a successful call the current hit is still
// null until NextWordHit is called.
int32_t CSearchRef::Evaluate(bool wordsWanted, bool /*versesWanted*/) {
  hits_.reset();
  SetCurrentWordHit(nullptr);
  ITextQueryIndexes* indexes = GetContext()->GetIndexes();
  if (!wordsWanted || indexes == nullptr || (indexes->GetIndexFlags() & ITextQueryIndexes::kReferenceIndex) == 0) {
    return kSearchNothingFound;
  }
  hits_ = indexes->FindReference(reference_);
  return hits_ != nullptr ? 0 : kSearchNothingFound;
}

// Hands on the reader's own pointer without copying it. The hit is therefore good only until the
// next call or until Evaluate drops the reader.
const SearchWordHit* CSearchRef::NextWordHit() {
  const SearchWordHit* hit = hits_ != nullptr ? hits_->Next() : nullptr;
  SetCurrentWordHit(hit);
  return hit;
}

int32_t CSearchRef::GetWordHitIndex() const { return HitsRead(hits_.get()); }
int32_t CSearchRef::GetWordHitCount() const { return hits_ != nullptr ? hits_->GetCount() : 0; }

std::unique_ptr<CSearchNode> CSearchRef::Clone() const {
  auto copy = std::make_unique<CSearchRef>(GetContext());
  copy->SetFlags(GetFlags());
  copy->reference_ = reference_;
  return copy;
}

bool CSearchRef::FormatText(CMLString& out) const {
  std::string text;
  const refs::CRefMap* map = reference_.GetRefMap();
  // A reference that carries no versification of its own is shown in that of the context, the one
  // Parse reads with.
  if (map == nullptr) map = GetContext()->GetVersificationMap();
  reference_.FormatDisplayText(text, refs::kShowMapName, map, refs::TheBibleNameMaps().FindMap());
  CMLString content;
  content.SetTextA(text.c_str(), kPlainLanguage);
  FormatLabelled(out, kRefLabel, "Operator.LoadString(112)", content);
  return true;
}

// --- CSearchXRef ---

CSearchXRef::CSearchXRef(CSearchContext* context) : CSearchOperand(context, kGivesVerseHits) {}

// No path returns 0. The name and number are still kept for a non-empty text in one language, so
// that FormatText can show them.
int32_t CSearchXRef::Parse(const char16_t* text) {
  const CMLString ml = operandText(text);
  if (languageCount(ml) > 1) return kXRefRefused;
  const std::u16string characters = PlainCharacters(ml);
  if (characters.empty()) return kXRefEmpty;
  // Read as name "," number, then refused: cross-references are not searched.
  const size_t comma = characters.find(u',');
  // Without a comma, find gives npos and substr takes the whole text as the name, while the number
  // stays 0.
  resourceName_ = unicode::Utf8(characters.substr(0, comma));
  number_ = 0;
  if (comma != std::u16string::npos) {
    // Reading stops at the first character that is not a digit: "name,12a" gives 12, and "name,
    // 12" gives 0 if the space is still there.
    for (size_t i = comma + 1; i < characters.size() && characters[i] >= u'0' && characters[i] <= u'9'; ++i) {
      if (number_ > 0x7FFFFFFF / 10) break;
      number_ = number_ * 10 + (characters[i] - u'0');
    }
  }
  return kXRefRefused;
}

int32_t CSearchXRef::Evaluate(bool /*wordsWanted*/, bool /*versesWanted*/) {
  SetCurrentVerseHit(nullptr);
  return kSearchNothingFound;
}

const SearchVerseHit* CSearchXRef::NextVerseHit() {
  SetCurrentVerseHit(nullptr);
  return nullptr;
}

std::unique_ptr<CSearchNode> CSearchXRef::Clone() const {
  auto copy = std::make_unique<CSearchXRef>(GetContext());
  copy->SetFlags(GetFlags());
  copy->resourceName_ = resourceName_;
  copy->number_ = number_;
  return copy;
}

bool CSearchXRef::FormatText(CMLString& out) const {
  // A 64-bit long takes at most 20 characters with its sign, so 24 leaves room for the terminator.
  char number[24];
  std::snprintf(number, sizeof number, "%li", number_);
  // Rebuilds the name, comma and number form that Parse reads; a text given without a number comes
  // out as "name,0".
  const std::string text = resourceName_ + "," + number;
  CMLString content;
  content.SetTextA(text.c_str(), kPlainLanguage);
  FormatLabelled(out, kXRefLabel, "Operator.LoadString(116)", content);
  return true;
}

}  // namespace KardoRes
