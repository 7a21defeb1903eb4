// Copying a stack: its lines as stacked cells of the sink's interlinear
// table in HTML, else one line.
#include <algorithm>

#include "layout/base/copy_sink.h"
#include "layout/interlinear/interlinear_data.h"
#include "layout/interlinear/interlinear_run.h"

namespace {

constexpr char kNoBreakSpace[] = "&#160;";
constexpr char16_t kNoBreakSpace16[] = u"&#160;";

}  // namespace

// A text run without positions is not copied: HTML sinks get a no-break space in its place, as
// bytes or as UTF-16 text by flag, and other sinks get nothing for it.
void CInterlinearRun::copyRuns(LineEntry& line, ICopySink& sink) {
  const std::uint32_t flags = sink.GetFlags();
  for (const auto& run : line.runs) {
    if (run->GetObjectType() != MFCObjectType::CharRun || run->GetPositionCount() > 0) {
      run->Copy(sink, 0, -1);
    } else if ((flags & CD_HTML) != 0) {
      sink.WriteBytes(kNoBreakSpace, -1);
    } else if ((flags & CD_HTML_UNICODE) != 0) {
      sink.WriteText(kNoBreakSpace16, -1);
    }
  }
}

void CInterlinearRun::CopyLine(std::int32_t n, ICopySink& sink) {
  if (LineEntry* line = getLine(n)) copyRuns(*line, sink);
}

// The range arguments are ignored, so a stack is copied whole or not at all.
void CInterlinearRun::Copy(ICopySink& sink, std::int32_t, std::int32_t) {
  if (!IsCopied(sink, false)) return;
  const std::uint32_t flags = sink.GetFlags();
  std::vector<std::int32_t> shown;
  shownLines(shown);
  // Shown lines can include ones this stack has no entry for. Dropping them keeps the width lookup
  // below from reading through null and leaves them out of the two-line test.
  std::erase_if(shown, [this](std::int32_t n) { return getLine(n) == nullptr; });
  if ((flags & CD_INTERLINEAR_TABLE) != 0 && (flags & CD_ANY_HTML) != 0 && shown.size() >= 2) {
    std::int32_t widest = 0;
    for (const std::int32_t n : shown) widest = std::max(widest, getLine(n)->width);
    sink.BeginCell(widest);
    for (const std::int32_t n : shown) {
      sink.BeginCellLine();
      CopyLine(n, sink);
      sink.EndCellLine();
    }
    sink.EndCell();
    return;
  }
  if ((flags & CD_INTERLINEAR_LINE0) != 0) {
    CopyLine(0, sink);
  } else if (!shown.empty()) {
    CopyLine(shown.front(), sink);
  }
}
