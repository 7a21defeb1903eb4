// The program's end of the page bridge: a BridgeConnection per web process
// (one socket, every page of that process), and a PageScriptContext per
// page window object, the ScriptEngine of a page in a web view.
//
// Calls are synchronous both ways. While the program waits for a page's
// answer it serves whatever the page asks meanwhile (nested calls, crossing
// calls) and the main thread's queued calls, never toolkit events. Each wait
// ends after the limit with a failure marked timedOut; a peer that leaves
// fails the pending call at once. A page that sends what the codec refuses
// gets an error reply, or loses its connection when the frame cannot be
// delimited; nothing it sends ends the program.
//
//   web::BridgeConnection connection(fd, token);
//   connection.onPageReady = [&](std::uint32_t page, const std::string& uri) {
//     context = std::make_unique<web::PageScriptContext>(connection, page);
//     context->setGlobal("Application", application);  // nested in the page's wait
//   };
//   connection.serveAvailable();  // whenever the socket is readable
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/script_engine.h"
#include "platform/web/bridge_channel.h"

namespace web {

struct BridgeLimits {
  // How long any one wait for the page lasts.
  std::chrono::milliseconds wait{10000};
  // The host objects one page may hold at once.
  std::size_t maxHandles = bridge::kMaxHandles;
};

struct ConsoleMessage {
  int level = 0;
  std::string message;
  std::string source;
  unsigned line = 0;
};

class PageScriptContext;

class BridgeConnection {
 public:
  // Takes `fd`, a socket whose peer's user id was checked; the peer must
  // greet with `token` before anything else.
  BridgeConnection(int fd, std::string token, BridgeLimits limits = {});
  ~BridgeConnection();
  BridgeConnection(const BridgeConnection&) = delete;
  BridgeConnection& operator=(const BridgeConnection&) = delete;

  int fd() const { return channel_.fd(); }
  bool isOpen() const { return channel_.isOpen(); }
  bool greeted() const { return greeted_; }
  const BridgeLimits& limits() const { return limits_; }
  void setLimits(BridgeLimits limits) { limits_ = limits; }

  // The calls, property reads and writes of pages served by every
  // connection of the process so far: what a page costs in round trips.
  static std::uint64_t servedCalls();

  // Serves every frame that has arrived, without waiting. False once the
  // connection is closed.
  bool serveAvailable();
  // Serves frames as they come until `done()` holds or `timeout` passes.
  bool serveUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

  // A page of ours has a new window object and waits: the owner makes its
  // PageScriptContext and sets its roots, nested in this call.
  std::function<void(std::uint32_t pageId, const std::string& uri)> onPageReady;
  // Whether the page shows a page of ours now (its committed URI); every
  // page announced as one when unset.
  std::function<bool(std::uint32_t pageId)> pageIsOurs;
  std::function<void(std::uint32_t pageId, const ConsoleMessage& message)> onConsole;
  // A call to the page ran past the limit.
  std::function<void(std::uint32_t pageId)> onUnresponsive;
  // A wait ended with more frames already read: call serveAvailable() soon
  // (the socket will not show them as readable).
  std::function<void()> onFramesWaiting;

 private:
  friend class PageScriptContext;
  struct Answer {
    bridge::Value value;
    std::optional<platform::ScriptFailure> failure;
  };

  Answer request(std::uint32_t pageId, bridge::Op op, std::vector<bridge::Value> values);
  void notify(std::uint32_t pageId, bridge::Op op, std::vector<bridge::Value> values);
  void serve(bridge::Received& received);
  void servePageRequest(const bridge::Frame& frame);
  void greet(const bridge::Frame& frame);
  void reply(const bridge::Header& to, const bridge::Value& value);
  void refuse(const bridge::Header& to, const std::string& message);
  void closeWith(const std::string& reason);
  std::uint32_t innermostServed() const { return serving_.empty() ? 0 : serving_.back(); }

  bridge::Channel channel_;
  std::string token_;
  BridgeLimits limits_;
  bool greeted_ = false;
  std::uint32_t nextId_ = 1;
  std::uint64_t nextHostHandle_ = 1;
  int waiting_ = 0;  // requests of ours waiting, nested
  std::vector<std::uint32_t> serving_;
  std::unordered_set<std::uint32_t> abandoned_;
  std::unordered_map<std::uint32_t, PageScriptContext*> pages_;
  static std::atomic<std::uint64_t> servedCalls_;
};

class PageScriptContext final : public platform::ScriptEngine {
 public:
  // The engine of the page `pageId` on `connection`, replacing any earlier
  // context of that page (whose handles then go dead).
  PageScriptContext(BridgeConnection& connection, std::uint32_t pageId);
  ~PageScriptContext() override;

  std::uint32_t pageId() const { return pageId_; }
  bool isConnected() const { return connection_ != nullptr && connection_->isOpen(); }
  // How many host objects the page holds now.
  std::size_t heldHostObjects() const { return hosts_.size(); }

  platform::ScriptResult evaluate(std::string_view source, std::string_view sourceName) override;
  void setGlobal(const std::string& name, const platform::ScriptValue& value) override;
  platform::ScriptValue global(const std::string& name) override;
  // `name` may be a path from the window: "UI.OnIsActionEnabled".
  platform::ScriptResult call(const std::string& name, std::span<const platform::ScriptValue> arguments) override;
  platform::ScriptResult callObject(const platform::ScriptObjectHandle& object, std::string_view method,
                                    std::span<const platform::ScriptValue> arguments) override;
  platform::ScriptResult getProperty(const platform::ScriptObjectHandle& object, const std::string& key) override;
  platform::ScriptResult getIndex(const platform::ScriptObjectHandle& object, std::uint32_t index) override;
  void release(std::uint64_t id) noexcept override;

 private:
  friend class BridgeConnection;
  struct HostEntry {
    std::shared_ptr<platform::ScriptHostObject> object;
    std::uint32_t classIndex = 0;
    // How many times it was handed to the page; the page gives back counts.
    std::uint64_t sent = 0;
  };

  platform::ScriptResult send(bridge::Op op, std::vector<bridge::Value> values);
  // Installs the classes `value` needs and checks the handle limit; the
  // failure when either cannot be done.
  std::optional<platform::ScriptFailure> prepare(const platform::ScriptValue& value);
  std::optional<platform::ScriptFailure> prepareAll(std::span<const platform::ScriptValue> values);
  bridge::Value toWire(const platform::ScriptValue& value);
  platform::ScriptValue fromWire(const bridge::Value& value);
  bridge::Value pageObject(const platform::ScriptObjectHandle& handle) const;

  // The page's requests; a ScriptException's text goes back as the error.
  bridge::Value serveInvoke(const bridge::Frame& frame);
  bridge::Value serveGet(const bridge::Frame& frame);
  void serveSet(const bridge::Frame& frame);
  void serveRelease(const bridge::Frame& frame);
  std::shared_ptr<platform::ScriptHostObject> hostOf(const bridge::Value& value);
  // A host result checked (classes installed, handle limit) and encoded.
  bridge::Value readyForPage(const platform::ScriptValue& result);

  BridgeConnection* connection_;
  std::uint32_t pageId_;
  std::unordered_map<std::uint64_t, HostEntry> hosts_;
  std::unordered_map<const platform::ScriptHostObject*, std::uint64_t> handleOf_;
  std::map<const platform::ScriptClass*, std::uint32_t> classIndex_;
};

}  // namespace web
