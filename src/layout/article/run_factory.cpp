/*
 * Reads a u16 type code from an article stream and builds the run object that goes with it. Both
 * entry points hand the code to one switch; CreateRun passes on the paragraph's state and window,
 * while CreateComponentRun serves interlinear stacks and refuses a stack inside a stack. An
 * interlinear run gets CreateComponentRun as its callback, so the two call each other, but only
 * one level deep. The code must be taken from the stream before the switch runs, because the run
 * constructors go on from the bytes after it. Scripture marks are also checked against the title's
 * book index and may be dropped once read.
 */
#include "layout/article/run_factory.h"

#include <string>

#include "core/log/log.h"
#include "files/input/read_values.h"
#include "indexes/book/bk_index.h"
#include "layout/graphics/hgraph_run.h"
#include "layout/interlinear/interlinear_run.h"
#include "layout/runs/article_record_error.h"
#include "layout/runs/char_run.h"
#include "layout/runs/data_type_run.h"
#include "layout/runs/document_level_run.h"
#include "layout/runs/embedded_runs.h"
#include "layout/runs/input_runs.h"
#include "layout/runs/mark_run.h"
#include "layout/runs/tab_run.h"
#include "layout/base/title_interface.h"
#include "refs/scr/ext_scr.h"
#include "refs/scr/scr.h"

namespace {

// The numbers are stored in article data, so they can't be renumbered. The three interlinear codes
// are not listed here; they come from CInterlinearRun and share the same switch, so a new value
// must not collide with them.
enum RunType : std::uint16_t {
  kText = 17,
  kCompactText = 18,
  kFieldText = 19,
  kTab = 33,
  kPositionedTab = 34,
  kMetafile = 49,
  kEmbedded = 65,
  kMark = 81,
  kDataType = 82,
  kPicture = 97,
  kSpecial = 113,
  kField = 129,
  kDocumentLevel = 769,
  kInput = 1025,
  kDynamicInsert = 1281,
};

// Must name the same three codes as the interlinear cases in ReadRun: one left out here would let
// a component start another stack.
bool IsStackType(std::uint16_t type) {
  return type == CInterlinearRun::kPackedType || type == CInterlinearRun::kLineMaskType ||
         type == CInterlinearRun::kSegmentType;
}

// Whether a scripture mark names a reference the title can find: complete
// or partial, in a scheme of the title's book index. A complete reference
// the title has no index for is worth a warning.
bool KeepScriptureMark(const CMarkRun& mark, ITitle* title) {
  const refs::CExtScr* reference = mark.GetScriptureReference();
  if (reference == nullptr) return false;
  const int completeness = reference->GetScr().GetCompleteness();
  // Neither of these outcomes gives a reference worth looking up, so the mark goes without a
  // warning.
  if (completeness == refs::CScr::kTooManyValues || completeness == refs::CScr::kNoScheme) return false;
  // Without a title there is no index to ask; a complete reference then still reaches the warning
  // below, with an empty resource name.
  indexes::CBkIndex* book = title != nullptr ? title->GetBkIndex() : nullptr;
  if (book != nullptr && book->FindScriptureIndex(reference->GetScheme()) >= 0) return true;
  if (completeness == refs::CScr::kComplete && LogLevelEnabled(kLogWarning)) {
    std::string text;
    reference->GetScr().Format(text, refs::CScr::kFormatKeyName);
    // Copied into a std::string because the format call needs a NUL-terminated name.
    const std::string name(title != nullptr ? title->GetResourceName() : std::string_view());
    LogMessage(kLogWarning, "DataTypes", "Possible Ignored Data Type Reference as Mark in %s: %s", name.c_str(),
               text.c_str());
  }
  return false;
}

// Expects the type code to be consumed already. Null means no run, and the callers turn that into
// an information line; errors thrown by a constructor pass straight through.
std::unique_ptr<CRun> ReadRun(input::File& file, std::uint16_t type, CFormatList* formats, ITitle* title,
                              CFEdit* window, std::uint16_t state) {
  switch (type) {
    case kText:
    case kCompactText:
    case kFieldText:
      return std::make_unique<CCharRun>(file, type, formats, title, state);
    case kDataType: {
      auto run = std::make_unique<CDataTypeRun>();
      // The run reads its record before it can refuse it, so a null here comes after bytes were
      // consumed.
      if (!run->Read(file, title)) return nullptr;
      return run;
    }
    case kTab:
    case kPositionedTab:
      return std::make_unique<CTabRun>(file, type);
    case kMetafile:
      return std::make_unique<CWMFRun>(file);
    case kEmbedded:
      return std::make_unique<CEmbRun>(file, title, window);
    case kMark: {
      auto mark = std::make_unique<CMarkRun>(file, title);
      // The mark is built first and judged afterwards, so a dropped mark's record has already been
      // read.
      if (mark->GetMarkType() == CMarkRun::kScripture && !KeepScriptureMark(*mark, title)) return nullptr;
      return mark;
    }
    case kPicture:
      return std::make_unique<CHGraphRun>(file, title, type);
    case kSpecial:
      return std::make_unique<CSpecialRun>(file);
    case kField:
      // Takes nothing from the stream: the type code is the whole record.
      return std::make_unique<CFieldRun>();
    case kDocumentLevel:
      return std::make_unique<CDocumentLevelRun>(file, title);
    case kInput:
      return std::make_unique<CInputRun>(file, formats);
    case kDynamicInsert:
      return std::make_unique<CDynamicInsertRun>(file, formats);
    case CInterlinearRun::kPackedType:
    case CInterlinearRun::kLineMaskType:
    case CInterlinearRun::kSegmentType: {
      if (title == nullptr || title->GetInterlinearData(false) == nullptr) {
        if (LogLevelEnabled(kLogInfo))
          LogMessage(kLogInfo, "BrenkMessage", "No internal Interlinear Data. Returning NULL CRun pointer.");
        return nullptr;
      }
      // The callback builds the stack's components, and through it the ban on nested stacks takes
      // effect.
      auto stack = std::make_unique<CInterlinearRun>(file, formats, title, type, CreateComponentRun);
      stack->SetState(state);
      return stack;
    }
    default:
      return nullptr;
  }
}

}  // namespace

std::unique_ptr<CRun> CreateRun(input::File& file, CFormatList* formats, ITitle* title, CFEdit* window,
                                std::uint16_t state) {
  const auto type = input::ReadValue<std::uint16_t>(file);
  std::unique_ptr<CRun> run = ReadRun(file, type, formats, title, window, state);
  // Reached for unknown types and also for refused references, dropped marks and stacks without
  // interlinear data, so the line alone doesn't prove an unknown code.
  if (run == nullptr && LogLevelEnabled(kLogInfo))
    LogMessage(kLogInfo, "BrenkMessage", "Unable to read run type %d. Returning NULL pointer", type);
  return run;
}

std::unique_ptr<CRun> CreateComponentRun(input::File& file, CFormatList* formats, ITitle* title) {
  const auto type = input::ReadValue<std::uint16_t>(file);
  // Stacks never nest: a hostile file could otherwise recurse without end.
  if (IsStackType(type)) throw ArticleRecordError("interlinear run type " + std::to_string(type) + " inside a stack");
  std::unique_ptr<CRun> run = ReadRun(file, type, formats, title, nullptr, 0);
  if (run == nullptr && LogLevelEnabled(kLogInfo))
    LogMessage(kLogInfo, "BrenkMessage", "Unable to read run type %d. Returning NULL pointer", type);
  return run;
}
