#include "bridge/program_bridge.h"

#include <memory>

#include "core/script/script_xml.h"

namespace bridge {

Bridge::ScriptObject ProgramBridge::xmlDocument(const std::string& xml) {
  auto document = std::make_shared<VXmlDocument>();
  document->loadXml(xml);
  return document;
}

}  // namespace bridge
