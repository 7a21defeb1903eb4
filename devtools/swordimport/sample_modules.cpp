/*
 * Keeps the sample library's modules in one constant table, built on the first call and held until
 * the program ends. The lookup walks that same table and returns a pointer into it, so the command
 * line tool can hold on to its module for the whole import.
 */
#include "swordimport/sample_modules.h"

namespace vestamar::swordimport {

const std::vector<SampleModule>& SampleModules() {
  // The WEB's module follows a versification with the deuterocanon; its
  // protocanon is in the KJV's verse numbering.
  static const std::vector<SampleModule> modules = {
      {"KJV", ModuleKind::kBible, "KJV", "sword-text-kjv", "SAMPLE:KJV", "King James Version", "KJV", "bible", {}},
      {"WEB",
       ModuleKind::kBible,
       "WEB",
       "sword-text-web",
       "SAMPLE:WEB",
       "World English Bible",
       "WEB",
       "bible",
       {"Tob", "Jdt", "EsthGr", "AddEsth", "Wis", "Sir", "Bar", "EpJer", "PrAzar", "Sus", "Bel", "1Macc", "2Macc",
        "3Macc", "4Macc", "1Esd", "2Esd", "PrMan", "AddPs", "Ps151", "AddDan"},
       true},
      {"StrongsGreek", ModuleKind::kLexicon, "StrongsGreek", "sword-dict-strongs-greek", "SAMPLE:StrongsGreek",
       "Strong's Greek Dictionary", "Strong's Greek", "strongs+g", {}},
      {"StrongsHebrew", ModuleKind::kLexicon, "StrongsHebrew", "sword-dict-strongs-hebrew", "SAMPLE:StrongsHebrew",
       "Strong's Hebrew Dictionary", "Strong's Hebrew", "strongs+h", {}},
  };
  return modules;
}

// The whole name must match, case included: "StrongsGreek" finds its row, while "strongsgreek" or
// "Strongs" ends in the null pointer.
const SampleModule* FindSampleModule(std::string_view name) {
  for (const SampleModule& module : SampleModules())
    if (name == module.name) return &module;
  return nullptr;
}

}  // namespace vestamar::swordimport
