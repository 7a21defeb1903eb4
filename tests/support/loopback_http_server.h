// A tiny HTTP/1.1 server on 127.0.0.1 for tests of downloads: it answers each
// request from a table of paths (the whole raw answer, headers included) on
// a thread of its own and counts what it was asked. Unknown paths get 404.
//
//   LoopbackHttpServer server;
//   server.serve("/feed", LoopbackHttpServer::ok(feedText, "Wed, 14 May 2008 19:22:40 GMT"));
//   http.get(server.address("/feed"), ...);
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vestamar::test {

class LoopbackHttpServer {
 public:
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // A 200 answer with the body (and a Last-Modified header when given).
  static std::string ok(const std::string& body, const std::string& lastModified = {});
  // A redirect to `location`.
  static std::string redirect(const std::string& location);

  void serve(const std::string& path, std::string rawAnswer);
  // "http://127.0.0.1:<port><path>".
  std::string address(const std::string& path) const;
  int port() const { return port_; }
  // How many requests arrived, and their paths in order.
  int requestCount() const;
  std::vector<std::string> requestedPaths() const;

  // An address on which nobody listens (a port just closed).
  static std::string refusedAddress();

 private:
  void run();
  void answer(int connection);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, std::string> answers_;
  std::vector<std::string> paths_;
  std::thread thread_;
};

}  // namespace vestamar::test
