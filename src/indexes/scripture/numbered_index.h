// The scripture kinds come one list per scheme, numbered in file order; list
// n of "STAX" and list n of "ATSX" belong together.
#pragma once

#include <cstdint>
#include <string_view>

#include "indexes/base/index_base.h"

namespace indexes {

class CNumberedIndex : public CIndexBase {
 public:
  std::int32_t GetIndexNumber() const { return indexNumber_; }

 protected:
  // The open protocol's header step: from the alternative source when one
  // is given (which sets the number, where the kind reads one), else the
  // "info" of list number n; the path is set either way.
  void ReadOpenHeader(input::File* input, std::string_view parentPath, std::int32_t indexNumber,
                      input::File* alternative) {
    if (alternative != nullptr) {
      ReadHeaderWords(*alternative);
      SetPath(parentPath);
      return;
    }
    indexNumber_ = indexNumber;
    SetPath(parentPath);
    if (input != nullptr) ReadInfoFromFile(*input);
  }

  std::int32_t indexNumber_ = 0;
};

}  // namespace indexes
