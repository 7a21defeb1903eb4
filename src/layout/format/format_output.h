// A character format written into a formatted-text sink: RTF control words
// relative to a base format (the paragraph style's), or HTML tags with CSS
// and their closing counterpart. The sink owns the RTF font and colour
// tables; these only ask it for indexes.
#pragma once

#include <string>

class CFormat;
class ICopySink;

namespace format_output {

// The face the format's text is drawn in, for the RTF font table and the
// runs' font numbers: a "*" name resolved through the title's font names,
// and one that names no entry is the fallback face the drawing uses
// ("Times New Roman"); never a "*" name.
std::string RtfFaceName(const CFormat& format);

// "\plain" first when the format takes away something the base has (less
// weight, italic, capitals, small capitals) and the base is then ignored;
// the font and size, and then what differs from the base (all without a
// base); a space ends the group.
void WriteRtf(const CFormat& format, ICopySink& sink, const CFormat* base);

// The opening tags (b, i, u, sup, sub, a lang span, and a span with dir and
// style) and their closers in reverse order. The face goes into font-family
// quoted and escaped, so a face name cannot add markup.
void GetHtmlTags(const CFormat& format, ICopySink& sink, std::string& opening, std::string& closing);

// Writes the opening tags as 16-bit text and puts the closers in front of
// the close list; nothing at all for a format that needs no tags.
void WriteHtml(const CFormat& format, ICopySink& sink, std::u16string& closeList);

}  // namespace format_output
