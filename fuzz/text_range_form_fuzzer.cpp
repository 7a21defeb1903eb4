// Restores a text range from a saved form of arbitrary text over a title of
// arbitrary bytes, and brings the form to the resource's current version.
// Input: a u32 (little-endian) byte count f, f bytes of the form as UTF-8,
// then the title and its book index split as fuzz/title_input.h says. The
// form is read with and without the view and pop-up flags; a restored range
// is saved in both forms and its text read. Hints of any length, counts
// past the text, positions past the title and raw offsets must never make
// the range read outside the article text or crash.
#include <cstdint>
#include <string>

#include "core/unicode/ustring.h"
#include "entry_points.h"
#include "resource/textrange/kardo_resource_text_range.h"
#include "resource/textrange/text_range_resource.h"
#include "text_range_form_input.h"

namespace {

// A version the seeds' forms name as older.
constexpr std::int32_t kFormFuzzVersion = 1136170445;

class FormFuzzResource final : public KardoRes::ITextRangeResource {
 public:
  unicode::ustring GetTextRangeResourceId() override { return u"HVR:Sample"; }
  bool HasStockIndex() override { return false; }
  ResUtil::CStockDataTypes* GetTextRangeStockDataTypes() override { return nullptr; }
  KardoRes::CReferenceNavigator* GetTextRangeReferenceNavigation() override { return nullptr; }
  std::int32_t GetTextRangeResourceVersion() override { return kFormFuzzVersion; }
};

void RestoreEveryWay(CTitle& title, FormFuzzResource& resource, const unicode::ustring& form) {
  for (int flags = 0; flags < 3; ++flags) {
    KardoRes::CKardoResourceTextRange range;
    range.Init(&resource, &title);
    range.SetViewFlag(flags >= 1);
    range.SetPopupFlag(flags == 2);
    if (range.Restore(form)) {
      if (range.GetStartPosition() > range.GetEndPosition()) __builtin_trap();
      range.GetPlainText(range.GetStart(), range.GetEnd());
      range.Save(KardoRes::CKardoResourceTextRange::kSaveShort);
      range.Save(KardoRes::CKardoResourceTextRange::kSaveFull);
    }
    if (flags == 0) range.UpdatePersisted(form);
  }
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(text_range_form)(const std::uint8_t* data, std::size_t size) {
  WithFormAndTitle(data, size, [](CTitle& title, const unicode::ustring& form) {
    FormFuzzResource resource;
    RestoreEveryWay(title, resource, form);
  });
  return 0;
}
