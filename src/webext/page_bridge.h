// The web process's end of the page bridge, over plain JavaScriptCore
// contexts (one per page window object), so that tests run it on
// jsc_context_new() without WebKit.
//
// The program's objects appear in a page as wrappers of one generic class
// per class the program installs: each method, property read and write is a
// synchronous request to the program. Page objects the program keeps are
// held here by handle until it releases them. A wrapper the page's garbage
// collector takes is released on the program's side.
//
// Waiting: blocked in a request, the bridge serves only the program's
// requests nested in a request on its stack; the rest wait until the
// page's script returns (`onQueued` asks for a later serveAvailable()), so
// a page's script runs to completion as it would with the objects in
// process. Every wait ends after the limit, with a catchable Error in the
// page.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/web/bridge_channel.h"

typedef struct _JSCContext JSCContext;

namespace webext {

namespace bridge = web::bridge;

struct Page;

class PageBridge {
 public:
  // Takes the socket `fd`.
  explicit PageBridge(int fd, std::chrono::milliseconds waitLimit = std::chrono::seconds(10));
  ~PageBridge();
  PageBridge(const PageBridge&) = delete;
  PageBridge& operator=(const PageBridge&) = delete;

  bool isOpen() const { return channel_.isOpen(); }
  int fd() const { return channel_.fd(); }

  // Greets the program with the token; false when it refuses.
  bool hello(const std::string& token);
  // A page of ours has a new window object in `context`: forgets what the
  // page held before, announces the page and serves the program (which sets
  // the page's roots) until it answers. False when the program refused.
  bool pageReady(std::uint32_t pageId, JSCContext* context, const std::string& uri);
  void pageGone(std::uint32_t pageId);
  void console(std::uint32_t pageId, int level, const std::string& message, const std::string& source, unsigned line);

  // Serves the requests queued while the page's script ran, then those that
  // arrived, without waiting. False once the connection is closed.
  bool serveAvailable();
  // Serves for at most `slice` (a test's thread loop).
  bool serveFor(std::chrono::milliseconds slice);
  // Tells the program of the wrappers the garbage collector took.
  void flushReleases();

  // Requests wait in the queue, or were read with an answer and wait in
  // the socket's buffer: call serveAvailable() once the page's script has
  // returned.
  std::function<void()> onQueued;

  // How many page objects the program holds of the page.
  std::size_t keptPageObjects(std::uint32_t pageId) const;

  struct Answer;
  Answer request(Page& page, bridge::Op op, std::vector<bridge::Value> values);

 private:
  void serve(const bridge::Frame& frame);
  void serveRequest(Page& page, const bridge::Frame& frame);
  void reply(const bridge::Header& to, const bridge::Value& value);
  void refuse(const bridge::Header& to, const std::string& message, unsigned line);
  bool nestedInOurCall(std::uint32_t id) const;
  std::uint32_t innermostServed() const { return serving_.empty() ? 0 : serving_.back(); }

  bridge::Channel channel_;
  std::chrono::milliseconds waitLimit_;
  std::uint32_t nextId_ = 1;
  std::vector<std::uint32_t> calls_;    // our requests waiting, innermost last
  std::vector<std::uint32_t> serving_;  // the program's requests being served
  std::deque<bridge::Frame> queued_;
  std::unordered_map<std::uint32_t, std::shared_ptr<Page>> pages_;
};

struct PageBridge::Answer {
  bridge::Value value;
  bool failed = false;
  std::string message;
};

}  // namespace webext
