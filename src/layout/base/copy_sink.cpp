/*
 * Text helpers shared by the sinks, which turn their input into finished text and hand it to the
 * virtual WriteBytes or WriteText of the implementing sink.
 */
#include "layout/base/copy_sink.h"

#include <cstdio>
#include <string>

#include "core/log/log.h"

void ICopySink::WriteRtfText(const char16_t* text, std::int32_t length) {
  if (text == nullptr) return;
  std::string out;
  // A negative length stops at the NUL; otherwise exactly that many units are read, NULs included.
  for (std::int32_t i = 0; length < 0 ? text[i] != 0 : i < length; ++i) {
    const char16_t unit = text[i];
    if (unit == u'\\' || unit == u'{' || unit == u'}') {
      out += '\\';
      out += static_cast<char>(unit);
    } else if (unit == u'\t') {
      out += "\\tab ";
    } else if (unit >= 0x20 && unit < 0x7F) {
      out += static_cast<char>(unit);
    } else {
      // RTF numbers are signed 16-bit; "?" stands for readers without Unicode.
      char escape[16];
      // Units from 0x8000 up turn negative: 0x05D0 gives 1488, 0xFEFF gives -257.
      std::snprintf(escape, sizeof escape, "\\u%d?", static_cast<int>(static_cast<std::int16_t>(unit)));
      out += escape;
    }
  }
  if (!out.empty()) WriteBytes(out.data(), static_cast<std::int32_t>(out.size()));
}

void ICopySink::WriteLinkText(const CRun& /*run*/) { VESTAMAR_PORT_NOTICE(); }

void ICopySink::WriteCloseList(std::u16string& list) {
  if (list.empty()) return;
  WriteText(list.data(), static_cast<std::int32_t>(list.size()));
  list.clear();
}
