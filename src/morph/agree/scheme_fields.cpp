#include "morph/agree/scheme_fields.h"

#include <algorithm>

namespace MorphUtil {

const SchemeField* FieldOf(std::span<const SchemeField> fields, uint32_t operation,
                           uint32_t partOfSpeech) {
  for (const SchemeField& field : fields) {
    if (field.operation != operation) continue;
    if (field.partsOfSpeech.empty() ||
        std::find(field.partsOfSpeech.begin(), field.partsOfSpeech.end(), partOfSpeech) !=
            field.partsOfSpeech.end()) {
      return &field;
    }
  }
  return nullptr;
}

const char* LabelOf(const SchemeField& field, char16_t letter) {
  for (const FieldValue& value : field.values) {
    if (value.letter == letter) return value.label;
  }
  return nullptr;
}

}  // namespace MorphUtil
