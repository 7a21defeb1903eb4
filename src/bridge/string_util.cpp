// The String utility of ScriptUtil.
#include <memory>

#include "bridge/script_collections.h"
#include "bridge/script_text.h"
#include "bridge/script_util.h"
#include "core/icu/case_change.h"
#include "core/icu/collation.h"
#include "core/icu/icu_text.h"
#include "core/log/log.h"
#include "core/params/parameter_text.h"
#include "core/script/script_arguments.h"
#include "core/utility/string_similarity.h"
#include "searchindex/stemmer/stemmer_service.h"

namespace bridge {

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptValue;
using script::Arguments;
using script::RequiredText;

namespace {

constexpr const char* kStringUtilFacility = "StringUtil";

// The strength is optional for scripts: a call that leaves it out gets 0.
std::int32_t Strength(Arguments arguments, std::size_t index) {
  return index < arguments.size() ? script::IntegerArgument(arguments[index]) : 0;
}

// The word extractor's options from command parameters ("lang=de|sort=yes").
WordExtractionOptions ExtractionOptions(const std::string& text) {
  // For "lang=de|sort=yes" the options end up with language de and sort 3, while stemming, mark
  // stripping and uniqueness stay off, case is kept and all numbers are included. A value that
  // matches none of the listed words selects the default in the same way.
  NameValueMap map;
  ParseNameValuePairs(map, EngineString(text));
  const auto value = [&map](const char16_t* key) { return ScriptString(LookupNameValue(map, key)); };
  WordExtractionOptions options;
  options.language = LookupNameValue(map, u"lang");
  options.stem = value(u"stem") == "yes";
  const std::string sort = value(u"sort");
  // "yes" is another spelling of "3". Sort values 1 and 2 pass through as they are, and anything
  // else, such as "no", gives 0.
  options.sort = sort == "yes" || sort == "3" ? 3 : sort == "2" ? 2 : sort == "1" ? 1 : 0;
  options.stripMarks = value(u"marks") == "strip";
  const std::string letterCase = value(u"case");
  options.letterCase = letterCase == "upper"   ? kWordCaseUpper
                       : letterCase == "lower" ? kWordCaseLower
                       : letterCase == "smart" ? kWordCaseSmart
                                               : kWordCaseKeep;
  options.unique = value(u"unique") == "yes";
  const std::string numbers = value(u"numbers");
  options.numbers = numbers == "omit" ? kNumbersOmit : numbers == "only" ? kNumbersOnly : kNumbersAll;
  options.nonWords = value(u"non-words") == "yes";
  return options;
}

const ScriptMethod kStringUtilMethods[] = {
    {"ConvertToTitleCase", 1,
     [](ScriptHostObject&, Arguments arguments) {
       // The English rules apply whatever language the text is in, since the script has no
       // argument to name one.
       const unicode::ustring text = EngineString(RequiredText(arguments, 0, "strText != nil"));
       return ScriptValue::string(ScriptString(ToTitleCase(text, u"en")));
     }},
    {"CalculateSimilarity", 2,
     [](ScriptHostObject&, Arguments arguments) {
       const unicode::ustring first = EngineString(RequiredText(arguments, 0, "string1 != nil"));
       const unicode::ustring second = EngineString(RequiredText(arguments, 1, "string2 != nil"));
       return ScriptValue::number(StringSimilarity(first.c_str(), second.c_str()));
     }},
    {"CreateCollationKey", 3,
     [](ScriptHostObject&, Arguments arguments) {
       const std::string& source = RequiredText(arguments, 0, "sourceString != nil");
       const std::string& language = RequiredText(arguments, 1, "languageString != nil");
       const auto key = CreateCollationKey(source, language, Strength(arguments, 2));
       // A key that could not be made reaches the script as null, which differs from a key that is
       // an empty string.
       return key ? ScriptValue::string(*key) : ScriptValue::null();
     }},
    {"CompareCollationKeys", 2,
     [](ScriptHostObject&, Arguments arguments) {
       const std::string& left = RequiredText(arguments, 0, "leftString != nil");
       const std::string& right = RequiredText(arguments, 1, "rightString != nil");
       return ScriptValue::number(CompareCollationKeys(left, right));
     }},
    {"Collate", 4,
     [](ScriptHostObject&, Arguments arguments) {
       const unicode::ustring left = EngineString(RequiredText(arguments, 0, "leftString != nil"));
       const unicode::ustring right = EngineString(RequiredText(arguments, 1, "rightString != nil"));
       const unicode::ustring language = EngineString(script::OptionalText(arguments, 2));
       // Empty texts are settled without opening a collator: two empty ones give 0, an empty left
       // gives -1 and an empty right gives 1. An empty text thus sorts before any other, whatever
       // the language and strength.
       if (left.empty() || right.empty()) return ScriptValue::number(left.empty() ? (right.empty() ? 0 : -1) : 1);
       // The collator must stay open through the comparison below, which borrows it through get().
       // The lengths passed there count UTF-16 units, not characters.
       const ScopedCollator collator(language.c_str(), Strength(arguments, 3));
       return ScriptValue::number(CompareWithCollator(left.c_str(), static_cast<int32_t>(left.size()), right.c_str(),
                                                      static_cast<int32_t>(right.size()), collator.get()));
     }},
    {"BreakText", 2,
     [](ScriptHostObject&, Arguments arguments) {
       return ScriptValue::hostObject(
           std::make_shared<VTextBreaker>(script::OptionalText(arguments, 0), script::OptionalText(arguments, 1)));
     }},
    {"ExtractWords", 2,
     [](ScriptHostObject&, Arguments arguments) {
       // Being static, the service is built on the first call and shared by later ones, and the
       // pointer put into the options stays valid.
       static const Stemmer::StemmerService stemmers;
       const unicode::ustring text = EngineString(script::OptionalText(arguments, 0));
       WordExtractionOptions options = ExtractionOptions(script::OptionalText(arguments, 1));
       // The parsed parameters cannot supply the stemmers, so they are attached here, before
       // extraction starts.
       options.stemmers = &stemmers;
       // The result object is made first and its own list is filled in place. The text is passed
       // as a begin and end pointer, so it has to live until ExtractWords returns.
       auto words = std::make_shared<VExtractedWords>();
       ExtractWords(text.c_str(), text.c_str() + text.size(), options, words->words());
       return ScriptValue::hostObject(std::move(words));
     }},
    {"Transliterate", 2,
     [](ScriptHostObject&, Arguments arguments) {
       const unicode::ustring text = EngineString(RequiredText(arguments, 0, "textString != nil"));
       const unicode::ustring id = EngineString(RequiredText(arguments, 1, "typeString != nil"));
       // Empty text returns at once, so the transliterator id is not used. A null id has already
       // been refused by then.
       if (text.empty()) return ScriptValue::string({});
       return ScriptValue::string(
           ScriptString(TransliterateString(text.c_str(), static_cast<int32_t>(text.size()), id.c_str())));
     }},
};
const ScriptClass kStringUtilClass{"VStringUtil", kStringUtilMethods, {}};

}  // namespace

const ScriptClass& VStringUtil::scriptClass() const { return kStringUtilClass; }

std::optional<std::string> CreateCollationKey(const std::string& source, const std::string& language,
                                              std::int32_t strength) {
  const unicode::ustring text = EngineString(source);
  const unicode::ustring tag = EngineString(language);
  std::uint8_t* bytes = nullptr;
  std::int32_t length = 0;
  {
    // The inner block closes the collator as soon as the key is made. The key bytes are a separate
    // array that outlasts it.
    const ScopedCollator collator(tag.c_str(), strength);
    MakeCollationKey(text.c_str(), static_cast<int32_t>(text.size()), collator.get(), &bytes, &length);
  }
  // Takes ownership of the array, so it is freed on both the failing and the successful return. A
  // null pointer here means no key was made.
  const std::unique_ptr<std::uint8_t[]> key(bytes);
  if (!key) {
    if (LogLevelEnabled(kLogWarning)) {
      LogMessage(kLogWarning, kStringUtilFacility, "VStringUtil could not create collation key for: %s (%s; %d)",
                 source.c_str(), language.c_str(), strength);
    }
    return std::nullopt;
  }
  // Byte b becomes U+00bb: code-point order (and UTF-8 byte order) is then
  // the keys' own byte order.
  std::u16string units;
  // An ICU sort key ends with a zero byte, and stopping there keeps a NUL out of the script
  // string. Bytes 2A 9C 00 become U+002A U+009C, which is 2A C2 9C in UTF-8. The bytes are
  // unsigned, so 9C widens to 009C and not to FF9C, which would break the order.
  for (std::int32_t i = 0; i < length && key[i] != 0; ++i) units.push_back(static_cast<char16_t>(key[i]));
  return UnicodeRangeToUTF8(units);
}

// The result means something only for keys made with the same language and strength. Neither is
// needed again here, because the keys already carry their effect.
int CompareCollationKeys(const std::string& left, const std::string& right) {
  // char_traits<char> compares as unsigned char, and UTF-8 byte order is
  // code-point order.
  const int order = left.compare(right);
  // compare may return any negative or positive number, so scripts get just -1, 0 or 1. A key that
  // is a prefix of the other comes first: "*" against "*+" gives -1.
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // namespace bridge
