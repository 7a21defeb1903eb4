// The compare implementation of the morphology data types ("af-morph",
// "hvr-morph+he", ...): one template that turns a scheme's code comparison
// into relation bits and runs the agreement operations ("agree:gender:number")
// on top of the scheme's agreement function. A scheme class names its parsed
// code class and functions through the hooks below (morph_compares.h).
//
// Compare and CompareEx catch nothing: an exception from the string or parse
// layer reaches the caller. Only the agreement evaluator catches, and then
// answers "does not agree" (out of memory still propagates).
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "core/com/component.h"
#include "core/datatypes/compare_ex_impl.h"
#include "core/interfaces/datatypes.h"
#include "morph/core/morph_element.h"
#include "morph/core/morph_text.h"

namespace MorphUtil {
class CParsedMorph;
}

namespace DataTypeStockImpl {

// Flags of the agreement operations, beside the suffix bits of the schemes.
inline constexpr uint32_t kMorphAgreeStrictOperation = 0x1;
inline constexpr uint32_t kMorphAgreeStrictTerm = 0x2;
inline constexpr uint32_t kMorphAgreeNotOperation = 0x4;
inline constexpr uint32_t kMorphAgreeNotTerm = 0x8;

// Relation bits of an outcome within `mask`; an inexact match never orders.
uint32_t MorphCompareRelations(const MorphUtil::MorphCompareOutcome* outcome, uint32_t mask);

// The scheme-independent half of the template: parsing, the relation
// mapping and the operation language, over the scheme's hooks.
class CMorphCompareCore {
 public:
  CMorphCompareCore(const CMorphCompareCore&) = delete;
  CMorphCompareCore& operator=(const CMorphCompareCore&) = delete;

  // Always 0 (E_POINTER for a null out); a failure shows as no relation.
  HRESULT CompareCodes(const char16_t* left, const char16_t* right, uint32_t mask,
                       uint32_t* relations);

  enum class OperationAnswer { kHolds, kFails, kRelationName };
  // An agreement operation answered, or kRelationName when the text has
  // fewer than two fields and goes to the relation names.
  OperationAnswer EvaluateOperation(const char16_t* left, const char16_t* right,
                                    const char16_t* operation);

  // Runs the terms of one agreement operation with the operation's flags.
  bool EvaluateAgreement(const MorphUtil::CParsedMorph& left, const MorphUtil::CParsedMorph& right,
                         std::span<const MorphUtil::MorphText> terms, uint32_t flags);

 protected:
  CMorphCompareCore() = default;
  virtual ~CMorphCompareCore() = default;

  // A new, empty parsed code of the scheme's class.
  virtual std::shared_ptr<MorphUtil::CParsedMorph> CreateParsedMorph() = 0;
  // Asked after a successful parse.
  virtual bool ValidateParsedMorph(const MorphUtil::MorphText& /*text*/,
                                   const MorphUtil::CParsedMorph& /*parsed*/) {
    return true;
  }
  virtual void CompareParsedMorphs(const MorphUtil::CParsedMorph& /*left*/,
                                   const MorphUtil::CParsedMorph& /*right*/,
                                   MorphUtil::MorphCompareOutcome& /*outcome*/) {}
  virtual bool AgreeTerm(const MorphUtil::CParsedMorph& /*left*/,
                         const MorphUtil::CParsedMorph& /*right*/,
                         const MorphUtil::MorphText& /*term*/, uint32_t /*flags*/) {
    return false;
  }
  // The bit of a suffix term, which applies to the later terms; 0 for a term
  // that is tested.
  virtual uint32_t GetTermFlags(const MorphUtil::MorphText& /*term*/) { return 0; }

 private:
  enum class Side { kLeft, kRight };
  // The parsed code, or null (after its trace line) when the text is no code.
  std::shared_ptr<MorphUtil::CParsedMorph> ParseMorph(const char16_t* text, Side side,
                                                      const char* operation);
};

template <class Derived>
class CQelMorphCompareImpl
    : public Component<Derived, IQelDataTypeCompare, IQelDataTypeCompareEx>,
      public IQelDataTypeCompareExImpl<CQelMorphCompareImpl<Derived>>,
      public CMorphCompareCore {
 public:
  HRESULT Compare(const char16_t* left, const char16_t* right, uint32_t mask,
                  uint32_t* relations) override {
    return CompareCodes(left, right, mask, relations);
  }

  HRESULT CompareEx(const char16_t* left, const char16_t* right, const char16_t* op) override {
    switch (EvaluateOperation(left, right, op)) {
      case OperationAnswer::kHolds:
        return S_OK;
      case OperationAnswer::kFails:
        return S_FALSE;
      case OperationAnswer::kRelationName:
        break;
    }
    return IQelDataTypeCompareExImpl<CQelMorphCompareImpl>::CompareEx(left, right, op);
  }

 protected:
  CQelMorphCompareImpl() = default;
  ~CQelMorphCompareImpl() override = default;
};

}  // namespace DataTypeStockImpl
