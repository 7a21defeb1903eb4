// The ScriptUtil holder and its small utilities: Stream, Locale, Windows.
#include "bridge/script_util.h"

#include <cmath>
#include <cstdio>

#include "bridge/script_results.h"
#include "bridge/script_text.h"
#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "platform/uuid.h"
#include "text/fonts/text_script_fonts.h"
#include "text/language/language_match.h"
#include "text/richtext/render_rich_text.h"

namespace bridge {

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;
using script::Arguments;
using script::RequiredText;

namespace {

// A number the way a script would write it: integers without a fraction.
std::string NumberText(double number) {
  // The finite and size tests come before the cast because converting NaN, an infinity or a value
  // too large for long long is undefined. So 3.0 gives "3" and -0.0 gives "0", while 1e15 goes on
  // to the general format and gives "1e+15".
  if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15) {
    return std::to_string(static_cast<long long>(number));
  }
  // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3. The
  // longest result, with sign, point and a three-digit exponent, fits well within 32 characters.
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", number);
  return text;
}

// Gives the stream passed as the first argument; anything that is not a string stream fails the
// check. The reference is into the script's own object, so writes through it are seen by later
// reads.
VStringStream& StreamArgument(Arguments arguments) {
  auto* stream = arguments[0].hostObjectAs<VStringStream>();
  script::CheckParameter(stream != nullptr, "stringStream != nil");
  return *stream;
}

// The stream methods keep no state in the utility: the text lives in the stream object that each
// call receives. Reading returns the whole text and does not clear it, so a second read gives the
// same text plus whatever was written between.
const ScriptMethod kStreamUtilMethods[] = {
    {"CreateStringStream", 1,
     [](ScriptHostObject&, Arguments arguments) {
       // The size is only a hint: bounded, so a page cannot reserve gigabytes.
       const std::int32_t size = script::IntegerArgument(arguments[0]);
       // Zero and negative sizes reserve nothing, and 5000000 is cut to 1048576. Text can still
       // grow past the reserved amount.
       const std::size_t capacity = size > 0 ? std::min<std::size_t>(static_cast<std::size_t>(size), 1 << 20) : 0;
       return ScriptValue::hostObject(std::make_shared<VStringStream>(capacity));
     }},
    {"WriteStringToStream", 2,
     [](ScriptHostObject&, Arguments arguments) {
       VStringStream& stream = StreamArgument(arguments);
       const ScriptValue& item = arguments[1];
       script::CheckParameter(!item.isNull() && !item.isUndefined(), "newItem != nil");
       if (item.isString()) {
         stream.text += item.asString();
       } else if (item.isNumber() && !item.isBoolean()) {
         // Booleans are kept out of the number branch, so true is not written as a digit but falls
         // through to the warning.
         stream.text += NumberText(item.asNumber());
       } else if (LogLevelEnabled(kLogWarning)) {
         // A value of another type leaves the stream as it was, and the script carries on without
         // an exception. Host objects are named by their script class, other values by a fixed
         // phrase.
         LogMessage(kLogWarning, "StreamUtil", "Attempted to write unknown data type to string stream: %s",
                    item.asHostObject() ? item.asHostObject()->scriptClass().name : "a script value");
       }
       return ScriptValue();
     }},
    {"ReadStringFromStream", 1,
     [](ScriptHostObject&, Arguments arguments) { return ScriptValue::string(StreamArgument(arguments).text); }},
};
const ScriptClass kStreamUtilClass{"VStreamUtil", kStreamUtilMethods, {}};

const ScriptClass kStringStreamClass{"VStringStream", {}, {}};

const ScriptMethod kLocaleUtilMethods[] = {
    {"CompareLanguageCodes", 2,
     [](ScriptHostObject&, Arguments arguments) {
       // Both codes are required and are converted to 16-bit strings that outlive the views passed
       // to the matcher. Its score goes to the script unchanged.
       const unicode::ustring left = EngineString(RequiredText(arguments, 0, "leftString != nil"));
       const unicode::ustring right = EngineString(RequiredText(arguments, 1, "rightString != nil"));
       return ScriptValue::number(LanguageMatchScore(left.view(), right.view()));
     }},
};
const ScriptClass kLocaleUtilClass{"VLocaleUtil", kLocaleUtilMethods, {}};

const ScriptMethod kWindowsUtilMethods[] = {
    {"RenderRichText", 1,
     [](ScriptHostObject&, Arguments arguments) {
       const ScriptValue& content = arguments[0];
       // Null or undefined content fails the check, whereas any other value that is not a string
       // is logged and answered with null below.
       script::CheckParameter(!content.isNull() && !content.isUndefined(), "content != nil");
       if (!content.isString()) {
         if (LogLevelEnabled(kLogError)) {
           LogMessage(kLogError, "WindowsUtil", "Invalid parameter type passed to VWindowsUtil -renderRichText");
         }
         return ScriptValue::null();
       }
       unicode::ustring out;
       // The renderer fills the 16-bit string, which is then converted to UTF-8 for the script.
       RenderRichText(kRenderText, content.asString().c_str(), out);
       return ScriptValue::string(ScriptString(out));
     }},
    {"GetDefaultTextScriptFont", 2,
     [](ScriptHostObject&, Arguments arguments) {
       const unicode::ustring script = EngineString(script::OptionalText(arguments, 0));
       // The style may be left out: a missing argument or one that is not a string becomes an
       // empty style. The size is tested first so that the second argument is not read when
       // absent.
       const unicode::ustring style =
           arguments.size() > 1 && arguments[1].isString() ? EngineString(arguments[1].asString()) : unicode::ustring();
       return ScriptValue::string(ScriptString(GetTextScriptFont(script, style).name));
     }},
    {"CreateGUID", 0, [](ScriptHostObject&, Arguments) { return ScriptValue::string(CreateGUID()); }},
};
const ScriptClass kWindowsUtilClass{"VWindowsUtil", kWindowsUtilMethods, {}};

// One getter is instantiated per member pointer, which lets the property table hold plain
// functions although each must know which utility to return. It shares the holder's existing
// pointer and creates nothing.
template <auto Member>
ScriptValue Utility(ScriptHostObject& self) {
  return ScriptValue::hostObject(Self<VScriptUtil>(self).*Member);
}

// A new utility needs a member in the holder as well as an entry here; the member alone stays
// invisible to scripts.
const ScriptProperty kScriptUtilProperties[] = {
    {"Date", Utility<&VScriptUtil::dateUtil>},         {"XML", Utility<&VScriptUtil::xmlUtil>},
    {"HTML", Utility<&VScriptUtil::htmlUtil>},         {"Stream", Utility<&VScriptUtil::streamUtil>},
    {"String", Utility<&VScriptUtil::stringUtil>},     {"Unicode", Utility<&VScriptUtil::unicodeUtil>},
    {"Locale", Utility<&VScriptUtil::localeUtil>},     {"Windows", Utility<&VScriptUtil::windowsUtil>},
};
const ScriptClass kScriptUtilClass{"VScriptUtil", {}, kScriptUtilProperties};

}  // namespace

const ScriptClass& VStreamUtil::scriptClass() const { return kStreamUtilClass; }
const ScriptClass& VLocaleUtil::scriptClass() const { return kLocaleUtilClass; }
const ScriptClass& VWindowsUtil::scriptClass() const { return kWindowsUtilClass; }
const ScriptClass& VScriptUtil::scriptClass() const { return kScriptUtilClass; }
const ScriptClass& VStringStream::scriptClass() const { return kStringStreamClass; }

// Reserving sets aside memory only, so the new stream still reads as empty text.
VStringStream::VStringStream(std::size_t capacity) { text.reserve(capacity); }

std::string CreateGUID() { return platform::newUuidText(); }

}  // namespace bridge
