// The Date utility of ScriptUtil. Instants are whole seconds in 64 bits, so
// dates before 1901 and after 2038 keep their day.
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "bridge/script_text.h"
#include "bridge/script_util.h"
#include "core/icu/icu_text.h"
#include "core/icu/locale_tag.h"
#include "core/params/parameter_text.h"
#include "core/script/script_arguments.h"

namespace bridge {

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptValue;
using script::Arguments;
using script::RequiredText;

namespace {

// Beyond what a script's Date can hold.
constexpr double kLargestMilliseconds = 8.64e15;

icu::Locale LocaleOf(const std::string& tag) {
  icu::Locale locale;
  LocaleFromLanguageTag(EngineString(tag).c_str(), locale);
  return locale;
}

icu::UnicodeString IcuText(const std::string& text) { return icu::UnicodeString::fromUTF8(text); }

const ScriptMethod kDateUtilMethods[] = {
    {"GetElapsedTime", 1,
     [](ScriptHostObject&, Arguments arguments) {
       return ScriptValue::number(GetElapsedTime(script::IntegerArgument(arguments[0])));
     }},
    {"ParseLocaleDate", 2,
     [](ScriptHostObject&, Arguments arguments) {
       const std::string& date = RequiredText(arguments, 0, "dateString != nil");
       const std::string& locale = RequiredText(arguments, 1, "localeString != nil");
       return ScriptValue::number(ParseLocaleDate(date, locale));
     }},
    {"RenderLocaleDate", 3,
     [](ScriptHostObject&, Arguments arguments) {
       const double milliseconds = arguments[0].isNumber() ? arguments[0].asNumber() : 0;
       const std::string& locale = RequiredText(arguments, 1, "localeString != nil");
       const std::string& options = RequiredText(arguments, 2, "options != nil");
       return ScriptValue::string(RenderLocaleDate(milliseconds, locale, options));
     }},
};
const ScriptClass kDateUtilClass{"VDateUtil", kDateUtilMethods, {}};

}  // namespace

const ScriptClass& VDateUtil::scriptClass() const { return kDateUtilClass; }

std::int32_t GetElapsedTime(std::int32_t start) {
  static const auto origin = std::chrono::steady_clock::now();
  const auto elapsed = std::chrono::steady_clock::now() - origin;
  const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 60>>>(elapsed);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ticks.count()) - static_cast<std::uint32_t>(start));
}

double ParseLocaleDate(const std::string& date, const std::string& locale) {
  if (date.empty()) return 0;
  const icu::Locale icuLocale = LocaleOf(locale);
  const icu::UnicodeString text = IcuText(date);
  for (const auto style : {icu::DateFormat::kShort, icu::DateFormat::kMedium, icu::DateFormat::kLong,
                           icu::DateFormat::kFull}) {
    const std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(style, icuLocale));
    if (!format) continue;
    UErrorCode status = U_ZERO_ERROR;
    const UDate instant = format->parse(text, status);
    if (U_FAILURE(status)) continue;
    return std::trunc(instant / 1000.0) * 1000.0;
  }
  return 0;
}

std::string RenderLocaleDate(double milliseconds, const std::string& locale, const std::string& options) {
  if (!std::isfinite(milliseconds) || std::fabs(milliseconds) > kLargestMilliseconds) return {};
  const double instant = std::trunc(milliseconds / 1000.0) * 1000.0;
  NameValueMap map;
  ParseNameValuePairs(map, EngineString(options));
  const std::string pattern = ScriptString(LookupNameValue(map, u"format"));
  const std::string style = ScriptString(LookupNameValue(map, u"style"));
  const icu::Locale icuLocale = LocaleOf(locale);
  std::unique_ptr<icu::DateFormat> format;
  UErrorCode status = U_ZERO_ERROR;
  if (!pattern.empty()) {
    format = std::make_unique<icu::SimpleDateFormat>(IcuText(pattern), icuLocale, status);
  } else {
    const auto dateStyle = style == "short"    ? icu::DateFormat::kShort
                           : style == "medium" ? icu::DateFormat::kMedium
                           : style == "full"   ? icu::DateFormat::kFull
                                               : icu::DateFormat::kLong;
    format.reset(icu::DateFormat::createDateInstance(dateStyle, icuLocale));
  }
  if (!format || U_FAILURE(status)) return {};
  icu::UnicodeString text;
  format->format(instant, text);
  return ScriptString(UnicodeStringToUString(text));
}

}  // namespace bridge
