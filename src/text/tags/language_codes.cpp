/*
 * Shortens language codes in two independent ways: a three-letter code is looked up in a fixed
 * table by a scan from the top, and a language tag is cut at its first hyphen. The lookup hands
 * back a pointer into the table's string literals, while the cut writes to the caller's string.
 */
#include "text/tags/language_codes.h"

#include <cstring>
#include <iterator>

namespace {

// Both members point to literals, so a returned code stays valid for the whole run of the program
// and must not be freed.
struct CodePair {
  const char* threeLetters;
  const char* twoLetters;
};

// ISO 639-2 bibliographic codes (with a few older ones: jaw, scr, scc, mol)
// in the order of their ISO 639-1 codes, then three extra rows. The first
// match wins, so the rows giving "jw" are never reached; they are kept so
// that the table reads as the published pairs do.
constexpr CodePair kCodePairs[] = {
    {"aar", "aa"}, {"abk", "ab"}, {"afr", "af"}, {"amh", "am"}, {"ara", "ar"}, {"asm", "as"}, {"aym", "ay"},
    {"aze", "az"}, {"bak", "ba"}, {"bel", "be"}, {"bul", "bg"}, {"bih", "bh"}, {"bis", "bi"}, {"ben", "bn"},
    {"tib", "bo"}, {"bre", "br"}, {"cat", "ca"}, {"cos", "co"}, {"cze", "cs"}, {"wel", "cy"}, {"dan", "da"},
    {"ger", "de"}, {"dzo", "dz"}, {"gre", "el"}, {"eng", "en"}, {"epo", "eo"}, {"spa", "es"}, {"est", "et"},
    {"baq", "eu"}, {"per", "fa"}, {"fin", "fi"}, {"fij", "fj"}, {"fao", "fo"}, {"fre", "fr"}, {"fry", "fy"},
    {"gle", "ga"}, {"gla", "gd"}, {"glg", "gl"}, {"grn", "gn"}, {"guj", "gu"}, {"glv", "gv"}, {"hau", "ha"},
    {"heb", "he"}, {"hin", "hi"}, {"scr", "hr"}, {"hun", "hu"}, {"arm", "hy"}, {"ina", "ia"}, {"ind", "id"},
    {"ile", "ie"}, {"ipk", "ik"}, {"ice", "is"}, {"ita", "it"}, {"iku", "iu"}, {"jpn", "ja"}, {"jav", "jv"},
    {"jav", "jw"}, {"jaw", "jv"}, {"jaw", "jw"}, {"geo", "ka"}, {"kaz", "kk"}, {"kal", "kl"}, {"khm", "km"},
    {"kan", "kn"}, {"kor", "ko"}, {"kas", "ks"}, {"kur", "ku"}, {"cor", "kw"}, {"kir", "ky"}, {"lat", "la"},
    {"ltz", "lb"}, {"lin", "ln"}, {"lao", "lo"}, {"lit", "lt"}, {"lav", "lv"}, {"mlg", "mg"}, {"mao", "mi"},
    {"mac", "mk"}, {"mal", "ml"}, {"mon", "mn"}, {"mol", "mo"}, {"mar", "mr"}, {"may", "ms"}, {"mlt", "mt"},
    {"bur", "my"}, {"nau", "na"}, {"nep", "ne"}, {"dut", "nl"}, {"nor", "no"}, {"oci", "oc"}, {"orm", "om"},
    {"pan", "pa"}, {"pol", "pl"}, {"pus", "ps"}, {"por", "pt"}, {"que", "qu"}, {"roh", "rm"}, {"run", "rn"},
    {"rum", "ro"}, {"rus", "ru"}, {"kin", "rw"}, {"san", "sa"}, {"snd", "sd"}, {"smi", "se"}, {"sag", "sg"},
    {"sin", "si"}, {"slo", "sk"}, {"slv", "sl"}, {"smo", "sm"}, {"sna", "sn"}, {"som", "so"}, {"alb", "sq"},
    {"scc", "sr"}, {"ssw", "ss"}, {"sot", "st"}, {"sun", "su"}, {"swe", "sv"}, {"swa", "sw"}, {"tam", "ta"},
    {"tel", "te"}, {"tgk", "tg"}, {"tha", "th"}, {"tuk", "tk"}, {"tgl", "tl"}, {"tsn", "tn"}, {"tso", "ts"},
    {"tat", "tt"}, {"twi", "tw"}, {"uig", "ug"}, {"ukr", "uk"}, {"urd", "ur"}, {"uzb", "uz"}, {"vie", "vi"},
    {"vol", "vo"}, {"wol", "wo"}, {"xho", "xh"}, {"yid", "yi"}, {"zha", "za"}, {"chi", "zh"}, {"zul", "zu"},
    {"Afr", "af"}, {"Eng", "en"}, {"grc", "el"},
};
// Catches a row lost or doubled by an edit; whoever adds or removes a row on purpose has to change
// this number too.
static_assert(std::size(kCodePairs) == 143);

}  // namespace

const char* LanguageCode3To2(const char* code) {
  if (code == nullptr || code[0] == '\0') return nullptr;
  for (const CodePair& pair : kCodePairs) {
    // Comparing three characters ignores whatever follows them, and a shorter code stops at its
    // NUL: "en" differs from "eng" at the third place and does not match. "jav" gives "jv",
    // because that row stands before the one with "jw".
    if (std::strncmp(pair.threeLetters, code, 3) == 0) return pair.twoLetters;
  }
  return nullptr;
}

void TrimLanguageSubtag(const char16_t* tag, unicode::ustring& out) {
  if (tag == nullptr) return;
  out = unicode::ustring(tag);
  // The size test comes first, so that a tag of one unit is not read past its end.
  if (out.size() >= 2 && out.c_str()[0] == u'x' && out.c_str()[1] == u'-') return;
  const int32_t dash = out.find(u'-');
  // Position 0 is refused along with a negative result, so "-US" stays whole instead of becoming
  // empty. In "en-US" the hyphen is at 2, and resizing to 2 leaves "en".
  if (dash > 0 && static_cast<uint32_t>(dash) < out.size()) out.resize(static_cast<uint32_t>(dash));
}
