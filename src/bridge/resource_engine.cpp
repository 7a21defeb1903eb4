/*
 * Opens an engine resource by ID on first need and keeps it in one shared state, together with
 * whatever owns it. Callers get either a plain pointer or a shared one that keeps that state
 * alive. Closing drops only this object's share, and the next need opens by ID again, even where
 * the first resource was handed in.
 */
#include "bridge/resource_engine.h"

#include <exception>

#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "library/common_components.h"
#include "resource/driver/kardo_resource_driver.h"
#include "resource/kardo/kardo_resource.h"

namespace bridge {

// One of the two owners is set: the driver after an open by ID, or the shared pointer for a
// resource handed in. The plain pointer refers to what that owner keeps.
struct ResourceEngine::Opened {
  std::unique_ptr<KardoRes::CKardoResourceDriver> driver;
  std::shared_ptr<KardoRes::CKardoResource> elsewhere;
  KardoRes::CKardoResource* resource = nullptr;
};

ResourceEngine::ResourceEngine(std::string resourceID) : resourceID_(std::move(resourceID)) {}

ResourceEngine::ResourceEngine(std::string resourceID, std::shared_ptr<KardoRes::CKardoResource> opened)
    : resourceID_(std::move(resourceID)) {
  if (!opened) return;
  opened_ = std::make_shared<Opened>();
  // The plain pointer must be read before the move on the next line empties the argument.
  opened_->resource = opened.get();
  opened_->elsewhere = std::move(opened);
}

ResourceEngine::~ResourceEngine() { close(); }

KardoRes::CKardoResource* ResourceEngine::resource() {
  if (opened_) return opened_->resource;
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
  // A failure, an exception or an object of another class all end here. The local driver is
  // dropped and opened_ stays null, so the next call starts afresh.
  if (result != S_OK || resource == nullptr) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, "Resource", "VResourceImpl unable to open resource %s", resourceID_.c_str());
    return nullptr;
  }
  opened_ = std::make_shared<Opened>();
  opened_->driver = std::move(driver);
  opened_->resource = resource;
  return resource;
}

std::shared_ptr<KardoRes::CKardoResource> ResourceEngine::held() {
  if (resource() == nullptr) return nullptr;
  // This pointer shares ownership of the whole Opened state but points at the resource, so the
  // driver lives as long as any holder.
  return std::shared_ptr<KardoRes::CKardoResource>(opened_, opened_->resource);
}

void ResourceEngine::close() { opened_.reset(); }

}  // namespace bridge
