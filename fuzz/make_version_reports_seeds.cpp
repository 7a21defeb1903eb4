// Writes starting inputs into <folder>/version_reports for
// fuzz_version_reports: the window tests' option and Bible sheet cases as
// runs of steps (see version_reports_fuzzer.cpp for the bytes).
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "joined_bytes.h"
#include "support/files.h"

namespace {

// Spells out user sessions as bytes, one file for each. An even first byte starts a run of
// CompareStep values, an odd one two stored texts followed by AllStep values. The position of a
// name in these enums is the byte written, so reordering them changes what the seeds mean. Steps
// and answers with arguments are followed directly by them, without separators, so a left out byte
// shifts the meaning of all that comes after.
enum CompareStep : std::uint8_t { kAnswers, kOpen, kClick, kOK, kCancel, kQuery };
// Counts from 0 again, so the same byte means different steps in the two forms: 1 is kOpen after
// an even first byte and kSet after an odd one. kSet takes two more bytes, a row and a value.
enum AllStep : std::uint8_t { kAllOpen, kSet, kCheckAll, kClearAll, kAllOK, kAllCancel, kToggle, kAllQuery };
// Answer kinds.
enum Kind : std::uint8_t { kText, kNumber, kNaN, kNull, kList, kTruth };

// The length goes into one byte, so a text may have at most 255 bytes. An empty text becomes a
// single 0.
std::vector<std::uint8_t> ReportText(const std::string& text) {
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(text.size())};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

using vestamar::fuzzing::Join;

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_version_reports_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_version_reports_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "version_reports";
  using vestamar::test::writeFile;
  // Compared versions (first byte even).
  writeFile(folder / "case_on_unticked", {0, kAnswers, kNumber, 1, kNumber, 0, kNumber, 0, kOpen, kClick, 0, kOK});
  writeFile(folder / "ticked_twice",
            {0, kAnswers, kNumber, 0, kNumber, 0, kNumber, 0, kOpen, kClick, 1, kClick, 1, kOK});
  writeFile(folder / "all_three",
            {0, kAnswers, kTruth, 0, kNumber, 0, kNumber, 7, kOpen, kClick, 2, kClick, 0, kClick, 1, kOK});
  // No new answers are given between the cancel and the second opening, so the click on 0 is the
  // only thing that could carry over.
  writeFile(folder / "cancel_then_open",
            {0, kAnswers, kNumber, 0, kNumber, 1, kNumber, 0, kOpen, kClick, 0, kCancel, kOpen, kOK});
  // Three rounds of three answers. A number is followed by one byte and a text by its length and
  // characters, while null, list and NaN stand alone.
  writeFile(folder / "not_numbers",
            Join({{0, kAnswers, kNumber, 1, kNumber, 1, kNumber, 1, kOpen, kCancel, kAnswers, kText},
                  ReportText("0"),
                  {kNull, kList, kOpen, kOK, kAnswers, kNaN, kNaN, kNaN, kOpen, kOK}}));
  // The second query is no name at all but quotes, brackets and a semicolon.
  writeFile(folder / "compare_queries", Join({{0, kQuery}, ReportText("ActiveReference"), {kQuery}, ReportText("\"); x(\"")}));
  // All versions (first byte odd): the stored texts, then the steps.
  writeFile(folder / "first_use", Join({{1}, ReportText(""), ReportText(""), {kAllOpen, kAllOK}}));
  writeFile(folder / "stored_a_b", Join({{1}, ReportText("A;B"), ReportText("yes"), {kAllOpen, kAllOK}}));
  writeFile(folder / "untick_tick_again",
            Join({{1}, ReportText(""), ReportText("no"), {kAllOpen, kSet, 0, 1, kSet, 0, 0, kAllOK}}));
  writeFile(folder / "clear_all", Join({{1}, ReportText("B"), ReportText(""), {kAllOpen, kClearAll, kAllOK}}));
  writeFile(folder / "check_all", Join({{1}, ReportText("C;A"), ReportText(""), {kAllOpen, kCheckAll, kAllOK}}));
  writeFile(folder / "cancel_after_clear", Join({{1}, ReportText("B"), ReportText(""), {kAllOpen, kClearAll, kAllCancel}}));
  // The stored list has an empty item between two semicolons besides its three names.
  writeFile(folder / "not_installed", Join({{1}, ReportText("X;B;;Y"), ReportText(""), {kAllOpen, kSet, 2, 1, kAllOK}}));
  // Both toggles come before the sheet is opened. Row 0xff is the highest a byte can name.
  writeFile(folder / "toggle_twice_rows_out",
            Join({{1}, ReportText(""), ReportText("YES"), {kToggle, kToggle, kAllOpen, kSet, 3, 0, kSet, 0xff, 1, kAllOK}}));
  writeFile(folder / "all_queries", Join({{1}, ReportText(""), ReportText(""), {kAllQuery}, ReportText("ActiveReference:")}));
  return 0;
}
