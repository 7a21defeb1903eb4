// The front end's one data type manager: the script face pages see as
// Application.DataTypeManager, the frontend/ interface the shell and the
// windows call, and the rendering entry of the resource model. All of it
// works over the engine's shared data type manager and may be called on any
// thread.
#pragma once

#include <memory>
#include <string>

#include "datatypes/script/script_objects.h"
#include "frontend/data_types.h"
#include "platform/script_value.h"

namespace bridge {

using DataTypeStockImpl::VDataType;
using DataTypeStockImpl::VDataTypeManager;

// The one manager of the process, made on first use; it lives until the
// process ends. Its data types hand out VBaggage objects.
const std::shared_ptr<VDataTypeManager>& SharedDataTypeManager();

// The shared manager, or null while it is being made: a data type script
// that the making runs (its first rendering) must not wait for it.
std::shared_ptr<VDataTypeManager> SharedDataTypeManagerUnlessBeingMade();

// The application object that the manager's Parent gives pages; until one is
// set, and after it goes, Parent is null.
void SetDataTypeManagerParent(std::weak_ptr<platform::ScriptHostObject> application);

// What the program registers as frontend's bridge::DataTypeManager; by
// default over the shared manager, made on the first call (not at start-up:
// making it reads the data root).
class DataTypeManagerBridge final : public DataTypeManager {
 public:
  DataTypeManagerBridge() = default;
  explicit DataTypeManagerBridge(std::shared_ptr<const VDataTypeManager> manager) : manager_(std::move(manager)) {}

  ReferenceParse parse(const std::string& dataType, const std::string& input, const std::string& language) override;
  std::string render(const std::string& reference, const std::string& language, const std::string& style) override;
  std::uint32_t compare(const std::string& left, const std::string& right, std::uint32_t flags) override;
  std::string getDataTypeFromAlias(const std::string& alias, const std::string& language) override;
  bool hasDataType(const std::string& name) override;
  std::string pathToDataType(const std::string& name) override;
  std::string getUsableDataType(const std::string& name) override;
  std::string dataTypeTitle(const std::string& name, const std::string& language) override;

 private:
  const VDataTypeManager& manager() const { return manager_ ? *manager_ : *SharedDataTypeManager(); }

  std::shared_ptr<const VDataTypeManager> manager_;
};

}  // namespace bridge

// Renders a reference through the shared manager into a new 16-bit text
// (array new; the caller frees it with array delete). Null arguments count
// as empty. Always 0: a reference that cannot be rendered comes back as it is.
int RenderDataTypeReference(const char16_t* reference, const char16_t* language, const char16_t* style,
                            char16_t** out);
