// The morphology picker pages under data/Shell/Morphology, made from the
// engine's scheme tables: per morphology data type one small page that loads
// Picker.js with the data type's description (its positions, their codes and
// labels). devtools/make_morph_pickers writes them; a test checks that the
// committed pages equal what is made here.
#pragma once

#include <string>
#include <vector>

namespace vestamar::morphpickers {

struct MorphPickerPage {
  std::string dataType;  // "hvr-morph+el"
  std::string fileName;  // "hvr-morph-el.html"
  std::string text;
};

std::vector<MorphPickerPage> morphPickerPages();

}  // namespace vestamar::morphpickers
