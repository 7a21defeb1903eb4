/*
 * Registers two test components under their ProgIDs and implements the counter. Add, GetTotal and
 * GetName run inside a MethodFrame, so their checks may throw; Reset and GetTotalChecked have no
 * frame and return their codes directly.
 */
#include "test_components.h"

#include <new>
#include <stdexcept>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/wide_str.h"

const ClassRegistration<CQelTestCounter> kRegisterTestCounter(kTestCounterProgId);
const ClassRegistration<CQelTestFeature> kRegisterTestFeature(kTestFeatureProgId);

HRESULT CQelTestCounter::Add(std::int32_t amount) {
  return MethodFrame([&] {
    CheckArgument(amount >= 0);
    if (failure == "bad_alloc") throw std::bad_alloc();
    if (failure == "runtime_error") throw std::runtime_error("broken");
    if (failure == "code") ThrowResult(E_NOTIMPL);
    if (failure == "see log") ThrowIfFailedSeeLog(E_FAIL);
    // Comes after the argument check and the failure hook, so a call that throws leaves the total
    // as it was.
    total_ += amount;
  });
}

HRESULT CQelTestCounter::GetTotal(std::int32_t* total) {
  return MethodFrame([&] {
    InitOutSigned(total);
    *total = total_;
  });
}

HRESULT CQelTestCounter::Reset() {
  total_ = 0;
  return S_OK;
}

HRESULT CQelTestCounter::GetName(char16_t** name) {
  return MethodFrame([&] {
    InitOutPointer(name);
    *name = WideStrDupOrThrow(u"counter");
  });
}

HRESULT CQelTestCounter::GetTotalChecked(std::int32_t* total) {
  if (total == nullptr) return E_POINTER;
  *total = total_;
  return S_OK;
}
