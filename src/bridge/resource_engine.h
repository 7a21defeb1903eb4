// The engine resource behind a page's resource object: opened by ID through
// a resource driver of its own, whose parent is the shared librarian, on the
// first need; a failed open is logged and tried again with a new driver at
// the next need. Shared by the resource object and its sub-objects, so a
// sub-object a page keeps stays usable after the resource object went.
#pragma once

#include <memory>
#include <string>

namespace KardoRes {
class CKardoResource;
class CKardoResourceDriver;
}  // namespace KardoRes

namespace bridge {

class ResourceEngine {
 public:
  explicit ResourceEngine(std::string resourceID);
  // Over a resource opened elsewhere (by path, in tools and benchmarks),
  // held until close(); afterwards the ID opens it again.
  ResourceEngine(std::string resourceID, std::shared_ptr<KardoRes::CKardoResource> opened);
  ~ResourceEngine();
  ResourceEngine(const ResourceEngine&) = delete;
  ResourceEngine& operator=(const ResourceEngine&) = delete;

  const std::string& resourceID() const { return resourceID_; }
  // The engine resource (owned by the driver), or null when it cannot be
  // opened ("VResourceImpl unable to open resource ..." logged).
  KardoRes::CKardoResource* resource();
  // The same, shared: a holder keeps the resource and its driver open after
  // close(), as the engine's text ranges point into them.
  std::shared_ptr<KardoRes::CKardoResource> held();
  // Lets go of the resource and its driver (holders keep theirs); the next
  // need opens them again.
  void close();

 private:
  struct Opened;
  std::string resourceID_;
  std::shared_ptr<Opened> opened_;
};

}  // namespace bridge
