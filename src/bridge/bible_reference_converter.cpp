/*
 * Carries a page's reference and target across to the engine's converter and brings the result
 * back. Text arrives as UTF-8, is widened to UTF-16 for the call, and is narrowed again on return.
 * The script table calls convertBibleReference on the object, which holds the engine handle
 * obtained by create.
 */
#include "bridge/bible_reference_converter.h"

#include "core/com/wide_str.h"
#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/unicode/utf8.h"
#include "core/util/describe_thrown.h"

namespace bridge {

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptValue;

namespace {

constexpr const char* kBibleReferenceConverterFacility = "KardoBibleDataTypeReferenceConverter";

const ScriptMethod kBibleReferenceConverterMethods[] = {
    {"ConvertBibleReference", 2,
     [](ScriptHostObject& self, script::Arguments arguments) {
       return ScriptValue::string(static_cast<VBibleDataTypeReferenceConverter&>(self).convertBibleReference(
           script::OptionalText(arguments, 0), script::OptionalText(arguments, 1)));
     }},
};
const ScriptClass kBibleReferenceConverterClass{
    "VBibleDataTypeReferenceConverter", kBibleReferenceConverterMethods, {}};

}  // namespace

std::shared_ptr<VBibleDataTypeReferenceConverter> VBibleDataTypeReferenceConverter::create() {
  // Anything thrown while the handle or the object is made ends here as a null pointer, so the
  // caller tests the result and needs no handler.
  try {
    return std::make_shared<VBibleDataTypeReferenceConverter>(DataTypeBibleImpl::ReferenceConverterHandle::Create());
  } catch (...) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, kBibleReferenceConverterFacility, "Reference converter could not be made: %s",
                 util::DescribeCurrentException().c_str());
    return nullptr;
  }
}

const ScriptClass& VBibleDataTypeReferenceConverter::scriptClass() const { return kBibleReferenceConverterClass; }

std::string VBibleDataTypeReferenceConverter::convertBibleReference(const std::string& reference,
                                                                    const std::string& target) {
  // Both wide strings are named locals because the call takes bare pointers into them.
  const std::u16string source = unicode::Utf16(reference);
  const std::u16string into = unicode::Utf16(target);
  WideStrArrayHolder converted;
  const HRESULT result = converter_.get()->ConvertBibleReference(source.c_str(), into.c_str(), converted.receive());
  // Compared with S_OK instead of being tested for failure, so a success code such as S_FALSE is
  // logged too. The text received is returned either way.
  if (result != S_OK && LogLevelEnabled(kLogWarning))
    LogMessage(kLogWarning, kBibleReferenceConverterFacility,
               "Reference converter could not call ConvertBibleReference");
  return converted.get() == nullptr ? std::string() : unicode::Utf8(converted.view());
}

}  // namespace bridge
