// The program's end of the page bridge on the main loop: one listening
// socket for the process, made with the web context; each web process that
// greets with the token gets a BridgeConnection, served whenever its socket
// is readable. A page announcing itself reaches the registered view whose
// WebKit page id it gives. No WebKit header here.
#pragma once

#include <cstdint>
#include <string>

namespace web {

class BridgeConnection;
struct ConsoleMessage;

// A web view's side of the bridge.
class BridgePage {
 public:
  virtual ~BridgePage() = default;
  // WebKit's id of the view's page now (it may change when the view's web
  // process is replaced).
  virtual std::uint64_t pageId() const = 0;
  // A page of ours has a new window object; roots are set in this call.
  virtual void pageReady(BridgeConnection& connection, std::uint32_t pageId) = 0;
  // The view shows a page of ours now.
  virtual bool showsOurPage() const = 0;
  virtual void consoleMessage(const ConsoleMessage& message) = 0;
  virtual void unresponsive() = 0;
};

struct BridgeEndpoint {
  std::string socketPath;
  std::string folder;
  std::string token;
};

// Starts listening on first call; the same endpoint after. Empty paths
// when no socket could be made (pages then get no objects; logged).
const BridgeEndpoint& pageBridgeEndpoint();

void registerBridgePage(BridgePage* page);
void unregisterBridgePage(BridgePage* page);

}  // namespace web
