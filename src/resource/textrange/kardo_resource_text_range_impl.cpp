// The resource's text-range interfaces over the range objects: text,
// comparing and moving endpoints, absolute positions, and the operations
// this platform does not provide. Creating, converting, saving and the rest
// live beside it (text_range_impl_create.cpp, text_range_impl_convert.cpp).
#include "resource/textrange/kardo_resource_text_range_impl.h"

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/log/log.h"
#include "resource/textrange/text_range_impl_arguments.h"

namespace KardoRes {
namespace {

using impl_arguments::ClearOuts;
using impl_arguments::RangeOf;
using impl_arguments::ZeroOrOne;
using Endpoint = CKardoResourceTextRange::Endpoint;

// The object the ProgID makes: the operations alone, no resource or title.
class CStandaloneTextRangeImpl final : public TextRangeComponent<CStandaloneTextRangeImpl>,
                                       public CKardoResourceTextRangeImpl {};

// The two ranges of a comparison or a copy, both of one resource.
HRESULT PairOf(IUnknown* range, IUnknown* other, CKardoResourceTextRange*& first, CKardoResourceTextRange*& second) {
  // The first argument that fails decides the result, so `other` is not looked at when `range` is
  // bad. Only the conversion happens here; callers compare the resources themselves with
  // IsSameResource.
  if (const HRESULT found = RangeOf(range, first); Failed(found)) return found;
  if (const HRESULT found = RangeOf(other, second); Failed(found)) return found;
  return S_OK;
}

// The copy of SetEndPoint's bit `bit`: the other's start or end into this
// range's start or end.
struct EndpointCopy {
  std::uint32_t bit;
  bool fromEnd;
  bool toEnd;
};

// SetEndPoint applies the rows in this order, so when two set bits name the same target the later
// row wins: with both start bits set, the start finishes at the other range's end.
constexpr EndpointCopy kEndpointCopies[] = {
    {kTextRangeSetStartFromStart, false, false},
    {kTextRangeSetEndFromStart, false, true},
    {kTextRangeSetStartFromEnd, true, false},
    {kTextRangeSetEndFromEnd, true, true},
};

}  // namespace

HRESULT CKardoResourceTextRangeImpl::GetText(IUnknown* range, const char16_t* format, std::uint32_t,
                                             char16_t** text) {
  if (const HRESULT cleared = ClearOuts(text); Failed(cleared)) return cleared;
  CKardoResourceTextRange* object = nullptr;
  if (const HRESULT found = RangeOf(range, object); Failed(found)) return found;
  // The range throws failures of its writer or walk, so the call runs inside MethodFrame. On
  // success the caller owns the text and frees it with array delete.
  return MethodFrame([&] { return object->GetText(format, text); });
}

// Overloads of Call are told apart by slot tag and argument types together: the elements interface
// has a slot 4 too, but takes a void pointer.
HRESULT CKardoResourceTextRangeImpl::Call(SlotTag<4>, IUnknown*) {
  VESTAMAR_PORT_NOTICE();
  return E_NOTPROVIDED;
}

// The answer is the sign of this range's end against the other's: 1 when it lies later, -1 when
// earlier. A start at 120 against an end at 80 gives 1.
HRESULT CKardoResourceTextRangeImpl::CompareEndPoints(IUnknown* range, IUnknown* other, std::uint32_t which,
                                                      std::uint32_t, std::int32_t* comparison) {
  if (const HRESULT cleared = ClearOuts(comparison); Failed(cleared)) return cleared;
  CKardoResourceTextRange* first = nullptr;
  CKardoResourceTextRange* second = nullptr;
  if (const HRESULT found = PairOf(range, other, first, second); Failed(found)) return found;
  return ZeroOrOne(MethodFrame([&]() -> HRESULT {
    // Linear positions count through one title's text, so numbers from two resources have no
    // common order.
    if (!first->IsSameResource(*second)) return E_INVALIDARG;
    std::int32_t mine = 0;
    std::int32_t theirs = 0;
    // One pair is compared per call. With several bits set the first match in this chain wins,
    // start to start before all others.
    if ((which & kTextRangeStartToStart) != 0) {
      mine = first->GetStartPosition();
      theirs = second->GetStartPosition();
    } else if ((which & kTextRangeStartToEnd) != 0) {
      mine = first->GetStartPosition();
      theirs = second->GetEndPosition();
    } else if ((which & kTextRangeEndToStart) != 0) {
      mine = first->GetEndPosition();
      theirs = second->GetStartPosition();
    } else if ((which & kTextRangeEndToEnd) != 0) {
      mine = first->GetEndPosition();
      theirs = second->GetEndPosition();
    } else {
      // `comparison` keeps its cleared value here, so callers must check the result before reading
      // 0 as equal.
      return E_INVALIDARG;
    }
    *comparison = mine == theirs ? 0 : (theirs < mine ? 1 : -1);
    return S_OK;
  }));
}

// Copies whole endpoints, raw offsets included, without clamping them to this range's bounds. A
// mask with none of the four bits succeeds and changes nothing.
HRESULT CKardoResourceTextRangeImpl::SetEndPoint(IUnknown* range, IUnknown* other, std::uint32_t which) {
  CKardoResourceTextRange* first = nullptr;
  CKardoResourceTextRange* second = nullptr;
  if (const HRESULT found = PairOf(range, other, first, second); Failed(found)) return found;
  return ZeroOrOne(MethodFrame([&]() -> HRESULT {
    if (!first->IsSameResource(*second)) return E_INVALIDARG;
    // The other range's ends are read before any copy: the two may be one.
    const Endpoint otherStart = second->GetStart();
    const Endpoint otherEnd = second->GetEnd();
    bool lastToEnd = false;
    bool copied = false;
    for (const EndpointCopy& copy : kEndpointCopies) {
      if ((which & copy.bit) == 0) continue;
      const Endpoint& from = copy.fromEnd ? otherEnd : otherStart;
      if (copy.toEnd)
        first->SetEndEndpoint(from);
      else
        first->SetStartEndpoint(from);
      lastToEnd = copy.toEnd;
      copied = true;
    }
    // Crossed ends would give a negative length: the end copied last stays
    // and the other follows it, as SetStart and SetEnd do.
    if (copied && first->GetEndPosition() < first->GetStartPosition()) {
      // With this range at 10 to 20 and the other at 30 to 40, copying only start from start gives
      // 30 to 20; the end then follows to 30, leaving an empty range.
      if (lastToEnd)
        first->SetStartEndpoint(first->GetEnd());
      else
        first->SetEndEndpoint(first->GetStart());
    }
    return S_OK;
  }));
}

// Success alone does not prove that the end moved, since the range also succeeds for moves the
// platform does not provide; `moved` holds the units crossed.
HRESULT CKardoResourceTextRangeImpl::Move(IUnknown* range, std::int32_t end, const char16_t* unit,
                                          std::int32_t kind, std::int32_t count, std::uint32_t,
                                          std::int32_t* moved) {
  if (const HRESULT cleared = ClearOuts(moved); Failed(cleared)) return cleared;
  CKardoResourceTextRange* object = nullptr;
  if (const HRESULT found = RangeOf(range, object); Failed(found)) return found;
  return ZeroOrOne(MethodFrame([&] { return object->Move(end, unit, kind, count, moved); }));
}

// A 0 in `position` means that the unit gives no answer only when the call succeeds; after a
// failure it is just the cleared value.
HRESULT CKardoResourceTextRangeImpl::GetPositionInfo(IUnknown* range, std::int32_t end, const char16_t* unit,
                                                     std::uint32_t, std::int32_t* position) {
  if (const HRESULT cleared = ClearOuts(position); Failed(cleared)) return cleared;
  CKardoResourceTextRange* object = nullptr;
  if (const HRESULT found = RangeOf(range, object); Failed(found)) return found;
  return ZeroOrOne(MethodFrame([&] { return object->GetPositionInfo(end, unit, position); }));
}

// Reads two stored integers and does no text work, so unlike its neighbours it needs no
// MethodFrame.
HRESULT CKardoResourceTextRangeImpl::GetPositions(IUnknown* range, std::uint32_t, std::int32_t* start,
                                                  std::int32_t* end) {
  if (const HRESULT cleared = ClearOuts(start, end); Failed(cleared)) return cleared;
  CKardoResourceTextRange* object = nullptr;
  if (const HRESULT found = RangeOf(range, object); Failed(found)) return found;
  *start = object->GetStartPosition();
  *end = object->GetEndPosition();
  return S_OK;
}

HRESULT CKardoResourceTextRangeImpl::SetPositions(IUnknown* range, std::uint32_t which, std::int32_t start,
                                                  std::int32_t end) {
  CKardoResourceTextRange* object = nullptr;
  if (const HRESULT found = RangeOf(range, object); Failed(found)) return found;
  return MethodFrame([&] {
    // The start goes first, so the end has the last word if the two cross: 50 and 30 leave both at
    // 30. Moving 10 to 20 onto 50 to 60 passes through 50 to 50 and still arrives correctly.
    if ((which & kTextRangeSetStart) != 0) object->SetStart(start, -1);
    if ((which & kTextRangeSetEnd) != 0) object->SetEnd(end, -1);
  });
}

HRESULT CKardoResourceTextRangeImpl::Call(SlotTag<5>, void*) { return E_NOTIMPL; }

HRESULT CKardoResourceTextRangeImpl::Call(SlotTag<6>, void*) { return E_NOTIMPL; }

// S_FALSE is a success code, so a caller that tests only for failure will carry on after this
// slot.
HRESULT CKardoResourceTextRangeImpl::Call(SlotTag<3>, void*) { return S_FALSE; }

HRESULT CKardoResourceTextRangeImpl::Call(SlotTag<4>, void*) { return E_NOTPROVIDED; }

HRESULT CKardoResourceTextRangeImpl::Call(SlotTag<3>, IUnknown*, std::int32_t, std::int32_t, std::int32_t,
                                          std::int32_t) {
  VESTAMAR_PORT_NOTICE();
  return E_NOTPROVIDED;
}

HRESULT CKardoResourceTextRangeImpl::Call(SlotTag<3>, IUnknown*, std::uint32_t, std::uint32_t, std::uint32_t*) {
  VESTAMAR_PORT_NOTICE();
  return E_NOTPROVIDED;
}

HRESULT CKardoResourceTextRangeImpl::Call(SlotTag<4>, IUnknown*, std::uint32_t, std::uint32_t, std::uint32_t*) {
  VESTAMAR_PORT_NOTICE();
  return S_OK;
}

}  // namespace KardoRes

// Constructed during static initialisation to tie the class ID to the standalone class. Objects
// made this way start with null resource and title pointers; the operations above work from their
// range arguments and do not read those members.
const ClassRegistration<KardoRes::CStandaloneTextRangeImpl> kRegisterKardoResourceTextRangeImpl(
    CLSID_KardoRes_KardoResourceTextRangeImpl);
