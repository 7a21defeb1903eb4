// The data type manager of one run of the resource search worker: a manager
// of the run's own, made on the first request, so that the worker's thread
// shares no manager with the rest of the library. It is made only when the
// run's driver reaches a data type manager through its service provider
// (the driver has been readied by the librarian), and reads the library's
// data type definitions through the file manager it is given.
#pragma once

#include <memory>

#include "core/com/component.h"
#include "core/interfaces/datatypes.h"

namespace KardoRes {

class CKardoResourceDriver;

class CDataTypeManagerProvider final : public Component<CDataTypeManagerProvider>,
                                       public IQelDataTypeManagerProvider {
 public:
  // Null `fileManager`: the library's shared file manager, asked for on the
  // first request.
  explicit CDataTypeManagerProvider(CKardoResourceDriver& driver, IUnknown* fileManager = nullptr);
  ~CDataTypeManagerProvider() override;

  // The run's manager as `iid`: S_OK; S_FALSE (null) when the driver reaches
  // no manager or the manager lacks `iid`.
  HRESULT QueryDataTypeManager(InterfaceId iid, void** out) override;

  // The manager made, null before the first request.
  IUnknown* GetManager() const { return manager_.get(); }

 private:
  std::unique_ptr<IUnknown> MakeManager();

  CKardoResourceDriver& driver_;
  IUnknown* fileManager_;
  std::unique_ptr<IUnknown> manager_;
  bool asked_ = false;
};

}  // namespace KardoRes
