// The feature tables the picker pages are made from, read against what each
// scheme's parser makes of real codes: the letter the parser finds for a
// feature must be one the table labels, with the label a reader expects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "morph/agree/scheme_fields.h"
#include "morph/schemes/fr_morph.h"
#include "morph/schemes/hvr_morph.h"
#include "morph/schemes/js_morph.h"
#include "morph/schemes/mr_morph.h"
#include "morph/schemes/wyq_morph.h"
#include "morph_test_util.h"

namespace scheme_fields_test {
namespace {

using namespace MorphUtil;
using morph_test::Utf8;

// The label the table gives the letter the parser finds for the named
// feature; "none" when the code has no such position or letter there,
// "no field" when the part of speech has no such feature.
template <class Morph>
std::string Decode(const SchemeFields& fields, std::u16string_view text, std::string_view name) {
  Morph code;
  if (!code.Parse(MakeText(text))) return "unparsed";
  for (const SchemeField& field : fields.fields) {
    if (field.name != name || FieldOf(fields.fields, field.operation, code.GetPartOfSpeech()) != &field) continue;
    const MorphElement* element = code.GetAgreeElement(field.operation);
    if (!element || !element->IsSingleLetter() || element->letters[0] == u'-') return "none";
    const char* label = LabelOf(field, element->letters[0]);
    return label ? label : "unlabelled " + Utf8(std::u16string_view(element->letters, 1));
  }
  // The secondary's features: the suffix's through the suffix elements the
  // agreement reads, the endings through their operations.
  if constexpr (requires { code.GetSuffixElement(0u); }) {
    for (const SegmentFields& segment : fields.segments) {
      for (const SchemeField& field : segment.fields) {
        if (field.name != name) continue;
        const MorphElement* element =
            segment.letter == u'S' ? code.GetSuffixElement(field.operation) : code.GetAgreeElement(field.operation);
        if (!element || !element->IsSingleLetter() || element->letters[0] == u'x') return "none";
        const char* label = LabelOf(field, element->letters[0]);
        return label ? label : "unlabelled " + Utf8(std::u16string_view(element->letters, 1));
      }
    }
  }
  return "no field";
}

TEST(SchemeFields, TheParsersLettersHaveTheTablesLabels) {
  using Decoder = std::function<std::string(std::u16string_view, std::string_view)>;
  const Decoder mr = [](auto t, auto n) { return Decode<CMrMorph>(MrSchemeFields(), t, n); };
  const Decoder wyq = [](auto t, auto n) { return Decode<CWyqMorph>(WyqSchemeFields(), t, n); };
  const Decoder fr = [](auto t, auto n) { return Decode<CFrMorph>(FrSchemeFields(), t, n); };
  const Decoder js = [](auto t, auto n) { return Decode<CJsMorph>(JsSchemeFields(), t, n); };
  const Decoder greek = [](auto t, auto n) { return Decode<CHvrMorph>(HvrSchemeFields(1), t, n); };
  const Decoder hebrew = [](auto t, auto n) { return Decode<CHvrMorph>(HvrSchemeFields(2), t, n); };
  struct Case {
    const Decoder* scheme;
    std::u16string_view code;
    std::string_view field;
    std::string_view label;
  };
  const Case cases[] = {
      // A verb of this scheme holds nothing at position 2.
      {&mr, u"mr-morph+el.VA-PS2P", "Tense", "aorist"},
      {&mr, u"mr-morph+el.VA-PS2P", "Voice", "passive"},
      {&mr, u"mr-morph+el.VA-PS2P", "Mood", "subjunctive"},
      {&mr, u"mr-morph+el.VA-PS2P", "Person", "second"},
      {&mr, u"mr-morph+el.VA-PS2P", "Number", "plural"},
      {&mr, u"mr-morph+el.NGSF", "Case", "genitive"},
      {&mr, u"mr-morph+el.NGSF", "Gender", "feminine"},
      {&mr, u"mr-morph+el.NGSF", "Tense", "none"},
      {&mr, u"mr-morph+el.RP3DPM", "Person", "third"},
      {&mr, u"mr-morph+el.RP3DPM", "Case", "dative"},
      // Either letter case reads the same.
      {&wyq, u"wyq-morph+el.vfmo1s", "Tense", "future"},
      {&wyq, u"wyq-morph+el.vfmo1s", "Voice", "middle"},
      {&wyq, u"wyq-morph+el.vfmo1s", "Mood", "optative"},
      {&wyq, u"wyq-morph+el.vfmo1s", "Person", "first"},
      {&wyq, u"wyq-morph+el.NVPN", "Case", "vocative"},
      {&wyq, u"wyq-morph+el.NVPN", "Gender", "neuter"},
      {&fr, u"fr-morph+el.VMAA--2S", "Mood", "imperative"},
      {&fr, u"fr-morph+el.VMAA--2S", "Tense", "aorist"},
      {&fr, u"fr-morph+el.VMAA--2S", "Voice", "active"},
      {&fr, u"fr-morph+el.VMAA--2S", "Case", "none"},
      {&fr, u"fr-morph+el.VMAA--2S", "Person", "second"},
      {&fr, u"fr-morph+el.VMAA--2S", "Number", "singular"},
      {&fr, u"fr-morph+el.DNMS", "Case", "nominative"},
      {&fr, u"fr-morph+el.DNMS", "Tense", "none"},
      // A verb's form at position 1 chooses where the rest stands.
      {&js, u"js-morph+el.VF3SPIA", "Verb form", "finite"},
      {&js, u"js-morph+el.VF3SPIA", "Person", "third"},
      {&js, u"js-morph+el.VF3SPIA", "Tense", "present"},
      {&js, u"js-morph+el.VF3SPIA", "Mood", "indicative"},
      {&js, u"js-morph+el.VF3SPIA", "Voice", "active"},
      {&js, u"js-morph+el.VPGPMAM", "Verb form", "participle"},
      {&js, u"js-morph+el.VPGPMAM", "Case", "genitive"},
      {&js, u"js-morph+el.VPGPMAM", "Tense", "aorist"},
      {&js, u"js-morph+el.VPGPMAM", "Voice", "middle"},
      {&js, u"js-morph+el.VPGPMAM", "Mood", "none"},
      {&js, u"js-morph+el.VIPA", "Verb form", "infinitive"},
      {&js, u"js-morph+el.VIPA", "Tense", "present"},
      {&js, u"js-morph+el.VIPA", "Person", "none"},
      {&js, u"js-morph+el.JNSM", "Verb form", "no field"},
      {&greek, u"hvr-morph+el.Nmsn", "Gender", "masculine"},
      {&greek, u"hvr-morph+el.Nmsn", "Number", "singular"},
      {&greek, u"hvr-morph+el.Nmsn", "Case", "nominative"},
      {&greek, u"hvr-morph+el.V1pFMS", "Person", "first"},
      {&greek, u"hvr-morph+el.V1pFMS", "Number", "plural"},
      {&greek, u"hvr-morph+el.V1pFMS", "Tense", "future"},
      {&greek, u"hvr-morph+el.V1pFMS", "Voice", "middle"},
      {&greek, u"hvr-morph+el.V1pFMS", "Mood", "subjunctive"},
      // A participle: seven letters, completed to nine.
      {&greek, u"hvr-morph+el.VPAPmsn", "Tense", "present"},
      {&greek, u"hvr-morph+el.VPAPmsn", "Gender", "masculine"},
      {&greek, u"hvr-morph+el.VPAPmsn", "Number", "singular"},
      {&greek, u"hvr-morph+el.VPAPmsn", "Case", "nominative"},
      {&greek, u"hvr-morph+el.VPAPmsn", "Mood", "participle"},
      // An infinitive: four letters, completed to nine.
      {&greek, u"hvr-morph+el.VAAN", "Tense", "aorist"},
      {&greek, u"hvr-morph+el.VAAN", "Mood", "infinitive"},
      {&hebrew, u"hvr-morph+he.ncmsa", "Noun type", "common"},
      {&hebrew, u"hvr-morph+he.ncmsa", "Gender", "masculine"},
      {&hebrew, u"hvr-morph+he.ncmsa", "State", "absolute"},
      {&hebrew, u"hvr-morph+he.ncmsa", "Pronoun type", "no field"},
      {&hebrew, u"hvr-morph+he.vqp3ms+S3ms", "Stem", "qal"},
      {&hebrew, u"hvr-morph+he.vqp3ms+S3ms", "Aspect", "perfect"},
      {&hebrew, u"hvr-morph+he.vqp3ms+S3ms", "Person", "third"},
      {&hebrew, u"hvr-morph+he.vqp3ms+S3ms", "Number", "singular"},
      {&hebrew, u"hvr-morph+he.pp3fs", "Pronoun type", "personal"},
      {&hebrew, u"hvr-morph+he.pp3fs", "Gender", "feminine"},
      {&hebrew, u"hvr-morph+he.Pd", "Particle type", "definite article"},
      {&hebrew, u"hvr-morph+he.amda", "Number", "dual"},
      // The secondary, in either syntax.
      {&hebrew, u"hvr-morph+he.ncmsc+S2fp", "Suffix person", "second"},
      {&hebrew, u"hvr-morph+he.ncmsc+S2fp", "Suffix gender", "feminine"},
      {&hebrew, u"hvr-morph+he.ncmsc+S2fp", "Suffix number", "plural"},
      {&hebrew, u"hvr-morph+he.ncmsc+S2fp", "Ending", "none"},
      {&hebrew, u"hvr-morph+he.ncmsaX3ms", "Suffix person", "third"},
      {&hebrew, u"hvr-morph+he.ncmsaXd", "Ending", "directional he"},
      {&hebrew, u"hvr-morph+he.vqi3msj", "Ending", "jussive ending"},
      {&hebrew, u"hvr-morph+he.vqi1csh", "Cohortative", "cohortative"},
      {&hebrew, u"hvr-morph+he.vqw3ms+Vv", "Consecutive", "consecutive"},
      {&hebrew, u"hvr-morph+he.vqw3msX-2v", "Consecutive", "consecutive"},
      {&hebrew, u"hvr-morph+he.vqw3ms", "Consecutive", "none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((*c.scheme)(c.code, c.field), c.label) << Utf8(c.code) << " " << c.field;
  }
}

// Every letter of a table is one letter: the pages build codes from them.
TEST(SchemeFields, EveryFeatureHasDistinctLettersAndLabels) {
  for (const SchemeFields* scheme : {&MrSchemeFields(), &WyqSchemeFields(), &FrSchemeFields(), &JsSchemeFields(),
                                     &HvrSchemeFields(1), &HvrSchemeFields(2)}) {
    std::vector<SchemeField> all(scheme->fields.begin(), scheme->fields.end());
    for (const SegmentFields& segment : scheme->segments) all.insert(all.end(), segment.fields.begin(), segment.fields.end());
    for (const SchemeField& field : all) {
      SCOPED_TRACE(field.name);
      EXPECT_FALSE(field.values.empty());
      for (std::size_t i = 0; i < field.values.size(); ++i) {
        EXPECT_NE(std::string_view(field.values[i].label), "");
        for (std::size_t j = i + 1; j < field.values.size(); ++j) EXPECT_NE(field.values[i].letter, field.values[j].letter);
      }
    }
  }
}

}  // namespace
}  // namespace scheme_fields_test
