// The bridge's entry point as the program registers it (frontend's
// bridge::Bridge): the script objects other windows and the catalogue hand
// to pages: resources, XML documents, metadata, and the catalogue's
// information, lists and locations. Objects not built yet answer null. Main
// thread only, but for resource objects: one made on a thread is used there.
#pragma once

#include <memory>

#include "frontend/bridge.h"

namespace bridge {

class VLibrarianInformation;

class ProgramBridge final : public Bridge {
 public:
  ProgramBridge();
  ~ProgramBridge() override;

  // A new resource object over the registered catalogue's record.
  std::shared_ptr<ResourceObject> openResource(const std::string& resourceID) override;
  // Unparseable text gives an object with no element, owner or ID.
  ScriptObject metadata(const std::string& metadataXml) override;
  // The registered catalogue's entries of the IDs, in the order given; an
  // ID the catalogue does not know is left out.
  ScriptObject librarianResources(const std::vector<std::string>& resourceIDs) override;
  // The one information object.
  ScriptObject librarianInformation() override;
  ScriptObject librarianLocations(const std::string& resourceID) override;
  // A document over the text; one that does not parse holds no document, as
  // after a failed loadXML.
  ScriptObject xmlDocument(const std::string& xml) override;

 private:
  std::shared_ptr<VLibrarianInformation> information_;
};

}  // namespace bridge
