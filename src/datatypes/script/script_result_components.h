// The result holders a script data type's Parse and MultiParse fill, as
// components for callers that create them by ProgID.
#pragma once

#include <cstdint>
#include <memory>

#include "core/com/component.h"
#include "core/interfaces/datatype_script.h"
#include "core/unicode/ustring.h"

namespace DataTypeStockImpl {

class CQelDataTypeScriptParseResult final
    : public Component<CQelDataTypeScriptParseResult, IQelDataTypeScriptParseResult> {
 public:
  HRESULT GetReference(char16_t** reference) override;
  HRESULT PutReference(const char16_t* reference) override;
  HRESULT GetScore(std::uint32_t* score) override;
  HRESULT PutScore(std::uint32_t score) override;
  HRESULT Set(const char16_t* reference, std::uint32_t score) override;

 private:
  unicode::ustring reference_;
  std::uint32_t score_ = 0;
};

class CQelDataTypeScriptMultiParseResult final
    : public Component<CQelDataTypeScriptMultiParseResult, IQelDataTypeScriptMultiParseResult> {
 public:
  // Creates the list ("Utility.QelStrings"); a second Init starts a new one.
  HRESULT Init() override;
  HRESULT GetReferences(DIQelStrings** references) override;
  HRESULT GetScore(std::uint32_t* score) override;
  HRESULT PutScore(std::uint32_t score) override;
  // Fails before Init, and for a count with a null array.
  HRESULT Set(const char16_t* const* references, std::uint32_t count, std::uint32_t score) override;

 private:
  std::unique_ptr<IUnknown> references_;
  std::uint32_t score_ = 0;
};

}  // namespace DataTypeStockImpl
