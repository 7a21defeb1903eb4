// CreateRun: reads one run record (a u16 type code, then the record of that
// type) from an article stream and builds its run.
//
//   type         run                  type       run
//   17, 18, 19   CCharRun             82         CDataTypeRun
//   33, 34       CTabRun              113        CSpecialRun
//   49           CWMFRun              129        CFieldRun
//   65           CEmbRun              769        CDocumentLevelRun
//   81           CMarkRun             97         CHGraphRun
//   1025         CInputRun            1281       CDynamicInsertRun
//   257, 513, 514  CInterlinearRun, only for a title with interlinear data
//
// Any other type, a data-type reference text that is refused (the record
// has been read) and a scripture mark the title cannot use give null with
// an information line; nothing is skipped for an unknown type, so the bytes
// after its code are read as the next record. A record cut short throws
// io::OverrunError and a corrupt one ArticleRecordError; no run is kept.
#pragma once

#include <cstdint>
#include <memory>

#include "layout/runs/run.h"

class CFEdit;
class CFormatList;
class ITitle;

namespace input {
class File;
}

// `formats` is the title's format table, `window` the display window that
// owns the article (for embedded objects), `state` the paragraph's state
// bits for text and interlinear runs. The title and window may be null.
std::unique_ptr<CRun> CreateRun(input::File& file, CFormatList* formats, ITitle* title, CFEdit* window,
                                std::uint16_t state);
// One component run of an interlinear stack, read with state 0 and without a
// window. A stack record here is corrupt (stacks never nest) and throws
// ArticleRecordError.
std::unique_ptr<CRun> CreateComponentRun(input::File& file, CFormatList* formats, ITitle* title);
