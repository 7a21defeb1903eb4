// Codes of the Js scheme of Greek text ("js-morph+el").
#pragma once

#include <cstdint>

#include "morph/schemes/plain_morph.h"

namespace MorphUtil {

class AgreeOperations;
struct SchemeFields;

class CJsMorph : public CPlainMorph<CJsMorph> {};
extern template class CPlainMorph<CJsMorph>;

const AgreeOperations& JsAgreeOperations();
// Its features with their letters and labels.
const SchemeFields& JsSchemeFields();
int JsCompareAgree(const CJsMorph& left, const CJsMorph& right, const MorphText& operation,
                   uint32_t flags);
void JsCompare(const CJsMorph& left, const CJsMorph& right, MorphCompareOutcome& outcome);

}  // namespace MorphUtil
