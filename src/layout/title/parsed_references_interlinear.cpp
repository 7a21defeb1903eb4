// The references of an interlinear stack: the stack's own codes, then, per
// column, the language texts of every shown line but the top one and the
// references of the line's runs.
#include <algorithm>
#include <vector>

#include "core/log/assertion.h"
#include "core/log/log.h"
#include "layout/title/parsed_references.h"
#include "layout/interlinear/interlinear_data.h"
#include "layout/interlinear/interlinear_run.h"
#include "layout/runs/char_run.h"
#include "layout/title/title.h"
#include "text/lstring/lstring.h"

namespace HvrUtil {
namespace {

constexpr std::uint16_t kHidableRun = 0x2000;
constexpr std::uint32_t kHidableLine = 0x20;

const CLString* RunText(const CRun* run) {
  if (run == nullptr || run->GetObjectType() != MFCObjectType::CharRun) return nullptr;
  return &static_cast<const CCharRun*>(run)->GetText();
}

// Each run of a line should carry the line's field bits. Reported (to the
// assertion handler and the log) and the parse goes on. Titles are never
// compiled here, so the check always applies.
void ReportFieldsNotCovered() {
  static constexpr char kCheck[] =
      "m_pTitle->m_fCompiling || (pThisRun->GetFieldBits() & pInterData->GetLine(nLine)->nFieldBits) == "
      "pInterData->GetLine(nLine)->nFieldBits";
  AssertionInfo info(kCheck, __FILE__, __LINE__);
  if (LogLevelEnabled(kLogError)) {
    LogMessage(kLogError, "ParsedReferences", "[%s:%d] Assertion '%s' failed", info.file, info.line, kCheck);
  }
  ReportAssertion(info);
}

}  // namespace

int ParsedReferences::ParseInterlinearRun(CRun* run) {
  if (run == nullptr || run->GetObjectType() != MFCObjectType::InterlinearRun) return 0;
  const std::size_t before = references_.size();
  // Runs before the window is lifted, so the stack's own codes are read under the caller's window.
  ParseFieldRun(run);

  auto* stack = static_cast<CInterlinearRun*>(run);
  const std::uint16_t layout = stack->GetRecordType();
  CInterlinearData* data = stack->GetInterlinearData();
  // Without a title or its interlinear description the lines mean nothing.
  if (m_pTitle == nullptr || data == nullptr ||
      (layout != CInterlinearRun::kPackedType && layout != CInterlinearRun::kLineMaskType &&
       layout != CInterlinearRun::kSegmentType)) {
    return static_cast<int>(references_.size() - before);
  }

  const std::uint32_t savedPosition = windowPosition_;
  const std::uint32_t savedStart = windowStart_;
  const std::uint32_t savedEnd = windowEnd_;
  SetRunWindow(0, 0, kNoWindowEnd);

  const bool defaultTop = (flags_ & kDefaultTopLine) != 0;
  std::int32_t topLine = 0;
  if (!defaultTop) {
    // Remains the value when every entry is switched off; it is then at least kSwitchedOff and
    // equals no listed line, so no line is treated as the top one.
    topLine = data->GetOrderEntry(0);
    for (std::int32_t i = 0; i < data->GetOrderCount(); ++i) {
      if (data->GetOrderEntry(i) < CInterlinearData::kSwitchedOff) {
        topLine = data->GetOrderEntry(i);
        break;
      }
    }
  }

  // Listed lines: an entry naming no line is skipped.
  std::vector<std::int32_t> lines;
  for (std::int32_t i = 0; i < stack->GetStackLineCount(); ++i) {
    std::int32_t line = i;
    if (!defaultTop) {
      const std::int32_t entry = data->GetOrderEntry(i);
      if (entry < 0) continue;
      line = entry % CInterlinearData::kSwitchedOff;
    }
    const CInterlinearData::Line* description = data->GetLine(line);
    if (description != nullptr && !CInterlinearData::IsUnavailable(*description)) lines.push_back(line);
  }

  // At least one column, so lines without segments are still visited; lines of 3 and 5 segments
  // make five passes.
  std::size_t columns = 1;
  for (std::int32_t line : lines) {
    if (const auto* segments = stack->GetSegments(line)) columns = std::max(columns, segments->size());
  }

  const bool noHidable = (flags_ & kNoHidableText) != 0;
  std::vector<CRun*> runs;
  for (std::size_t column = 0; column < columns; ++column) {
    for (std::int32_t line : lines) {
      const auto* segments = stack->GetSegments(line);
      if (segments != nullptr && !segments->empty()) {
        stack->GetSegmentRuns(line, static_cast<std::int32_t>(column), runs);
      } else if (column == 0) {
        stack->GetLineRuns(line, runs);
      } else {
        // The vector is reused, so without this a line lacking segments would have the previous
        // line's runs parsed again in later columns.
        runs.clear();
      }
      if (runs.empty()) continue;
      const CInterlinearData::Line& description = *data->GetLine(line);
      if (line == 0) SetRunWindow(savedPosition, savedStart, savedEnd);

      if (line != topLine && (!noHidable || (description.options & kHidableLine) == 0)) {
        std::vector<CRun*> kept;
        std::uint32_t unionBits = 0;
        for (CRun* each : runs) {
          if (noHidable && (each->GetFlags() & kHidableRun) != 0) continue;
          // Taken before the text test, so a run without text still lends its field bits to a
          // joined text, while a hidable run skipped above does not.
          unionBits |= each->GetFields();
          const CLString* text = RunText(each);
          if (text != nullptr && !text->IsEmpty()) kept.push_back(each);
        }
        bool mixed = false;
        for (CRun* each : kept) mixed = mixed || RunText(each)->GetLangId() != RunText(kept.front())->GetLangId();
        // Texts in different languages go in one by one with their own field bits; otherwise they
        // are joined, so runs with bits 0x1 and 0x4 give one text with 0x5.
        if (kept.size() >= 2 && mixed) {
          for (CRun* each : kept) {
            if ((each->GetFields() & description.fields) != description.fields) ReportFieldsNotCovered();
            AddLanguageTextReferences(*RunText(each), each->GetFields());
          }
        } else if (!kept.empty()) {
          CLString joined;
          for (CRun* each : kept) joined += *RunText(each);
          AddLanguageTextReferences(joined, unionBits);
        }
      }
      // Takes the unfiltered runs, so the top line and the runs left out above are still parsed
      // for their own references.
      for (CRun* each : runs) ParseRun(each);
      if (line == 0) SetRunWindow(0, 0, kNoWindowEnd);
    }
  }
  SetRunWindow(savedPosition, savedStart, savedEnd);
  return static_cast<int>(references_.size() - before);
}

}  // namespace HvrUtil
