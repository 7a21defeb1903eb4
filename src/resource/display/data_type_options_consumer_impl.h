// Data-type options mix-in: implements IQelDataTypeOptionsConsumer by keeping
// a plain link to the options store. T is the class that uses it.
#pragma once

#include "core/interfaces/datatype_options.h"

template <class T>
class CQelDataTypeOptionsConsumerImpl : public virtual IQelDataTypeOptionsConsumer {
 public:
  // Keeps the pointer (not owned); null drops it. Always S_OK.
  HRESULT SetDataTypeOptions(IQelDataTypeOptions* options) override {
    options_ = options;
    return S_OK;
  }

  IQelDataTypeOptions* GetDataTypeOptions() const { return options_; }

 protected:
  CQelDataTypeOptionsConsumerImpl() = default;
  ~CQelDataTypeOptionsConsumerImpl() override { options_ = nullptr; }

 private:
  IQelDataTypeOptions* options_ = nullptr;
};
