// Codes of the Af scheme (Hebrew and Aramaic): "af-morph", "af-morph+he",
// "af-morph+x-arc".
#pragma once

#include <cstdint>

#include "morph/schemes/plain_morph.h"

namespace MorphUtil {

class AgreeOperations;

class CAfMorph : public CPlainMorph<CAfMorph> {
 public:
  // 1 for the prefix "af-morph", 2 for any other.
  int32_t GetSubType() const { return subType_; }

 protected:
  bool OnBeforeParseReference(std::u16string& prefix, std::u16string& code) override;
  void ResetSchemeFields() override;

 private:
  int32_t subType_ = 0;
};
extern template class CPlainMorph<CAfMorph>;

const AgreeOperations& AfAgreeOperations();
int AfCompareAgree(const CAfMorph& left, const CAfMorph& right, const MorphText& operation,
                   uint32_t flags);
void AfCompare(const CAfMorph& left, const CAfMorph& right, MorphCompareOutcome& outcome);

}  // namespace MorphUtil
