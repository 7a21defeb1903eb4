#include "morph/agree/agree_operations.h"

#include "morph/agree/morph_trace.h"
#include "morph/core/letter_case.h"

namespace MorphUtil {

namespace {

uint32_t Find(const std::map<std::u16string, uint32_t, std::less<>>& map,
              std::u16string_view keyword) {
  const auto it = map.find(keyword);
  return it == map.end() ? 0 : it->second;
}

}  // namespace

AgreeOperations::AgreeOperations(const char* label) : label_(label) {
  AddGeneric(kOperationEqual, {u"equal"});
  AddGeneric(kOperationPartOfSpeech, {u"pos", u"partofspeech"});
}

uint32_t AgreeOperations::GetPartOfSpeech(std::u16string_view keyword) const {
  const uint32_t found = Find(partsOfSpeech_, keyword);
  if (!found && MorphTraceEnabled()) {
    MorphTrace(__FILE__, __LINE__, "GetPartOfSpeech", label_,
               "Unknown Part of Speech " + TraceText(keyword));
  }
  return found;
}

uint32_t AgreeOperations::GetPartOfSpeechOperation(uint32_t partOfSpeech,
                                                   std::u16string_view keyword) const {
  const auto table = byPartOfSpeech_.find(partOfSpeech);
  const uint32_t found = table == byPartOfSpeech_.end() ? 0 : Find(table->second, keyword);
  if (!found && MorphTraceEnabled()) {
    const auto letter = letters_.find(partOfSpeech);
    const char16_t upper = letter == letters_.end() ? u'?' : UpperCaseUnit(letter->second);
    std::string message = table == byPartOfSpeech_.end()
                              ? "Unknown Part of Speech and Agreement operation "
                              : "Known Part of Speech  but unknown Agreement operation ";
    message += TraceText(std::u16string_view(&upper, 1)) + " " + TraceText(keyword);
    MorphTrace(__FILE__, __LINE__, "GetPartOfSpeechOperation", label_, message);
  }
  return found;
}

uint32_t AgreeOperations::GetGenericOperation(std::u16string_view keyword) const {
  return Find(generic_, keyword);
}

void AgreeOperations::AddPartOfSpeech(uint32_t partOfSpeech, char16_t letter,
                                      Keywords keywords) {
  letters_.emplace(partOfSpeech, letter);
  for (std::u16string_view k : keywords) partsOfSpeech_.emplace(k, partOfSpeech);
}

void AgreeOperations::AddOperation(Numbers partsOfSpeech, uint32_t operation,
                                   Keywords keywords) {
  for (uint32_t pos : partsOfSpeech) {
    Map& map = byPartOfSpeech_[pos];
    for (std::u16string_view k : keywords) map.emplace(k, operation);
  }
}

void AgreeOperations::AddGeneric(uint32_t operation, Keywords keywords) {
  for (std::u16string_view k : keywords) generic_.emplace(k, operation);
}

}  // namespace MorphUtil
