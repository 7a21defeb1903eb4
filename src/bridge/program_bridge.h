// The bridge's entry point as the program registers it (frontend's
// bridge::Bridge): the script objects other windows hand to pages. Objects
// not built yet answer null. Main thread only.
#pragma once

#include "frontend/bridge.h"

namespace bridge {

class ProgramBridge final : public Bridge {
 public:
  // A document over the text; one that does not parse holds no document, as
  // after a failed loadXML.
  ScriptObject xmlDocument(const std::string& xml) override;
};

}  // namespace bridge
