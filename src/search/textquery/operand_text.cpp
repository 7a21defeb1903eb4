/*
 * Reduces the two string classes to raw 16-bit units and composes an operand's written form,
 * reporting a label that cannot be loaded and carrying on without it.
 */
#include "search/textquery/operand_text.h"

#include "core/log/assertion.h"
#include "core/port/cstring.h"
#include "text/lstring/lstring.h"
#include "text/mlstring/mlstring.h"

namespace KardoRes {
namespace {

constexpr char16_t kRunStart = 0x0001;
constexpr char16_t kRunEnd = 0x0002;
constexpr int kWrittenLanguage = 1033;

}  // namespace

std::u16string PlainCharacters(const CMLString& text) {
  const char16_t* units = text.GetText().c_str();
  const size_t size = text.GetText().size();
  std::u16string out;
  for (size_t i = 0; i < size; ++i) {
    // The unit after a run start is an identifier, not text, so it is stepped over with its
    // marker: the units 1, 1033, 'a', 2 give "a".
    if (units[i] == kRunStart) {
      ++i;  // its language identifier
    } else if (units[i] != kRunEnd && units[i] != 0) {
      out.push_back(units[i]);
    }
  }
  return out;
}

std::u16string StringUnits(const CLString& text) {
  std::u16string out;
  out.reserve(static_cast<size_t>(text.GetLength()));
  for (int i = 0; i < text.GetLength(); ++i) out.push_back(text.GetAt(i));
  return out;
}

void FormatLabelled(CMLString& out, unsigned id, const char* check, const CMLString& content) {
  CString label;
  if (!label.LoadString(id)) {
    AssertionInfo info(check, __FILE__, __LINE__);
    ReportAssertion(info);
    label = CString();
  }
  // Emptying comes before content is appended, so content must not be the same object as out.
  out.Empty();
  out.AppendTextA(label.GetString(), kWrittenLanguage);
  out.AppendTextA("(", kWrittenLanguage);
  out.Append(content);
  out.AppendTextA(")", kWrittenLanguage);
}

}  // namespace KardoRes
