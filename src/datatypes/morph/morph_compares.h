// The seven morphology compares, one per coding scheme, each created by the
// data type manager from its ProgID ("DataTypeStockImpl.QelDataTypeAfMorphCompare"
// and its siblings). They differ only in the scheme's parsed code class, code
// comparison, agreement function and, for Hvr and Sedra, suffix terms.
#pragma once

#include <cstdint>
#include <memory>

#include "datatypes/morph/morph_compare_impl.h"
#include "morph/schemes/af_morph.h"
#include "morph/schemes/fr_morph.h"
#include "morph/schemes/hvr_morph.h"
#include "morph/schemes/js_morph.h"
#include "morph/schemes/mr_morph.h"
#include "morph/schemes/sedra_morph.h"
#include "morph/schemes/wyq_morph.h"

namespace DataTypeStockImpl {

namespace detail {

// Schemes without suffix terms test every term.
inline uint32_t NoSuffixTerms(const MorphUtil::MorphText&) { return 0; }

// The hooks of one scheme. The parsed codes handed back are always of class
// Morph: this compare made them.
template <class Derived, class Morph, void (*CompareFn)(const Morph&, const Morph&, MorphUtil::MorphCompareOutcome&),
          int (*AgreeFn)(const Morph&, const Morph&, const MorphUtil::MorphText&, uint32_t),
          uint32_t (*SuffixFn)(const MorphUtil::MorphText&) = &NoSuffixTerms>
class CSchemeMorphCompare : public CQelMorphCompareImpl<Derived> {
 protected:
  std::shared_ptr<MorphUtil::CParsedMorph> CreateParsedMorph() override { return std::make_shared<Morph>(); }

  void CompareParsedMorphs(const MorphUtil::CParsedMorph& left, const MorphUtil::CParsedMorph& right,
                           MorphUtil::MorphCompareOutcome& outcome) override {
    CompareFn(static_cast<const Morph&>(left), static_cast<const Morph&>(right), outcome);
  }

  bool AgreeTerm(const MorphUtil::CParsedMorph& left, const MorphUtil::CParsedMorph& right,
                 const MorphUtil::MorphText& term, uint32_t flags) override {
    return AgreeFn(static_cast<const Morph&>(left), static_cast<const Morph&>(right), term, flags) == 1;
  }

  uint32_t GetTermFlags(const MorphUtil::MorphText& term) override { return SuffixFn(term); }
};

}  // namespace detail

class CQelDataTypeAfMorphCompare final
    : public detail::CSchemeMorphCompare<CQelDataTypeAfMorphCompare, MorphUtil::CAfMorph, &MorphUtil::AfCompare,
                                         &MorphUtil::AfCompareAgree> {};

class CQelDataTypeFrMorphCompare final
    : public detail::CSchemeMorphCompare<CQelDataTypeFrMorphCompare, MorphUtil::CFrMorph, &MorphUtil::FrCompare,
                                         &MorphUtil::FrCompareAgree> {};

class CQelDataTypeJsMorphCompare final
    : public detail::CSchemeMorphCompare<CQelDataTypeJsMorphCompare, MorphUtil::CJsMorph, &MorphUtil::JsCompare,
                                         &MorphUtil::JsCompareAgree> {};

class CQelDataTypeWyqMorphCompare final
    : public detail::CSchemeMorphCompare<CQelDataTypeWyqMorphCompare, MorphUtil::CWyqMorph, &MorphUtil::WyqCompare,
                                         &MorphUtil::WyqCompareAgree> {};

class CQelDataTypeHvrMorphCompare final
    : public detail::CSchemeMorphCompare<CQelDataTypeHvrMorphCompare, MorphUtil::CHvrMorph, &MorphUtil::HvrCompare,
                                         &MorphUtil::HvrCompareAgree, &MorphUtil::CHvrMorph::GetSuffixOperation> {};

class CQelDataTypeMrMorphCompare final
    : public detail::CSchemeMorphCompare<CQelDataTypeMrMorphCompare, MorphUtil::CMrMorph, &MorphUtil::MrCompare,
                                         &MorphUtil::MrCompareAgree> {};

class CQelDataTypeSedraMorphCompare final
    : public detail::CSchemeMorphCompare<CQelDataTypeSedraMorphCompare, MorphUtil::CSedraMorph,
                                         &MorphUtil::SedraCompare, &MorphUtil::SedraCompareAgree,
                                         &MorphUtil::CSedraMorph::GetSuffixOperation> {};

}  // namespace DataTypeStockImpl
