// A scripture scheme of three fields (book, chapter, verse) for the tests of
// the scripture indexes, registered once in the process-wide scheme table,
// and references in it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "files/input/mem_file.h"
#include "refs/scr/scr.h"
#include "refs/scr/scr_scheme.h"
#include "refs/scr/scr_schemes.h"
#include "support/index_file_writer.h"
#include "support/scr_writer.h"

namespace indexes::testing {

inline const char* const kTestSchemeName = "TSTB";

inline const refs::CScrScheme* TestScheme() {
  static const refs::CScrScheme* scheme = [] {
    vestamar::test::ScrSchemeSpec spec;
    spec.displayName = "Test Bible";
    spec.keyName = kTestSchemeName;
    spec.fields = {{"Book", {}, false, {}}, {"Chapter", {}, false, {}}, {"Verse", {}, false, {}}};
    // Loaded as start-up loads a ".VSR" file.
    const std::vector<std::uint8_t> bytes = vestamar::test::scrSchemeFile(spec);
    input::MemFile<util::op::Noop> file(bytes.data(), static_cast<io::offset_t>(bytes.size()));
    auto loaded = std::make_unique<refs::CScrScheme>();
    if (!loaded->Load(file)) return static_cast<const refs::CScrScheme*>(nullptr);
    refs::TheScrSchemes().Add(std::move(loaded));
    return refs::FindScheme(kTestSchemeName);
  }();
  return scheme;
}

// The stored form of a reference, as "klst" and the hit data hold it.
inline vestamar::test::IndexBytes Stored(const std::vector<std::uint32_t>& values) {
  return vestamar::test::compactScr(vestamar::test::CompactScrSpec{{}, values, {}, {}});
}

inline refs::CScr Ref(const std::vector<std::uint32_t>& values, const refs::CScrScheme* scheme = TestScheme()) {
  refs::CScr reference;
  reference.SetScheme(scheme);
  for (std::uint32_t value : values) reference.AppendField(value);
  return reference;
}

inline std::vector<std::uint32_t> ValuesOf(const refs::CScr& reference) {
  std::vector<std::uint32_t> values;
  for (int i = 0; i < reference.GetFieldCount(); ++i) values.push_back(reference.GetField(i));
  return values;
}

}  // namespace indexes::testing
