// The features of a scheme's codes as a reader names them: per feature the
// letters its position may hold, each with its label, and per part of speech
// the positions the features stand at (the same position tables the scheme's
// parser reads). The morphology picker pages are made from these tables.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "morph/agree/scheme_support.h"

namespace MorphUtil {

struct FieldValue {
  char16_t letter;
  const char* label;  // "present"
};

// One feature: the operation number of the scheme's keyword and position
// tables, a name, the letters it may hold, and the parts of speech it is
// for (empty: every part of speech that has the operation).
struct SchemeField {
  uint32_t operation;
  const char* name;  // "Tense"
  std::span<const FieldValue> values;
  std::span<const uint32_t> partsOfSpeech = {};
};

// A segment of the part of a code written after "+" (its secondary): the
// letter that selects it and the features its elements hold in turn.
struct SegmentFields {
  char16_t letter;                      // u'S'
  std::span<const SchemeField> fields;  // element 0, 1, ...
};

// What opens a secondary to any segment: the segments a pattern does not
// name then match every code, with or without a suffix.
inline constexpr std::u16string_view kOpenSecondary = u"+*";

struct SchemeFields {
  std::span<const LetterRow> letters;        // the first letters
  std::span<const PartPositions> positions;  // where each feature stands
  std::span<const SchemeField> fields;       // what each feature holds
  // For a scheme whose codes carry a secondary, whatever their part of
  // speech: its segments (empty for none) and that it has one at all.
  std::span<const SegmentFields> segments = {};
  bool hasSecondary = false;
};

// The field of an operation for a part of speech; null when there is none.
const SchemeField* FieldOf(std::span<const SchemeField> fields, uint32_t operation,
                           uint32_t partOfSpeech);
// The label of a letter of a field; null when the field has no such letter.
const char* LabelOf(const SchemeField& field, char16_t letter);

// The letters of the Greek schemes that write their features in capitals.
inline constexpr FieldValue kGreekCases[] = {
    {u'N', "nominative"}, {u'G', "genitive"}, {u'D', "dative"}, {u'A', "accusative"}, {u'V', "vocative"}};
inline constexpr FieldValue kGreekGenders[] = {{u'M', "masculine"}, {u'F', "feminine"}, {u'N', "neuter"}};
inline constexpr FieldValue kGreekNumbers[] = {{u'S', "singular"}, {u'P', "plural"}};
inline constexpr FieldValue kPersons[] = {{u'1', "first"}, {u'2', "second"}, {u'3', "third"}};
inline constexpr FieldValue kGreekTenses[] = {{u'P', "present"}, {u'I', "imperfect"}, {u'F', "future"},
                                              {u'A', "aorist"},  {u'R', "perfect"},   {u'L', "pluperfect"}};
inline constexpr FieldValue kGreekVoices[] = {
    {u'A', "active"},          {u'M', "middle"},           {u'P', "passive"},
    {u'E', "middle or passive"}, {u'D', "middle deponent"}, {u'O', "passive deponent"},
    {u'N', "middle or passive deponent"}};
inline constexpr FieldValue kGreekMoods[] = {{u'I', "indicative"}, {u'S', "subjunctive"}, {u'O', "optative"},
                                             {u'M', "imperative"}, {u'N', "infinitive"},  {u'P', "participle"}};

}  // namespace MorphUtil
