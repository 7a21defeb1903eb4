/*
 * Writes the paragraph end in the first form that matches the sink's flags, so the order of the
 * tests decides between flags set together. A sink with none of them gets nothing.
 */
#include "layout/runs/end_of_paragraph_run.h"

#include "layout/base/copy_sink.h"

void CEndOfParagraphRun::Copy(ICopySink& sink, std::int32_t start, std::int32_t) {
  if (start != 0 || !IsCopied(sink, true)) return;
  const std::uint32_t flags = sink.GetFlags();
  if ((flags & CD_RTF) != 0) {
    // The count is in bytes: four for \par, one space, CR and LF make 7.
    sink.WriteParagraphBreak("\\par \r\n", 7);
  } else if ((flags & CD_EXACT) != 0) {
    // Line-feed ends: the last paragraph ends the text without one.
    if (IsLastParagraph()) return;
    if ((flags & CD_TEXT8) != 0) {
      sink.WriteParagraphBreak("\n", 1);
    } else if ((flags & (CD_UNICODE | CD_UNICODE_LANG)) != 0) {
      sink.WriteParagraphBreak(u"\n", 1);
    }
  } else if ((flags & CD_TEXT8) != 0) {
    sink.WriteParagraphBreak("\r\n", 2);
  } else if ((flags & CD_LANGUAGE_RUNS) != 0) {
    sink.WriteParagraphBreak(u" ", 1);
  } else if ((flags & (CD_UNICODE | CD_UNICODE_LANG)) != 0) {
    sink.WriteParagraphBreak(u"\r\n", 2);
  }
}
