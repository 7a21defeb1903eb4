// Reads arbitrary bytes as a list of stored texts (CLString or CMLString),
// then works every text read: form changes, typography, run reading and
// simplification, comparison, tag conversion. Every read failure must be a
// util::RuntimeError; anything else is a crash for the fuzzer.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/util/runtime_error.h"
#include "entry_points.h"
#include "files/input/mem_file.h"
#include "text/lstring/lstring.h"
#include "text/match/ml_pattern.h"
#include "text/match/wildcard_match.h"
#include "text/mlstring/mlstring.h"
#include "text/tags/language_runs.h"

namespace {

// Input layout: one byte of flags (bit 7: multilingual text; the low four
// bits: the stored parts), a 16-bit count for readers without a stored
// count, then the stored texts.
constexpr std::size_t kHeaderBytes = 3;
constexpr int kMaxTexts = 64;

void workLString(CLString& s) {
  for (int i = 0; i < s.GetLength(); ++i) (void)s.GetAt(i);
  CLString copy(s);
  copy += s;
  copy.Delete(1, 2);
  copy.TrimRight();
  copy.TrimLeft();
  (void)copy.SkipMarks(0);
  copy.ApplyTypography(6);
  copy.FoldFinalForms();
  s.MakeUpper();
  CMLString ml;
  ml.SetFromCLString(s);
}

void workMLString(const CMLString& s, const CMLString& previous) {
  CMLString copy;
  copy.Assign(s);
  (void)copy.GetLength();
  std::uint16_t ids[4];
  (void)copy.GetLanguages(ids, 4, true);
  CLString run;
  int runs = 0;
  for (int at = copy.ReadRun(0, run, 7); at >= 0 && runs < 100000; at = copy.ReadRun(at, run, 7)) ++runs;
  (void)CMLString::CompareBinary(copy, previous);
  copy.ResetSpecialLanguages();
  unicode::ustring out;
  StripLanguageCodes(copy.GetText().c_str(), out);
  LanguageCodesToTags(copy.GetText().c_str(), out);
  (void)CanCreateRegExpFromML(copy.GetText().c_str());
  CreateRegExpWFromML(copy, run);
  (void)UnicodeWildcardMatch(copy.GetText().c_str(), out.c_str());
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(stored_text)(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes || size > 0xFFFFFFFF) return 0;
  const std::uint8_t selector = data[0];
  std::uint16_t count = 0;
  std::memcpy(&count, data + 1, 2);
  input::MemFile<util::op::Noop> file(data + kHeaderBytes, static_cast<io::offset_t>(size - kHeaderBytes));
  const unsigned flags = selector & 0x0F;
  CMLString previous;
  for (int n = 0; n < kMaxTexts && !file.atEnd(); ++n) {
    const io::offset_t before = file.position();
    try {
      if ((selector & 0x80) != 0) {
        CMLString text;
        text.Read(file, count, flags);
        workMLString(text, previous);
        previous.Assign(text);
      } else {
        CLString text;
        text.Read(file, count, flags);
        workLString(text);
      }
    } catch (const util::RuntimeError&) {
      return 0;
    }
    if (file.position() == before) return 0;  // nothing stored consumes nothing
  }
  return 0;
}
