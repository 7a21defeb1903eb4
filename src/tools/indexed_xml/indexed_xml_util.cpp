#include "tools/indexed_xml/indexed_xml_util.h"

#include "core/com/wide_str.h"
#include "core/unicode/utf8.h"

namespace LibraryTools::indexed_xml {

void* HandOut(std::unique_ptr<IUnknown> object, InterfaceId iid) {
  void* answer = nullptr;
  ThrowIfFailed(object->QueryInterface(iid, &answer));
  if (answer == nullptr) ThrowResult(E_NOINTERFACE);
  object.release();
  return answer;
}

void SetParentOf(IUnknown& object, IUnknown* parent) {
  auto* init = InterfaceCast<IQelHasParentInit>(&object);
  if (init == nullptr) ThrowResult(E_NOINTERFACE);
  ThrowIfFailed(init->SetParent(parent));
}

char16_t* NewText(const unicode::ustring& text) { return WideStrDupOrThrow(text.c_str()); }

std::string ToUtf8(const char16_t* text) {
  if (text == nullptr) return {};
  return UnicodeRangeToUTF8(std::u16string_view(text));
}

unicode::ustring FromUtf8(const char* bytes, std::size_t length) {
  if (bytes == nullptr || length == 0) return {};
  return UTF8ToUString(bytes, length);
}

}  // namespace LibraryTools::indexed_xml
