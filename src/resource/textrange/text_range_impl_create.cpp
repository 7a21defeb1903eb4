// The resource's text-range interfaces that make new ranges: from a
// position, a reference or a search article, as a copy, and from a saved
// form; and the saved forms themselves.
#include <memory>
#include <utility>
#include <vector>

#include "core/com/wide_str.h"
#include "resource/kardo/kardo_resource.h"
#include "resource/stock/hand_out.h"
#include "resource/textrange/kardo_resource_text_range_impl.h"
#include "resource/textrange/text_range_impl_arguments.h"
#include "resource/textrange/text_range_searches.h"

namespace KardoRes {

namespace impl_arguments {

std::unique_ptr<CKardoResourceTextRange> NewRange(CKardoResource* resource, CTitle* title) {
  // Throws rather than returns, so callers run this inside MethodFrame. It comes before the range
  // is made, and so before a null resource could be bound to it.
  CheckArgument(resource != nullptr);
  auto range = std::make_unique<CKardoResourceTextRange>();
  range->Init(static_cast<ITextRangeResource*>(resource), title);
  return range;
}

// Works in two passes so that the list goes out whole or not at all. While the interfaces are
// being asked for, the vector still owns the ranges and the unique_ptr owns the array; if the
// third of five queries fails, the throw frees the array and leaves the outs cleared.
void HandOutRanges(std::vector<std::unique_ptr<CKardoResourceTextRange>>& ranges, std::uint32_t* count,
                   IUnknown*** out) {
  auto list = std::make_unique<IUnknown*[]>(ranges.size());
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    void* unknown = nullptr;
    ThrowIfFailed(ranges[i]->QueryInterface(IID_IUnknown, &unknown));
    list[i] = static_cast<IUnknown*>(unknown);
  }
  // Nothing can fail from here on: the receiver takes the array and all it
  // holds.
  for (auto& range : ranges) range.release();
  *count = static_cast<std::uint32_t>(ranges.size());
  *out = list.release();
}

}  // namespace impl_arguments

namespace {

using impl_arguments::ClearOuts;
using impl_arguments::HandOutRange;
using impl_arguments::NewRange;
using impl_arguments::RangeOf;

}  // namespace

// Also the last step of CreateFromSearchArticle. A position that cannot be used is S_FALSE with a
// null range, not an error; the unfinished range is destroyed with its unique_ptr.
HRESULT CKardoResourceTextRangeImpl::CreateFromPosition(const char16_t* position, std::uint32_t,
                                                        IUnknown** range) {
  if (const HRESULT cleared = ClearOuts(range); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    auto made = NewRange(resource_, title_);
    if (made->SetFromPositionString(position) != 0) return S_FALSE;
    *range = HandOutRange(std::move(made));
    return S_OK;
  });
}

HRESULT CKardoResourceTextRangeImpl::CreateFromReference(const char16_t* reference, std::uint32_t,
                                                         IUnknown** range) {
  if (const HRESULT cleared = ClearOuts(range); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    CheckArgument(resource_ != nullptr && title_ != nullptr);
    std::vector<std::unique_ptr<CKardoResourceTextRange>> found;
    // The answer is inverted: nonzero means there is nothing to hand out. A zero answer must come
    // with at least one range, since front() is taken without a further test. The 1 limits the
    // search to a single range.
    if (FindReferenceRanges(*resource_, *title_, ResUtil::TextOf(reference), 1, found)) return S_FALSE;
    *range = HandOutRange(std::move(found.front()));
    return S_OK;
  });
}

HRESULT CKardoResourceTextRangeImpl::CreateRangesFromReference(const char16_t* reference, std::uint32_t maximum,
                                                               std::uint32_t, std::uint32_t* count,
                                                               IUnknown*** ranges) {
  if (const HRESULT cleared = ClearOuts(count, ranges); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    CheckArgument(resource_ != nullptr && title_ != nullptr);
    std::vector<std::unique_ptr<CKardoResourceTextRange>> found;
    // Same inverted answer as in CreateFromReference, but with the caller's maximum, and
    // everything found is handed out together.
    if (FindReferenceRanges(*resource_, *title_, ResUtil::TextOf(reference), maximum, found)) return S_FALSE;
    impl_arguments::HandOutRanges(found, count, ranges);
    return S_OK;
  });
}

// Works in two stages: the resource turns article and hit into a position string, then
// CreateFromPosition builds the range from it. A missing resource is E_FAIL here, while the other
// creating methods report it from inside their frame.
HRESULT CKardoResourceTextRangeImpl::CreateFromSearchArticle(const char16_t* article, const char16_t* hit,
                                                             std::uint32_t reserved, IUnknown** range) {
  if (const HRESULT cleared = ClearOuts(range); Failed(cleared)) return cleared;
  if (resource_ == nullptr) return E_FAIL;
  WideStrArrayHolder position;
  // Anything but S_OK counts as no position, other success codes included, and so does S_OK with a
  // null text.
  if (resource_->ConvertSearchArticleToPosition(article, hit, reserved, position.receive()) != S_OK ||
      position.get() == nullptr)
    return S_FALSE;
  // The holder keeps the position text alive during this call. The out is cleared a second time
  // there, which changes nothing because it is still null.
  return CreateFromPosition(position.get(), reserved, range);
}

HRESULT CKardoResourceTextRangeImpl::Duplicate(IUnknown* range, std::uint32_t, IUnknown** copy) {
  if (const HRESULT cleared = ClearOuts(copy); Failed(cleared)) return cleared;
  CKardoResourceTextRange* object = nullptr;
  if (const HRESULT found = RangeOf(range, object); Failed(found)) return found;
  return MethodFrame([&] {
    // Made without NewRange: the contents come from the source range through CopyFrom, so
    // duplicating does not need this object's own resource or title.
    auto made = std::make_unique<CKardoResourceTextRange>();
    made->CopyFrom(*object);
    *copy = HandOutRange(std::move(made));
  });
}

HRESULT CKardoResourceTextRangeImpl::Load(const char16_t* saved, std::uint32_t, IUnknown** range) {
  if (const HRESULT cleared = ClearOuts(range); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    auto made = NewRange(resource_, title_);
    // Restore accepts a bare position string as well as name-value text. S_FALSE covers each
    // refusal alike, such as another resource's id or an unusable position; the caller cannot tell
    // them apart.
    if (!made->Restore(ResUtil::TextOf(saved))) return S_FALSE;
    *range = HandOutRange(std::move(made));
    return S_OK;
  });
}

HRESULT CKardoResourceTextRangeImpl::Save(IUnknown* range, std::uint32_t, char16_t** saved) {
  if (const HRESULT cleared = ClearOuts(saved); Failed(cleared)) return cleared;
  CKardoResourceTextRange* object = nullptr;
  if (const HRESULT found = RangeOf(range, object); Failed(found)) return found;
  // The short form keeps the view flag and raw offsets but has no version, so restoring it takes
  // the position as it stands and never searches by hints.
  return MethodFrame([&] { ResUtil::HandOutText(object->Save(CKardoResourceTextRange::kSaveShort), saved); });
}

HRESULT CKardoResourceTextRangeImpl::SaveWithHints(IUnknown* range, std::uint32_t, char16_t** saved) {
  if (const HRESULT cleared = ClearOuts(saved); Failed(cleared)) return cleared;
  CKardoResourceTextRange* object = nullptr;
  if (const HRESULT found = RangeOf(range, object); Failed(found)) return found;
  // The full form adds version and hints, which let Restore find the ends again when the
  // resource's version has changed; it leaves out the view flag and raw offsets.
  return MethodFrame([&] { ResUtil::HandOutText(object->Save(CKardoResourceTextRange::kSaveFull), saved); });
}

HRESULT CKardoResourceTextRangeImpl::Update(const char16_t* saved, char16_t** updated) {
  if (const HRESULT cleared = ClearOuts(updated); Failed(cleared)) return cleared;
  return MethodFrame([&] {
    // An empty text when the form is current already or names no place.
    auto made = NewRange(resource_, title_);
    // The new range only lends its resource and title; UpdatePersisted restores into another range
    // of its own. The result is S_OK even when the text is empty, so callers must look at the text
    // to learn whether anything changed.
    ResUtil::HandOutText(made->UpdatePersisted(ResUtil::TextOf(saved)), updated);
  });
}

}  // namespace KardoRes
