// The Bible reference converter as the Bible components hold it: made through
// the class registry ("KardoRes.KardoBibleDataTypeReferenceConverter") and
// owned until the handle goes.
#pragma once

#include <memory>

#include "core/interfaces/bible_reference_converter.h"

namespace DataTypeBibleImpl {

class ReferenceConverterHandle {
 public:
  // Throws E_FAIL when the converter cannot be made.
  static ReferenceConverterHandle Create();

  ReferenceConverterHandle() = default;
  IKardoBibleDataTypeReferenceConvert* get() const { return converter_; }
  IKardoBibleDataTypeReferenceConvert& operator*() const { return *converter_; }
  explicit operator bool() const { return converter_ != nullptr; }

 private:
  std::unique_ptr<IUnknown> object_;
  IKardoBibleDataTypeReferenceConvert* converter_ = nullptr;
};

}  // namespace DataTypeBibleImpl
