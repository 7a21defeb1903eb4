// Reads arbitrary bytes as a stream of run records through the run factory,
// with a fake title whose book index holds no scheme and a formats table of
// two formats, and puts every run it gets through its measuring, position,
// break, split and copy operations in each output form. A record cut short or corrupt ends the stream with the file layer's
// or the article record's error; anything else that goes wrong is a crash
// for the fuzzer.
#include <cstdint>
#include <memory>

#include "../tests/layout/runs/run_fakes.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "layout/copy/copy_sink.h"
#include "layout/format/format_list.h"
#include "layout/runs/char_run.h"
#include "layout/runs/run.h"
#include "layout/runs/run_factory.h"

namespace {

// Enough records to reach every type a few bytes can name.
constexpr int kMostRecords = 256;

constexpr std::uint32_t kForms[] = {CD_TEXT8,
                                    CD_UNICODE | CD_REFS,
                                    CD_HTML | CD_REFS | CD_HINT_TEXT,
                                    CD_HTML_UNICODE | CD_RICH_TEXT,
                                    CD_RTF | CD_EXACT,
                                    CD_UNICODE_LANG | CD_NO_ACCENTS,
                                    CD_UNICODE | CD_NO_ACCENTS | CD_NO_POINTS,
                                    CD_LANGUAGE_RUNS | CD_SKIP_FLAGGED_RUNS};

// Text runs also break, split, merge and lose characters.
void ExerciseText(CCharRun& run) {
  const std::int32_t count = run.GetPositionCount();
  run.CanBreakBefore();
  run.CanBreakAfter();
  run.XToPosition(nullptr, 3);
  run.GetPrefixWidth(nullptr, count);
  std::unique_ptr<CRun> tail = run.SplitAt(nullptr, count / 2);
  if (tail != nullptr) run.Absorb(*tail, true);
  tail = run.BreakWithinWidth(nullptr, 10);
  if (tail != nullptr) run.Absorb(*tail, false);
  tail = run.BreakAnywhereWithinWidth(nullptr, 1);
  if (tail != nullptr) {
    layout_testing::RecordingSink sink(CD_RTF);
    tail->Copy(sink, 0, -1);
  }
  run.DeleteRange(nullptr, 1, 1);
}

void Exercise(CRun& run, ITitle& title) {
  run.Measure(nullptr);
  const std::int32_t count = run.GetPositionCount();
  run.PositionToX(nullptr, count);
  run.XToNearestPosition(nullptr, run.GetWidth());
  run.GetTotalWidth();
  CRun::HitTest(&run, 0, 0, CRect{0, 0, 1, 1});
  for (const std::uint32_t form : kForms) {
    layout_testing::RecordingSink sink(form, &title);
    run.Copy(sink, 0, count);
    run.Copy(sink, 1, count - 1);
    run.Copy(sink, 0, -1);
    run.Copy(sink, 2, count + 5);  // past the end
  }
  if (run.GetObjectType() == MFCObjectType::CharRun) ExerciseText(static_cast<CCharRun&>(run));
  CRun other;
  other.CopyLinks(run);
  other.AppendLinks(run, count);
  other.CompareLinks(&run);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFF) return 0;
  input::MemFile<util::op::Noop> file(data, static_cast<io::offset_t>(size));
  layout_testing::FakeTitle title;
  indexes::CBkIndex book(&file);
  title.book = &book;
  title.fieldBits = {{"bible", 0x1}, {"words-of-christ", 0x2}};
  static CFormatList* formats = [] {
    auto* list = new CFormatList(96);
    list->Add(std::make_unique<CFormat>());
    list->Add(std::make_unique<CFormat>());
    return list;
  }();
  for (int i = 0; i < kMostRecords && !file.atEnd(); ++i) {
    std::unique_ptr<CRun> run;
    try {
      run = CreateRun(file, formats, &title, nullptr, static_cast<std::uint16_t>(i % 2 == 0 ? 0 : 0x0020));
    } catch (const io::Exception&) {
      break;
    }
    if (run != nullptr) Exercise(*run, title);
  }
  return 0;
}
