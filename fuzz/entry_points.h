// Names a fuzz program's entry point and a seed writer's main after the file.
// The libFuzzer build makes each fuzz/<name>_fuzzer.cpp a program of its own,
// entered through libFuzzer's LLVMFuzzerTestOneInput; the test build links
// them all into one replay program (replay_main.cpp) as vestamar_fuzz_<name>,
// and every seed writer into fuzz_seeds (seeds_main.cpp) as
// vestamar_seeds_<file>. Naming them here rather than through a definition
// on each file lets those programs compile in batches of files.
#pragma once

#ifdef VESTAMAR_FUZZ_REPLAY
#define VESTAMAR_FUZZ_ENTRY_POINT(name) vestamar_fuzz_##name
#else
#define VESTAMAR_FUZZ_ENTRY_POINT(name) LLVMFuzzerTestOneInput
#endif

#define VESTAMAR_SEED_WRITER_MAIN(name) vestamar_seeds_##name
