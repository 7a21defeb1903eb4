// The SWORD modules of the sample library: what each is called in SWORD and
// in Debian, and the resource of our own format it becomes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vestamar::swordimport {

enum class ModuleKind { kBible, kLexicon };

struct SampleModule {
  const char* name;         // as given to --module: "KJV", "StrongsGreek"
  ModuleKind kind;
  const char* abbreviation;  // the "Abbreviation=" (or section name) of its configuration
  const char* package;       // the Debian package that ships it
  const char* resourceId;    // "SAMPLE:KJV"
  const char* title;         // "dc.title"
  const char* shortTitle;    // the title's abbreviation
  const char* dataType;      // lexicons: the data type their keys are ("strongs+g"); Bibles: "bible"
  // Bibles: OSIS books the module has beyond the KJV versification's 66,
  // which the reference map cannot place; they are left out.
  std::vector<std::string> leaveOutBooks;
  // Bibles: its notes stand where a space was (kjvimport::OsisReadOptions).
  bool notesSeparateWords = false;
};

// The four modules; nullptr for another name.
const SampleModule* FindSampleModule(std::string_view name);
const std::vector<SampleModule>& SampleModules();

}  // namespace vestamar::swordimport
