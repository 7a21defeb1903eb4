// The search index of the whole KJV, built in process from Debian's
// sword-text-kjv through mod2osis, shared by the benchmarks that search it;
// they skip themselves when the packages are missing.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ixbuild/opened_index.h"
#include "searchindex/word_index.h"

namespace kjv_bench {

// The export with its divine-name markers mended; empty when skipped.
const std::string& KjvOsis();
// The index built from the export, plain or "VZCS".
std::vector<std::uint8_t> BuildKjvIndex(bool vzcs);
// The plain index, built once.
const std::vector<std::uint8_t>& PlainKjvIndex();
// True, with the benchmark skipped and the reason given, without the export.
bool SkippedWithoutKjv(benchmark::State& state);
// The word's entry in the word table; null, with the benchmark skipped,
// when the word is not there.
SearchUtil::CPostingsEntry* KjvWordEntry(benchmark::State& state, vestamar::ixbuild::testing::OpenedIndex& index,
                                         const char16_t* word);

}  // namespace kjv_bench
