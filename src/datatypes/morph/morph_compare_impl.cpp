/*
 * Answers two questions about a pair of morphology codes: how they are ordered, as relation bits,
 * and whether they agree on listed terms. Both paths parse left before right through ParseMorph
 * and stop at the first text that is no code. CompareCodes then maps the outcome of the scheme's
 * comparison to bits. EvaluateOperation splits the operation text, takes its flags from the
 * keyword and leaves the remaining fields to EvaluateAgreement, which asks the scheme term by
 * term.
 */
#include "datatypes/morph/morph_compare_impl.h"

#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "morph/agree/morph_trace.h"
#include "morph/core/parsed_morph.h"

namespace DataTypeStockImpl {

namespace detail {

constexpr const char* kTraceSource = "DataTypeStockImpl/QelMorphCompareImpl";

// "MorphCompareImpl\t" + what + the text, only while tracing is on.
void TraceMorphCompare(int line, const char* operation, const char* what, std::u16string_view text) {
  // Tested before the message is put together, so a disabled trace builds no strings.
  if (!MorphUtil::MorphTraceEnabled()) return;
  MorphUtil::MorphTrace(__FILE__, line, operation, kTraceSource,
                        std::string("MorphCompareImpl\t") + what + MorphUtil::TraceText(text));
}

// A null pointer reads as empty text; a string_view must not be built from null.
std::u16string_view TextOf(const char16_t* text) {
  return text ? std::u16string_view(text) : std::u16string_view();
}

// Fields between ':'; a run of ':' separates two fields and none is empty.
std::vector<MorphUtil::MorphText> SplitFields(std::u16string_view text) {
  std::vector<MorphUtil::MorphText> fields;
  size_t start = 0;
  // "agree::gender:" gives "agree" and "gender": the second ':' is found at its own start
  // position, so nothing is added for it.
  while (start < text.size()) {
    size_t end = text.find(u':', start);
    if (end == std::u16string_view::npos) end = text.size();
    if (end > start) fields.push_back(MorphUtil::MakeText(text.substr(start, end - start)));
    // After the last field this is one past the size, which ends the loop before another substr.
    start = end + 1;
  }
  return fields;
}

struct AgreeKeyword {
  std::u16string_view keyword;
  uint32_t flags;
};

// Matched exactly, case and all.
constexpr AgreeKeyword kAgreeKeywords[] = {
    {u"agree", 0},
    {u"not-agree", kMorphAgreeNotOperation},
    {u"strict-agree", kMorphAgreeStrictOperation},
    {u"strict-not-agree", kMorphAgreeStrictOperation | kMorphAgreeNotOperation},
};

// The entry belongs to a constant table, so the pointer stays valid; null means the keyword is
// unknown.
const AgreeKeyword* FindKeyword(std::u16string_view keyword) {
  for (const AgreeKeyword& entry : kAgreeKeywords) {
    if (entry.keyword == keyword) return &entry;
  }
  return nullptr;
}

// Shortens the caller's view, not the text behind it, and leaves the view alone when the prefix is
// missing.
bool RemovePrefix(std::u16string_view& text, std::u16string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

}  // namespace detail

// An outcome with setCompared can only give the equal bit, and only when it matched with neither
// less nor greater set. Otherwise the first of less, equal and greater decides. The mask filters
// last: equal codes asked only about kCompareOrderedBefore give 0.
uint32_t MorphCompareRelations(const MorphUtil::MorphCompareOutcome* outcome, uint32_t mask) {
  if (outcome == nullptr) return 0;
  if (outcome->setCompared) {
    return outcome->matched && !outcome->less && !outcome->greater ? mask & kCompareOrderedEqual : 0;
  }
  if (outcome->less) return mask & kCompareOrderedBefore;
  if (outcome->equal) return mask & kCompareOrderedEqual;
  if (outcome->greater) return mask & kCompareOrderedAfter;
  return 0;
}

std::shared_ptr<MorphUtil::CParsedMorph> CMorphCompareCore::ParseMorph(const char16_t* text, Side side,
                                                                       const char* operation) {
  const MorphUtil::MorphText code = MorphUtil::MakeText(detail::TextOf(text));
  std::shared_ptr<MorphUtil::CParsedMorph> parsed = CreateParsedMorph();
  // The order matters: ValidateParsedMorph sees a code only after Parse has filled it. A refusal
  // by either is traced and answered alike.
  if (parsed && parsed->Parse(code) && ValidateParsedMorph(code, *parsed)) return parsed;
  detail::TraceMorphCompare(__LINE__, operation,
                            side == Side::kLeft ? "Can't Parse Left Morph: \t" : "Can't Parse Right Morph: \t",
                            code.view());
  return nullptr;
}

HRESULT CMorphCompareCore::CompareCodes(const char16_t* left, const char16_t* right, uint32_t mask,
                                        uint32_t* relations) {
  if (relations == nullptr) return E_POINTER;
  *relations = 0;
  const auto leftCode = ParseMorph(left, Side::kLeft, "Compare");
  if (!leftCode) return S_OK;
  const auto rightCode = ParseMorph(right, Side::kRight, "Compare");
  if (!rightCode) return S_OK;
  // Codes with different prefixes are not comparable, so no relation is reported, whatever the
  // mask asks for.
  if (leftCode->GetPrefix() != rightCode->GetPrefix()) return S_OK;
  MorphUtil::MorphCompareOutcome outcome;
  CompareParsedMorphs(*leftCode, *rightCode, outcome);
  *relations = MorphCompareRelations(&outcome, mask);
  return S_OK;
}

// For "strict-agree:gender:number" the first field supplies the flag kMorphAgreeStrictOperation,
// and "gender" and "number" become the terms.
CMorphCompareCore::OperationAnswer CMorphCompareCore::EvaluateOperation(const char16_t* left,
                                                                        const char16_t* right,
                                                                        const char16_t* operation) {
  const std::u16string_view text = detail::TextOf(operation);
  std::vector<MorphUtil::MorphText> fields = detail::SplitFields(text);
  // Empty fields are not counted, so "agree:" has one field and goes to the relation names, like
  // plain "agree". No code has been parsed by then.
  if (fields.size() < 2) return OperationAnswer::kRelationName;
  const detail::AgreeKeyword* keyword = detail::FindKeyword(fields.front().view());
  if (keyword == nullptr) {
    detail::TraceMorphCompare(__LINE__, "CompareEx", "Unsupported Operation Specified:\t", text);
    return OperationAnswer::kFails;  // no relation name holds a ':'
  }
  const auto leftCode = ParseMorph(left, Side::kLeft, "CompareEx");
  if (!leftCode) return OperationAnswer::kFails;
  const auto rightCode = ParseMorph(right, Side::kRight, "CompareEx");
  if (!rightCode) return OperationAnswer::kFails;
  // The span points into fields, which must stay unchanged while the terms are evaluated.
  const std::span<const MorphUtil::MorphText> terms(fields.data() + 1, fields.size() - 1);
  return EvaluateAgreement(*leftCode, *rightCode, terms, keyword->flags) ? OperationAnswer::kHolds
                                                                         : OperationAnswer::kFails;
}

// All tested terms must agree; the first that does not ends the run.
bool CMorphCompareCore::EvaluateAgreement(const MorphUtil::CParsedMorph& left,
                                          const MorphUtil::CParsedMorph& right,
                                          std::span<const MorphUtil::MorphText> terms, uint32_t flags) {
  if (terms.empty()) return false;
  try {
    for (const MorphUtil::MorphText& term : terms) {
      // A suffix term is not tested itself. Its bits join flags for the terms after it, so terms
      // before it are tested without them. The hook sees the term with any prefix still on it.
      if (const uint32_t termFlags = GetTermFlags(term); termFlags != 0) {
        flags |= termFlags;
        continue;
      }
      // A copy, so prefix bits stay with this one term. With no flags so far, "strict-not-gender"
      // tests "gender" with 0x2 | 0x8 = 0xA, while "not-strict-gender" tests "strict-gender" with
      // 0x8.
      uint32_t ownFlags = flags;
      std::u16string_view word = term.view();
      // "strict-" is recognised before "not-" only.
      if (detail::RemovePrefix(word, u"strict-")) ownFlags |= kMorphAgreeStrictTerm;
      if (detail::RemovePrefix(word, u"not-")) ownFlags |= kMorphAgreeNotTerm;
      if (!AgreeTerm(left, right, MorphUtil::MakeText(word), ownFlags)) return false;
    }
    return true;
  } catch (const std::bad_alloc&) {
    // Running out of memory says nothing about the codes, so it is not turned into an answer.
    throw;
  } catch (...) {
    // A failed test must not read as agreement.
    detail::TraceMorphCompare(__LINE__, "CompareEx", "Agreement Test Failed:\t", left.GetText().view());
    return false;
  }
}

}  // namespace DataTypeStockImpl
