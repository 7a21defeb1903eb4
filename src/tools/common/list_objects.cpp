/*
 * Reads and makes the list objects that scripts pass around, reaching each through its list
 * interface. Objects without that interface are refused by a throw, so callers get a complete
 * result or an exception.
 */
#include "tools/common/list_objects.h"

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/unprovided.h"
#include "core/interfaces/utility.h"

namespace LibraryTools {

std::vector<unicode::ustring> ReadStringList(IUnknown* list) {
  auto* strings = list != nullptr ? InterfaceCast<IQelStrings>(list) : nullptr;
  if (strings == nullptr) throw kSeeLogFileMessage;
  std::uint32_t count = 0;
  ThrowIfFailedSeeLog(strings->GetCount(&count));
  std::vector<unicode::ustring> texts;
  // An empty list is answered without calling GetStrings.
  if (count == 0) return texts;
  WideStrListHolder read;
  ThrowIfFailedSeeLog(strings->GetStrings(0, count, read.textsSlot(), read.countSlot()));
  texts.reserve(read.size());
  // Runs to the count GetStrings reported, which need not equal the one asked for.
  for (std::uint32_t i = 0; i < read.size(); ++i) texts.emplace_back(read[i] != nullptr ? read[i] : u"");
  return texts;
}

std::vector<std::int32_t> ReadIntegerList(IUnknown* list) {
  auto* integers = list != nullptr ? InterfaceCast<IQelIntegers>(list) : nullptr;
  if (integers == nullptr) throw kSeeLogFileMessage;
  std::uint32_t count = 0;
  ThrowIfFailedSeeLog(integers->Call(SlotTag<kFirstInterfaceSlot>(), &count));
  // No operation of the list hands its values out on this platform.
  throw kSeeLogFileMessage;
}

std::unique_ptr<IUnknown> NewStringList(const std::vector<const char16_t*>& texts) {
  // Owned from the start, so the throws below delete the new list. A failed creation and a missing
  // interface both end as a null strings pointer.
  std::unique_ptr<IUnknown> list(CreateObjectByName(GetClassRegistry(), CLSID_Utility_QelStrings));
  auto* strings = list != nullptr ? InterfaceCast<IQelStrings>(list.get()) : nullptr;
  if (strings == nullptr) throw kSeeLogFileMessage;
  ThrowIfFailed(strings->SetStrings(0, 0, static_cast<std::uint32_t>(texts.size()), texts.data()));
  return list;
}

}  // namespace LibraryTools
