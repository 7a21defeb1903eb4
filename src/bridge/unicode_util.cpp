// The Unicode utility of ScriptUtil.
#include <unicode/uchar.h>

#include "bridge/script_text.h"
#include "bridge/script_util.h"
#include "core/icu/icu_text.h"
#include "core/script/script_arguments.h"
#include "text/richtext/render_rich_text.h"
#include "text/script/text_script.h"
#include "text/tags/plane14.h"
#include "text/tags/text_language.h"

namespace bridge {

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptValue;
using script::Arguments;
using script::RequiredText;

namespace {

ScriptValue Text(const unicode::ustring& text) { return ScriptValue::string(ScriptString(text)); }

unicode::ustring ArgumentText(Arguments arguments, std::size_t index) {
  return EngineString(script::OptionalText(arguments, index));
}

// The two-letter abbreviation of ICU's general category, by its value.
const char* CategoryAbbreviation(int8_t category) {
  // The order must follow the values of ICU's UCharCategory, because the category is used directly
  // as the index. "A" has category 1 and gives "Lu"; "5" has category 9 and gives "Nd".
  static constexpr const char* kNames[U_CHAR_CATEGORY_COUNT] = {
      "Cn", "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Me", "Mc", "Nd", "Nl", "No", "Zs", "Zl", "Zp",
      "Cc", "Cf", "Co", "Cs", "Pd", "Ps", "Pe", "Pc", "Po", "Sm", "Sc", "Sk", "So", "Pi", "Pf"};
  return category >= 0 && category < U_CHAR_CATEGORY_COUNT ? kNames[category] : "";
}

int NormalizationForm(Arguments arguments) {
  // A missing form, or one that is not a string, means NFC. The names are matched exactly, so "D"
  // also falls back to NFC while "d" selects NFD.
  if (arguments.size() < 2 || !arguments[1].isString()) return kNormalizeNFC;
  const std::string& form = arguments[1].asString();
  return form == "d" ? kNormalizeNFD : form == "kd" ? kNormalizeNFKD : form == "kc" ? kNormalizeNFKC : kNormalizeNFC;
}

const ScriptMethod kUnicodeUtilMethods[] = {
    {"StripPlane14Tags", 1,
     [](ScriptHostObject&, Arguments arguments) {
       unicode::ustring text = EngineString(RequiredText(arguments, 0, "strText != nil"));
       text.strip_language_tags();
       return Text(text);
     }},
    {"RenderRichText", 1,
     [](ScriptHostObject&, Arguments arguments) {
       unicode::ustring out;
       RenderRichText(kRenderTaggedText, script::OptionalText(arguments, 0).c_str(), out);
       return Text(out);
     }},
    {"GetTextLanguage", 1,
     [](ScriptHostObject&, Arguments arguments) {
       return Text(GetLanguageTagFromText(ArgumentText(arguments, 0).c_str()));
     }},
    {"GetTextScript", 1,
     [](ScriptHostObject&, Arguments arguments) {
       return Text(GetTextScriptName(ArgumentText(arguments, 0).c_str()));
     }},
    {"GetCharacterCategory", 2,
     [](ScriptHostObject&, Arguments arguments) {
       const unicode::ustring text = ArgumentText(arguments, 0);
       // A missing or non-numeric index becomes -1, which the range check below turns into an
       // empty result.
       const double index = arguments.size() > 1 && arguments[1].isNumber() ? arguments[1].asNumber() : -1;
       // Written as a negation so that NaN is caught too, since every comparison with NaN is
       // false. The check has to precede the cast, because converting NaN or an out-of-range
       // double to an integer is undefined.
       if (!(index >= 0) || index >= static_cast<double>(text.size())) return ScriptValue::string({});
       // The cast drops the fraction, so index 1.7 in "a5" reads the "5". The index counts UTF-16
       // units, so either half of a surrogate pair gives "Cs".
       const char16_t unit = text.c_str()[static_cast<std::size_t>(index)];
       return ScriptValue::string(CategoryAbbreviation(u_charType(unit)));
     }},
    {"Normalize", 2,
     [](ScriptHostObject&, Arguments arguments) {
       const unicode::ustring text = ArgumentText(arguments, 0);
       return Text(NormalizeUString(text.c_str(), static_cast<int32_t>(text.size()), NormalizationForm(arguments)));
     }},
    {"CreatePlane14Tag", 1,
     [](ScriptHostObject&, Arguments arguments) {
       const unicode::ustring code = EngineString(RequiredText(arguments, 0, "tagString != nil"));
       unicode::ustring tag;
       // The language tag character has to come first, as the tag characters after it spell the
       // code it introduces.
       plane14::AppendLanguageTag(tag);
       // Plane 14 tag characters mirror ASCII, so the mask keeps each unit within 0 to 0x7F. ASCII
       // codes pass unchanged: "en" appends the tag characters for 0x65 and 0x6E.
       for (const char16_t unit : code.view()) plane14::AppendTagCharacter(tag, static_cast<unsigned char>(unit & 0x7F));
       return Text(tag);
     }},
    {"CreatePlane14CancelTag", 0,
     [](ScriptHostObject&, Arguments) {
       unicode::ustring tag;
       // The result holds the cancel tag alone, with no language tag before it, so a script can
       // append it where a tagged run ends.
       plane14::AppendCancelTag(tag);
       return Text(tag);
     }},
};
const ScriptClass kUnicodeUtilClass{"VUnicodeUtil", kUnicodeUtilMethods, {}};

}  // namespace

const ScriptClass& VUnicodeUtil::scriptClass() const { return kUnicodeUtilClass; }

}  // namespace bridge
