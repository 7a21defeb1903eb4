/*
 * Makes the script objects that the rest of the program hands to pages. Resource objects and lists
 * are built from entries of the catalogue registered with the frontend, while the other objects
 * come straight from the given text or ID. Apart from the information object, which is made once
 * and shared, a call builds a fresh object.
 */
#include "bridge/program_bridge.h"

#include "bridge/librarian_objects.h"
#include "bridge/resource_impl.h"
#include "core/script/script_metadata.h"
#include "core/script/script_xml.h"
#include "frontend/registry.h"

namespace bridge {

ProgramBridge::ProgramBridge() : information_(std::make_shared<VLibrarianInformation>()) {}

ProgramBridge::~ProgramBridge() = default;

std::shared_ptr<ResourceObject> ProgramBridge::openResource(const std::string& resourceID) {
  // Registration is tested before the implementation is fetched, so a program without a catalogue
  // gets null.
  if (!frontend::isRegistered<shell::ResourceManager>()) return nullptr;
  shell::ResourceRef entry = frontend::implementation<shell::ResourceManager>().resourceForResourceID(resourceID);
  if (!entry) return nullptr;
  return std::make_shared<VResourceImpl>(std::move(entry));
}

Bridge::ScriptObject ProgramBridge::metadata(const std::string& metadataXml) {
  return VMetadata::fromXmlData(metadataXml);
}

Bridge::ScriptObject ProgramBridge::librarianResources(const std::vector<std::string>& resourceIDs) {
  std::vector<shell::ResourceRef> entries;
  if (frontend::isRegistered<shell::ResourceManager>()) {
    const shell::ResourceManager& catalogue = frontend::implementation<shell::ResourceManager>();
    entries.reserve(resourceIDs.size());
    for (const std::string& id : resourceIDs)
      if (shell::ResourceRef entry = catalogue.resourceForResourceID(id)) entries.push_back(std::move(entry));
  }
  // Without a catalogue this is a list with no entries, not null as in openResource.
  return std::make_shared<VLibrarianResources>(std::move(entries));
}

Bridge::ScriptObject ProgramBridge::librarianInformation() { return information_; }

Bridge::ScriptObject ProgramBridge::librarianLocations(const std::string& resourceID) {
  return std::make_shared<VLibrarianLocations>(resourceID);
}

Bridge::ScriptObject ProgramBridge::xmlDocument(const std::string& xml) {
  auto document = std::make_shared<VXmlDocument>();
  document->loadXml(xml);
  return document;
}

}  // namespace bridge
