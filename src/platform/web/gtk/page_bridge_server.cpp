#include "platform/web/gtk/page_bridge_server.h"

#include <glib.h>

#include <glib-unix.h>

#include <map>
#include <memory>
#include <optional>
#include <set>

#include "platform/environment.h"
#include "platform/folders.h"
#include "platform/system_log.h"
#include "platform/ui/callback_guard.h"
#include "platform/web/bridge_peer.h"
#include "platform/web/page_script_context.h"

namespace web {
namespace {

constexpr const char* kBridgeFacility = "PageBridge";

struct Server {
  BridgeEndpoint endpoint;
  std::unique_ptr<bridge::Listener> listener;
  std::set<BridgePage*> pages;
  // Each connection with its main-loop watch.
  std::map<BridgeConnection*, std::unique_ptr<BridgeConnection>> connections;
};

// Made on first use; its socket and folder go when the process exits.
Server& server() {
  static Server made;
  return made;
}

BridgePage* pageFor(std::uint32_t pageId) {
  for (BridgePage* page : server().pages)
    if (page->pageId() == pageId) return page;
  return nullptr;
}

gboolean onConnectionReadable(gint, GIOCondition, gpointer data) {
  auto* connection = static_cast<BridgeConnection*>(data);
  bool open = false;
  platform::ui::CallbackGuard::invoke([&] { open = connection->serveAvailable(); });
  if (open) return G_SOURCE_CONTINUE;
  // The web process left; its pages' engines go dead with the connection.
  server().connections.erase(connection);
  return G_SOURCE_REMOVE;
}

void adopt(int fd) {
  auto connection = std::make_unique<BridgeConnection>(fd, server().endpoint.token);
  BridgeConnection* self = connection.get();
  self->onPageReady = [self](std::uint32_t pageId, const std::string&) {
    if (BridgePage* page = pageFor(pageId)) page->pageReady(*self, pageId);
  };
  self->pageIsOurs = [](std::uint32_t pageId) {
    BridgePage* page = pageFor(pageId);
    return page != nullptr && page->showsOurPage();
  };
  self->onConsole = [](std::uint32_t pageId, const ConsoleMessage& message) {
    if (BridgePage* page = pageFor(pageId)) page->consoleMessage(message);
  };
  self->onUnresponsive = [](std::uint32_t pageId) {
    if (BridgePage* page = pageFor(pageId)) page->unresponsive();
  };
  self->onFramesWaiting = [self] {
    g_idle_add(
        [](gpointer data) -> gboolean {
          auto* connection = static_cast<BridgeConnection*>(data);
          // Gone meanwhile: its watch saw it close.
          if (!server().connections.contains(connection)) return G_SOURCE_REMOVE;
          platform::ui::CallbackGuard::invoke([&] { connection->serveAvailable(); });
          return G_SOURCE_REMOVE;
        },
        self);
  };
  server().connections.emplace(self, std::move(connection));
  g_unix_fd_add(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), onConnectionReadable, self);
}

gboolean onListenerReadable(gint, GIOCondition, gpointer) {
  platform::ui::CallbackGuard::invoke([] {
    for (;;) {
      std::string refusal;
      const int fd = server().listener->accept(refusal);
      if (!refusal.empty()) platform::SystemLog::write(4, kBridgeFacility, refusal);
      if (fd < 0 && refusal.empty()) break;
      if (fd >= 0) adopt(fd);
    }
  });
  return G_SOURCE_CONTINUE;
}

}  // namespace

const BridgeEndpoint& pageBridgeEndpoint() {
  Server& made = server();
  if (made.listener || !made.endpoint.token.empty()) return made.endpoint;
  try {
    made.endpoint.token = bridge::makeToken();
    const std::optional<std::string> runtime = platform::environmentValue("XDG_RUNTIME_DIR");
    made.listener = std::make_unique<bridge::Listener>(
        runtime && !runtime->empty() ? std::filesystem::path(*runtime) : std::filesystem::path(),
        platform::Folders::caches() / "bridge");
    made.endpoint.socketPath = made.listener->socketPath().string();
    made.endpoint.folder = made.listener->socketPath().parent_path().string();
    g_unix_fd_add(made.listener->fd(), G_IO_IN, onListenerReadable, nullptr);
  } catch (const std::exception& failure) {
    platform::SystemLog::write(3, kBridgeFacility, std::string("pages get no objects: ") + failure.what());
    made.endpoint.socketPath.clear();
  }
  return made.endpoint;
}

void registerBridgePage(BridgePage* page) { server().pages.insert(page); }

void unregisterBridgePage(BridgePage* page) { server().pages.erase(page); }

}  // namespace web
