// Pericope sets from their readable sources: a header of "key value" lines
// (name, guid, title, sort-as, data-type) and one line per pericope, an
// English reference, a tab and the title. References are read with the
// shipped book names and the King James chapters and verses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/pericope_set_writer.h"

namespace vestamar::test {

struct PericopeSource {
  PericopeSetFileOptions options;
  std::vector<PericopeFixture> pericopes;
};

// Throws std::runtime_error "line N: ..." for a line it refuses; `cover`
// names books (as a reader types them) whose every verse must be in exactly
// one pericope.
PericopeSource readPericopeSource(const std::string& source, const std::string& bookNamesText,
                                  const std::string& versificationText, const std::vector<std::string>& cover = {});

// Reads the source with data/booknames/Default.bnm.txt and
// data/versification/Default.vmap.txt under `dataFolder` and writes the set.
std::vector<std::uint8_t> buildPericopeSet(const std::string& source, const std::string& dataFolder,
                                           const std::vector<std::string>& cover = {});

}  // namespace vestamar::test
