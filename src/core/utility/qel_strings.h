// "Utility.QelStrings": the list of 16-bit texts through which components
// hand lists of names to each other and to scripts.
#pragma once

#include "core/com/component.h"
#include "core/interfaces/utility.h"
#include "core/utility/text_list.h"

namespace Utility {

class CQelStrings final
    : public Component<CQelStrings, DIQelStrings, IQelStrings, IQelStrings2> {
 public:
  // DIQelStrings
  HRESULT Count(std::uint32_t* count) override;
  HRESULT Item(std::uint32_t index, char16_t** text) override;
  HRESULT GetArray(void** array) override;
  HRESULT Add(const char16_t* text, std::int32_t index) override;
  HRESULT Remove(std::int32_t index) override;
  HRESULT RemoveAll() override;
  HRESULT IndexOf(const char16_t* text, std::uint32_t* index) override;

  // IQelStrings, IQelStrings2
  HRESULT GetCount(std::uint32_t* count) override;
  HRESULT GetStrings(std::uint32_t start, std::uint32_t count, char16_t*** texts,
                     std::uint32_t* returned) override;
  HRESULT SetStrings(std::uint32_t start, std::uint32_t removeCount, std::uint32_t insertCount,
                     const char16_t* const* texts) override;
  HRESULT GetCollection(InterfaceId iid, void** collection, std::uint32_t* count) override;
  HRESULT SetStringsAttach(std::uint32_t start, std::uint32_t removeCount,
                           std::uint32_t insertCount, char16_t** texts) override;

 private:
  TextList texts_;
};

}  // namespace Utility
