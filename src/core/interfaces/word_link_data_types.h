// What the engine asks of the front end's WordLink data types: whether a
// data-type name is a hyperlink and which text colour it has. The front end
// registers its handler at start-up; until it does (and in programs without
// a front end) no name has a data type.
#pragma once

#include <string_view>

#include "core/unicode/ustring.h"

// The answers for one data type.
struct WordLinkDataTypeInfo {
  bool isHyperlink = false;
  // The colour text ("#rrggbb", a colour name, "hot"); empty for none.
  unicode::ustring textColor;
};

class IWordLinkDataTypes {
 public:
  virtual ~IWordLinkDataTypes() = default;
  // Fills `info` and answers true when the name has a data type.
  virtual bool FindDataType(std::u16string_view name, WordLinkDataTypeInfo& info) = 0;
};

namespace wordlink_detail {
inline IWordLinkDataTypes*& HandlerSlot() {
  static IWordLinkDataTypes* handler = nullptr;
  return handler;
}
}  // namespace wordlink_detail

// Not owned; null removes the handler. Registered on the main thread before
// any title asks.
inline void RegisterWordLinkDataTypes(IWordLinkDataTypes* handler) { wordlink_detail::HandlerSlot() = handler; }
inline IWordLinkDataTypes* GetWordLinkDataTypes() { return wordlink_detail::HandlerSlot(); }
