#include "bridge/resource_engine.h"

#include <exception>

#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "library/common_components.h"
#include "resource/driver/kardo_resource_driver.h"
#include "resource/kardo/kardo_resource.h"

namespace bridge {

ResourceEngine::ResourceEngine(std::string resourceID) : resourceID_(std::move(resourceID)) {}

ResourceEngine::~ResourceEngine() { close(); }

KardoRes::CKardoResource* ResourceEngine::resource() {
  if (resource_ != nullptr) return resource_;
  auto driver = std::make_unique<KardoRes::CKardoResourceDriver>();
  // The librarian's locations find the file; the usable data types serve
  // its references.
  if (IQelLibrarian* librarian = GetLibrarian()) driver->SetParent(static_cast<IUnknown*>(librarian));
  if (IUnknown* usable = GetUsableDataTypesImpl()) driver->SetServiceProvider(usable);
  void* opened = nullptr;
  HRESULT result = E_FAIL;
  try {
    const unicode::ustring id = UTF8ToUString(resourceID_.data(), resourceID_.size());
    result = driver->OpenResourceByID(id.c_str(), IID_IUnknown, &opened);
  } catch (const std::exception&) {
    opened = nullptr;
  }
  auto* resource = opened != nullptr ? dynamic_cast<KardoRes::CKardoResource*>(static_cast<IUnknown*>(opened)) : nullptr;
  if (result != S_OK || resource == nullptr) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, "Resource", "VResourceImpl unable to open resource %s", resourceID_.c_str());
    return nullptr;
  }
  driver_ = std::move(driver);
  resource_ = resource;
  return resource_;
}

void ResourceEngine::close() {
  resource_ = nullptr;
  driver_.reset();
}

}  // namespace bridge
