// The references a run carries, for the runs and paragraphs below the title:
// the title's reference parser reads them, and whoever drives a copy or an
// expansion (the copy sinks, the display window) hands this reader down.
#pragma once

#include <string_view>
#include <vector>

#include "layout/base/parsed_reference.h"

class CRun;

enum class RunReferenceKind {
  kLinks,  // the run's links: field codes, hot spots, pictures, annotations, interlinear lines
  kMark,   // the reference text of a Scripture mark or a data-type run
};

class IRunReferences {
 public:
  // `options` is the parser's option text ("data-type=strongs+g tvm"); empty
  // for none.
  virtual std::vector<HvrUtil::ParsedReference> ReadRunReferences(CRun& run, RunReferenceKind kind,
                                                                  std::u16string_view options = {}) = 0;

 protected:
  ~IRunReferences() = default;
};
