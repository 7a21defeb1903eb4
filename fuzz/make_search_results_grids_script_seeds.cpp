// Writes starting inputs into <folder>/search_results_grids_script for
// fuzz_search_results_grids_script: the cases of the grids' tests as call
// sequences (see the fuzz program for the encoding).
#include <filesystem>
#include <iostream>
#include <vector>

#include "entry_points.h"
#include "support/files.h"

namespace {

// Operations.
constexpr std::uint8_t kProcess = 0, kContinue = 1, kCells = 2, kSort = 3, kSortRows = 4, kCompare = 5, kUnique = 6,
                       kReferenceProcess = 7, kReferenceContinue = 8, kReferenceRead = 9;
// Column names by their place in the fuzz program's list.
constexpr std::uint8_t kResourceId = 0, kArticle = 2, kHit = 3, kTermId = 5, kReferenceBible = 8, kLemma = 9,
                       kUnknown = 11;
// A four-byte integer follows.
constexpr std::uint8_t kWide = 0x7F;

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_search_results_grids_script_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_search_results_grids_script_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "search_results_grids_script";
  using Bytes = std::vector<std::uint8_t>;
  const auto write = [&](const char* name, const Bytes& bytes) { vestamar::test::writeFile(folder / name, bytes); };
  // Every result in one call, then the rows read, grouped and compared.
  write("process_and_group", {kProcess, 3, kArticle, kHit, kTermId, 100,      kCells, 2, 1, 0, 0, 50,
                              kUnique,  1, 0,        0,    50,      kCompare, 2,      0, 1, 0, 3});
  // Two multi-valued columns, and a name no handler claims.
  write("lemma_by_term", {kProcess, 4, kTermId, kLemma, kUnknown, kResourceId, 100, kCells, 4, 0, 1, 2, 3, 0, 20});
  // One result per 0 ms slice, then continuing after the end.
  write("zero_timeout", {kProcess, 2, kHit, kReferenceBible, 0, kContinue, 0, kContinue, 0, kContinue, 0, kContinue, 0,
                         kContinue, 0, kContinue, 0, kContinue, 0});
  // Descending then ascending, ties kept; listed rows sorted in place.
  write("sorts",
        {kProcess, 3, kArticle, kTermId, kHit, 100, kSort, 2, 0, 1, 1, 0xFF, kSortRows, 3, 2, 0, 1, 1, 1, 1, 0xFF});
  // Indexes past the grid: wide, negative, past the rows and columns.
  write("bad_indexes", {kProcess, 2, kArticle, kHit,      100, kCells,  1, 2, kWide, 0xFF,  0xFF, 0xFF, 0x7E, 1,
                        kCompare, 1, 0,        0,         40,  kUnique, 1, 5, 0,     kWide, 0xFF, 0xFF, 0xFF, 0xFF,
                        kSort,    0, 0,        kSortRows, 1,   0xF0,    1, 0, 0});
  // The reference grid in 0 ms slices, read inside and outside its bounds.
  write("reference_slices", {kReferenceProcess,
                             1,
                             1,
                             0,
                             kReferenceContinue,
                             0,
                             kReferenceContinue,
                             0,
                             kReferenceContinue,
                             0,
                             kReferenceContinue,
                             0,
                             kReferenceContinue,
                             0,
                             kReferenceRead,
                             0,
                             0,
                             kReferenceRead,
                             1,
                             1,
                             kReferenceRead,
                             9,
                             0,
                             kReferenceRead,
                             0xFF,
                             0});
  // A filter the reference grid refuses.
  write("reference_filter", {kReferenceProcess, 0, 1, 100, kReferenceRead, 0, 0});
  return 0;
}
