// `VBibleDataTypeReferenceConverter`: a Bible reference written in another
// versification, for pages (Application.BibleDataTypeReferenceConverter).
//
//   ConvertBibleReference("bible.19.10.1", "bible+Synodal") -> "bible+Synodal.19.9.22"
//
// The reference is a Bible data-type reference or range; the target a
// reference or data type name whose versification map is the goal. A
// conversion the engine refuses is logged (facility
// "KardoBibleDataTypeReferenceConverter") and answers what text it produced,
// "" when none. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "datatypes/bible/reference_converter_handle.h"
#include "platform/script_value.h"

namespace bridge {

class VBibleDataTypeReferenceConverter final : public platform::ScriptHostObject {
 public:
  // Null, logged, when the engine's converter cannot be made.
  static std::shared_ptr<VBibleDataTypeReferenceConverter> create();

  explicit VBibleDataTypeReferenceConverter(DataTypeBibleImpl::ReferenceConverterHandle converter)
      : converter_(std::move(converter)) {}

  const platform::ScriptClass& scriptClass() const override;

  std::string convertBibleReference(const std::string& reference, const std::string& target);

 private:
  DataTypeBibleImpl::ReferenceConverterHandle converter_;
};

}  // namespace bridge
