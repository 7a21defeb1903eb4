/*
 * Applies a run's data type style to a format; the request holds the address of `format`, so a
 * replacement reaches the caller as the result.
 */
#include "layout/title/data_type_style.h"
#include "layout/title/title.h"

CFormat* CTitle::ApplyDataTypeStyle(CFormat* format, const CRun& run) {
  HvrUtil::DataTypeStyleRequest request;
  request.title = this;
  // The reference parse only reads the run.
  request.run = const_cast<CRun*>(&run);
  request.formatList = formatList_.get();
  request.clearLinks = true;
  request.format = &format;
  HvrUtil::ApplyDataTypeStyle(request);
  return format;
}
