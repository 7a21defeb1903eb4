// The colours of a character run from its data types: the data types of the
// references in its codes or, failing that, the text data type of its
// language ("text+en"), each looked up in the title's data-type name cache.
// A colour sets the format's text colour (0x40), the hot-link kind its hot
// colour (0x80); with the clear-links flag the stored link styling of a run
// with references is cleared first.
#pragma once

#include <cstdint>

#include "core/unicode/ustring.h"
#include "layout/format/format_change.h"

class CFormat;
class CFormatList;
class CRun;
class CTitle;

namespace HvrUtil {

struct DataTypeStyleRequest {
  CTitle* title = nullptr;
  // When given, its code text and both flags words replace the three below.
  CRun* run = nullptr;
  const char* codeText = nullptr;
  std::uint16_t flags = 0;
  std::uint16_t flags2 = 0;
  CFormatList* formatList = nullptr;
  bool clearLinks = false;
  // In and out: the run's format.
  CFormat** format = nullptr;
};

// Nothing without a title or a current format. Without a format list the
// format stays as it is.
void ApplyDataTypeStyle(DataTypeStyleRequest& request);

// Adds the colour of the data type `name` to the change; false when the name
// has no colour, or is an inline number of a Bible-text run in Scripture.
bool ApplyDataTypeColor(const DataTypeStyleRequest& request, const unicode::ustring& name, CFormatChange& change);

}  // namespace HvrUtil
