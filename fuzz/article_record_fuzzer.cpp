// Reads arbitrary bytes as a stream of run records through the run factory,
// with a fake title whose book index holds no scheme, and puts every run it
// gets through its measuring, position and copy operations in each output
// form. A record cut short or corrupt ends the stream with the file layer's
// or the article record's error; anything else that goes wrong is a crash
// for the fuzzer.
#include <cstdint>
#include <memory>

#include "../tests/layout/runs/run_fakes.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "layout/copy/copy_sink.h"
#include "layout/runs/run.h"
#include "layout/runs/run_factory.h"

namespace {

// Enough records to reach every type a few bytes can name.
constexpr int kMostRecords = 256;

constexpr std::uint32_t kForms[] = {CD_TEXT8, CD_UNICODE | CD_REFS, CD_HTML | CD_REFS | CD_HINT_TEXT, CD_RTF | CD_EXACT,
                                    CD_LANGUAGE_RUNS | CD_SKIP_FLAGGED_RUNS};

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
  }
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
  for (int i = 0; i < kMostRecords && !file.atEnd(); ++i) {
    std::unique_ptr<CRun> run;
    try {
      run = CreateRun(file, nullptr, &title, nullptr, static_cast<std::uint16_t>(i % 2 == 0 ? 0 : 0x0020));
    } catch (const io::Exception&) {
      break;
    }
    if (run != nullptr) Exercise(*run, title);
  }
  return 0;
}
