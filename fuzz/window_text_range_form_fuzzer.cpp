// Restores a window text range from a saved string of arbitrary text over a
// title of arbitrary bytes. Input as text_range_form_fuzzer.cpp takes it: a
// u32 (little-endian) byte count f, f bytes of the string as UTF-8, then
// the title and its book index split as fuzz/title_input.h says. A restored
// range is saved in both kinds, its text read in the window's forms and its
// start stepped by verses; hints of any length, counts past the text and
// articles at or past the count must never read outside the text or crash.
// The string is also read as a text format (seeds carry "hidable" options).
#include <cstdint>
#include <string>

#include "core/unicode/ustring.h"
#include "entry_points.h"
#include "resource/textrange/text_range_resource.h"
#include "reswindow/textrange/window_text_range.h"
#include "text_range_form_input.h"

namespace {

// A version the seeds' strings name as older.
constexpr std::int32_t kWindowFormFuzzVersion = 1136170445;

class WindowFormFuzzResource final : public KardoRes::ITextRangeResource {
 public:
  unicode::ustring GetTextRangeResourceId() override { return u"HVR:Sample"; }
  bool HasStockIndex() override { return false; }
  ResUtil::CStockDataTypes* GetTextRangeStockDataTypes() override { return nullptr; }
  KardoRes::CReferenceNavigator* GetTextRangeReferenceNavigation() override { return nullptr; }
  std::int32_t GetTextRangeResourceVersion() override { return kWindowFormFuzzVersion; }
};

void ReadBack(WindowTextRange& range, const unicode::ustring& form) {
  if (range.GetStartEndpoint().m_nLinear > range.GetEndEndpoint().m_nLinear) __builtin_trap();
  range.SaveToString(WindowTextRange::kSaveForPage);
  range.SaveToString(WindowTextRange::kSaveForEvent);
  for (const char16_t* format : {u"plain", u"inline-html", u"rtf", u"text|lang=yes|hidable=no", form.c_str()}) {
    char16_t* text = nullptr;
    range.GetText(format, &text);
    delete[] text;
  }
  std::int32_t moved = 0;
  range.Move(true, u"sr:bible:3", 0, -1, &moved);
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(window_text_range_form)(const std::uint8_t* data, std::size_t size) {
  WithFormAndTitle(data, size, [](CTitle& title, const unicode::ustring& form) {
    WindowFormFuzzResource resource;
    WindowTextRange range;
    range.Init(&resource, &title);
    if (range.SetFromString(form.c_str())) ReadBack(range, form);
  });
  return 0;
}
