/*
 * Serves prepared HTTP answers on a loopback port from one background thread. The constructor
 * opens the listener before it starts the thread, which then takes connections one by one, reads a
 * request, records its path, sends the matching answer and closes. The test's thread and the
 * server thread share answers_ and paths_ under mutex_, and stopping_ ends the loop.
 */
#include "support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace vestamar::test {
namespace {

int ListenOnLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("LoopbackHttpServer: no socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, so that tests can run side by side; getsockname then
  // reports which one it chose.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    throw std::runtime_error("LoopbackHttpServer: cannot listen on 127.0.0.1");
  }
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
  listener_ = ListenOnLoopback(port_);
  // The socket already listens here, so a client may connect as soon as the constructor returns,
  // even if the thread has not run yet.
  thread_ = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // The flag is set before the shutdown so that a woken loop sees it. The listener is closed only
  // after the join, since the thread uses the descriptor until then.
  stopping_.store(true);
  ::shutdown(listener_, SHUT_RDWR);
  if (thread_.joinable()) thread_.join();
  ::close(listener_);
}

// "Connection: close" matches the server, which handles one request per connection.
std::string LoopbackHttpServer::ok(const std::string& body, const std::string& lastModified) {
  std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nContent-Length: " +
                     std::to_string(body.size()) + "\r\nConnection: close\r\n";
  if (!lastModified.empty()) head += "Last-Modified: " + lastModified + "\r\n";
  return head + "\r\n" + body;
}

std::string LoopbackHttpServer::redirect(const std::string& location) {
  return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

// May be called while the server runs; a second call for the same path replaces the answer for
// later requests.
void LoopbackHttpServer::serve(const std::string& path, std::string rawAnswer) {
  std::lock_guard lock(mutex_);
  answers_[path] = std::move(rawAnswer);
}

std::string LoopbackHttpServer::address(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackHttpServer::requestCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(paths_.size());
}

std::vector<std::string> LoopbackHttpServer::requestedPaths() const {
  std::lock_guard lock(mutex_);
  return paths_;
}

// Listens briefly just to learn a free port number, then gives the port up.
std::string LoopbackHttpServer::refusedAddress() {
  int port = 0;
  const int fd = ListenOnLoopback(port);
  ::close(fd);
  return "http://127.0.0.1:" + std::to_string(port) + "/feed";
}

void LoopbackHttpServer::run() {
  while (!stopping_.load()) {
    pollfd waiting{listener_, POLLIN, 0};
    // The 100 ms limit makes the loop look at stopping_ again even when no client comes.
    if (::poll(&waiting, 1, 100) <= 0) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    answer(connection);
    ::close(connection);
  }
}

void LoopbackHttpServer::answer(int connection) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    pollfd waiting{connection, POLLIN, 0};
    // A silent client would hold up the only server thread, so it is dropped after five seconds. A
    // request dropped here is not recorded in paths_.
    if (::poll(&waiting, 1, 5000) <= 0) return;
    const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    request.append(buffer, static_cast<std::size_t>(got));
  }
  // "GET /path HTTP/1.1"
  const std::size_t start = request.find(' ');
  const std::size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
  // For "GET /feed HTTP/1.1" the spaces are at 3 and 9, so the path is the five characters from 4.
  // A request line without two spaces counts as an empty path.
  const std::string path = end == std::string::npos ? std::string() : request.substr(start + 1, end - start - 1);
  std::string reply;
  {
    // The answer is copied under the lock and sent after its release, so a slow client does not
    // block serve or requestCount.
    std::lock_guard lock(mutex_);
    paths_.push_back(path);
    auto found = answers_.find(path);
    reply = found != answers_.end()
                ? found->second
                : std::string("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  }
  std::size_t sent = 0;
  while (sent < reply.size()) {
    // MSG_NOSIGNAL turns a closed connection into an error result instead of a SIGPIPE that would
    // end the test process. One call may send only part of the reply, hence the loop.
    const ssize_t wrote = ::send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
    if (wrote <= 0) return;  // the client gave up (a body too large, say)
    sent += static_cast<std::size_t>(wrote);
  }
}

}  // namespace vestamar::test
