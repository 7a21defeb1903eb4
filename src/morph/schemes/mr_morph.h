// Codes of the Mr scheme of Greek text ("mr-morph+el").
#pragma once

#include <cstdint>

#include "morph/schemes/plain_morph.h"

namespace MorphUtil {

class AgreeOperations;
struct SchemeFields;

class CMrMorph : public CPlainMorph<CMrMorph> {};
extern template class CPlainMorph<CMrMorph>;

const AgreeOperations& MrAgreeOperations();
// Its features with their letters and labels.
const SchemeFields& MrSchemeFields();
int MrCompareAgree(const CMrMorph& left, const CMrMorph& right, const MorphText& operation,
                   uint32_t flags);
void MrCompare(const CMrMorph& left, const CMrMorph& right, MorphCompareOutcome& outcome);

}  // namespace MorphUtil
