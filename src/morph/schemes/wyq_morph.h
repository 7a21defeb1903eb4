// Codes of the Wyq scheme of Greek text ("wyq-morph+el").
#pragma once

#include <cstdint>

#include "morph/schemes/plain_morph.h"

namespace MorphUtil {

class AgreeOperations;
struct SchemeFields;

class CWyqMorph : public CPlainMorph<CWyqMorph> {};
extern template class CPlainMorph<CWyqMorph>;

const AgreeOperations& WyqAgreeOperations();
// Its features with their letters and labels.
const SchemeFields& WyqSchemeFields();
int WyqCompareAgree(const CWyqMorph& left, const CWyqMorph& right, const MorphText& operation,
                    uint32_t flags);
void WyqCompare(const CWyqMorph& left, const CWyqMorph& right, MorphCompareOutcome& outcome);

}  // namespace MorphUtil
