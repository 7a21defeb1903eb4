// The page scripting bridge and WordLink as their neighbours reach them: the
// application object (`VApplication`: named files, script utilities, the
// window lists, parameter sets for pages), WordLink (`VWordLinkHandler`, its
// data types and verbs), the front end's data type manager, morphology and
// citation-format helpers, and the script objects other windows hand to pages
// (resources, metadata, librarian lists, XML documents and elements).
//
// What belongs here is only what the shell, the resource window, the reports
// and the search windows call; the bridge's own working stays in src/bridge/.
#pragma once

namespace bridge {

// The bridge's entry point, registered by the program (frontend/registry.h).
class Bridge {
 public:
  virtual ~Bridge() = default;
};

}  // namespace bridge
