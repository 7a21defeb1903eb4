// The keyword tables of one scheme's agreement operations: part-of-speech
// keywords, feature keywords per part of speech, and generic features.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace MorphUtil {

// Operation numbers shared by every scheme.
inline constexpr uint32_t kOperationEqual = 1;
inline constexpr uint32_t kOperationPartOfSpeech = 2;

class AgreeOperations {
 public:
  using Keywords = std::initializer_list<std::u16string_view>;
  using Numbers = std::initializer_list<uint32_t>;

  // `label` names the table in trace entries.
  explicit AgreeOperations(const char* label);

  uint32_t GetPartOfSpeech(std::u16string_view keyword) const;
  uint32_t GetPartOfSpeechOperation(uint32_t partOfSpeech, std::u16string_view keyword) const;
  uint32_t GetGenericOperation(std::u16string_view keyword) const;

  // Filling, done once while the table is built.
  void AddPartOfSpeech(uint32_t partOfSpeech, char16_t letter, Keywords keywords);
  void AddOperation(Numbers partsOfSpeech, uint32_t operation, Keywords keywords);
  void AddGeneric(uint32_t operation, Keywords keywords);

 private:
  using Map = std::map<std::u16string, uint32_t, std::less<>>;

  const char* label_;
  Map partsOfSpeech_;
  std::map<uint32_t, Map> byPartOfSpeech_;
  Map generic_;
  std::map<uint32_t, char16_t> letters_;  // for trace entries only
};

}  // namespace MorphUtil
