// Writes starting inputs for the morphology compare fuzz program into
// <folder>/morph_compare: a scheme byte, then left code, right code and
// operation separated by 0x01.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"

int VESTAMAR_SEED_WRITER_MAIN(make_morph_compare_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_morph_compare_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "morph_compare";
  const struct {
    const char* name;
    char scheme;
    std::string texts;
  } seeds[] = {
      {"af_agree", 0, "af-morph+he.Ncxsmad\x01" "af-morph+he.Ncxpmcd\x01" "agree:gender:number"},
      {"af_sets", 0, "af-morph+he.N[gp]x*\x01" "af-morph+he.N?xsmad\x01" "strict-not-agree::strict-not-gender:not-"},
      {"fr", 1, "fr-morph+el.N-NSM\x01" "fr-morph+el.N-NSF\x01" "agree:noun-gender"},
      {"js", 2, "js-morph+el.N-NSM\x01" "js-morph+el.A-NSM\x01" "not-agree:case"},
      {"wyq", 3, "wyq-morph+el.N\x01" "wyq-morph+el.V\x01" "equal"},
      {"hvr_suffix", 4, "hvr-morph+he.ncfsc+S3mp\x01" "hvr-morph+he.ncfsa\x01" "agree:gender:left-use-suffix:number"},
      {"hvr_greek", 4, "hvr-morph+el.VPAPmsn\x01" "hvr-morph+el.Nmsn\x01" "agree:n-c"},
      // The picker pages' codes: a Greek verb pattern, a Hebrew one opening its secondary.
      {"hvr_greek_pattern", 4, "hvr-morph+el.V3sPAI\x01" "hvr-morph+el.V??P?I*\x01" "equal"},
      {"hvr_open_secondary", 4, "hvr-morph+he.vqw3ms+S3msVv\x01" "hvr-morph+he.v*+*S3?pEhVv\x01" "equal"},
      {"mr", 5, "mr-morph+el.N\x01" "mr-morph+el.N\x01" "agree:equal"},
      {"sedra", 6, "sedra.n+S1*\x01" "sedra.n+\x01" "agree:right-suffix-include:equal"},
      {"empty", 2, "js.\x01"},
  };
  for (const auto& seed : seeds) {
    const std::string bytes = std::string(1, seed.scheme) + seed.texts;
    vestamar::test::writeFile(folder / seed.name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
  return 0;
}
