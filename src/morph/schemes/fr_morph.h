// Codes of the Fr scheme of Greek text ("fr-morph+el").
#pragma once

#include <cstdint>

#include "morph/schemes/plain_morph.h"

namespace MorphUtil {

class AgreeOperations;
struct SchemeFields;

class CFrMorph : public CPlainMorph<CFrMorph> {
 public:
  // The code was written with a leading "-" (a relative).
  bool IsRelative() const { return relative_ != 0; }

 protected:
  bool OnBeforeParseReference(std::u16string& prefix, std::u16string& code) override;
  void ResetSchemeFields() override;

 private:
  uint8_t relative_ = 0;
};
extern template class CPlainMorph<CFrMorph>;

const AgreeOperations& FrAgreeOperations();
// Its features with their letters and labels.
const SchemeFields& FrSchemeFields();
int FrCompareAgree(const CFrMorph& left, const CFrMorph& right, const MorphText& operation,
                   uint32_t flags);
void FrCompare(const CFrMorph& left, const CFrMorph& right, MorphCompareOutcome& outcome);

}  // namespace MorphUtil
