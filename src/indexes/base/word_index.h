// The full-text word index and the Bible word index of one language. Here
// they are placeholders that read nothing: full-text search runs on the
// search indexes instead.
#pragma once

#include <cstdint>

#include "core/collections/object.h"
#include "indexes/base/index_base.h"

namespace indexes {

class CWordIndex : public CLangDependentIndex {
 public:
  void SetPath(std::string_view /*parentPath*/) override {}
  void SetLoaded() override {}
  void Unload() override {}
  void UnportedOperationA() override {}
  void ReadHeaderWords(input::File& /*input*/) override {}
  virtual void Load(input::File& /*input*/) {}
  virtual MFCObjectType GetTypeNumber() const { return MFCObjectType::WordIndex; }
  // Binding to a book stores nothing.
  void Init(CIndexInfo* /*owner*/, input::File* /*input*/, std::uint16_t /*languageId*/) {}

 protected:
  std::uint32_t words_[2] = {0, 0};
};

class CBibleWordIndex : public CWordIndex {
 public:
  CBibleWordIndex() { isBible_ = true; }
  MFCObjectType GetTypeNumber() const override { return MFCObjectType::BibleWordIndex; }
  bool IsBible() const { return isBible_; }

 private:
  bool isBible_ = false;
};

}  // namespace indexes
