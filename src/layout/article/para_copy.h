// The pieces of paragraph output that runs and tables share: the HTML spans
// opened before a run and the footnote target of a run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CFormat;
class CParaStyle;
class CRun;
class ICopySink;

namespace para_copy {

// Output flag of paragraph output beyond those of copy_sink.h: runs written
// only on request are written.
inline constexpr std::uint32_t kOnRequestRuns = 0x80000000;

// The HTML spans before a run: link spans, the reference marks, field spans
// and the format span; their closing tags go in front of `closeList`.
// `lastFormat` is the format whose span is open.
void OpenRunSpans(ICopySink& sink, const CRun& run, const CFormat*& lastFormat, std::u16string& closeList);

// Paragraph framing: the style's RTF paragraph properties (colours from the
// sink's table), and its HTML opening tags with the closers put in front of
// `closeList`.
void WriteStyleRtf(ICopySink& sink, const CParaStyle& style);
void WriteStyleHtml(ICopySink& sink, const CParaStyle& style, std::u16string& closeList);

// Appends the footnote target of a footnote-kind text run to `list`; answers
// whether it did. Jumps, inline numbers, macros and links that begin with the
// title's own link-prefix character (its marker character 0) are no targets.
bool CollectFootnoteLink(const ICopySink& sink, const CRun& run, std::vector<std::string>& list);

}  // namespace para_copy
