// The book's index information: the languages for which it has word,
// Bible-word and phrase indexes, in the order those indexes are numbered.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/collections/object.h"
#include "files/input/file.h"

namespace indexes {

class CIndexInfo : public CObject {
 public:
  MFCObjectType GetObjectType() const override { return MFCObjectType::IndexInfo; }

  // Path of "idxi" under the parent path.
  void SetPath(std::string_view parentPath);
  // Empties the list, then reads "idxi" of the index file; false without it.
  // A damaged "idxi" throws and leaves the list empty.
  bool Read(input::File& input);
  void Clear();

  // The i-th language id; 0 outside 0 <= i < count.
  std::uint16_t GetItem(std::int32_t i) const;
  std::int32_t GetCount() const { return count_; }
  // Not provided on this platform: logs the port notice, answers -1.
  std::int32_t GetLanguageSlot(std::uint16_t languageId) const;

  std::int32_t GetFirstValue() const { return firstValue_; }
  std::uint32_t GetSecondValue() const { return secondValue_; }
  std::int32_t GetThirdValue() const { return thirdValue_; }
  const std::string& GetPath() const { return path_; }

 private:
  std::int32_t firstValue_ = 0;
  std::uint32_t secondValue_ = 0;
  std::int32_t thirdValue_ = 0;
  std::int32_t parsedMarker_ = 0;
  std::int32_t count_ = 0;
  std::vector<std::uint16_t> items_;
  std::string path_;
};

}  // namespace indexes
