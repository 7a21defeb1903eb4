// Arbitrary bytes as a stream of page-bridge frames: first through the
// codec's reader alone, then as what a page sends to the program's end
// (BridgeConnection and PageScriptContext) over a fixture host object. The
// page has greeted and announced itself, and been given the host object as
// "Host" (handle 1, class 1) before the bytes arrive. Nothing may crash; each
// frame is answered, refused with an error reply, or ends the connection.
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/web/page_script_context.h"

namespace {

namespace frames = web::bridge;
using platform::ScriptHostObject;
using platform::ScriptValue;

constexpr const char* kBridgeFuzzToken = "00112233445566778899aabbccddeeff";

class BridgeFuzzHost : public ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override;
  std::string value;
};

const platform::ScriptMethod kBridgeFuzzMethods[] = {
    {"Echo", 1, [](ScriptHostObject&, std::span<const ScriptValue> arguments) { return arguments[0]; }},
    {"Fail", 0,
     [](ScriptHostObject&, std::span<const ScriptValue>) -> ScriptValue { throw platform::ScriptException("failed"); }},
    {"Make", 0,
     [](ScriptHostObject&, std::span<const ScriptValue>) {
       return ScriptValue::list(
           {ScriptValue::hostObject(std::make_shared<BridgeFuzzHost>()), ScriptValue::string("x")});
     }},
};
const platform::ScriptProperty kBridgeFuzzProperties[] = {
    {"Value", [](ScriptHostObject& self) { return ScriptValue::string(static_cast<BridgeFuzzHost&>(self).value); },
     [](ScriptHostObject& self, const ScriptValue& value) {
       static_cast<BridgeFuzzHost&>(self).value = value.asString();
     }},
};
const platform::ScriptClass kBridgeFuzzClass = {"BridgeFuzzHost", kBridgeFuzzMethods, kBridgeFuzzProperties};
const platform::ScriptClass& BridgeFuzzHost::scriptClass() const { return kBridgeFuzzClass; }

std::string BridgeFuzzFrame(frames::Kind kind, frames::Op op, std::uint32_t id, std::vector<frames::Value> values) {
  return frames::encodeFrame({0, id, 0, 1, kind, op}, values);
}

void ReadAsBridgeFrames(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  while (size - at >= frames::kHeaderSize) {
    frames::Header header;
    try {
      header = frames::decodeHeader(std::span<const std::uint8_t, frames::kHeaderSize>(data + at, frames::kHeaderSize));
    } catch (const frames::ProtocolError&) {
      return;
    }
    at += frames::kHeaderSize;
    if (header.length > size - at) return;
    try {
      frames::decodePayload(std::span<const std::uint8_t>(data + at, header.length));
    } catch (const frames::ProtocolError&) {
    }
    at += header.length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadAsBridgeFrames(data, size);

  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) __builtin_trap();
  auto host = std::make_shared<BridgeFuzzHost>();
  std::unique_ptr<web::PageScriptContext> page;
  std::thread peer;
  {
    web::BridgeConnection connection(fds[0], kBridgeFuzzToken, web::BridgeLimits{std::chrono::milliseconds(20), 64});
    connection.onPageReady = [&](std::uint32_t pageId, const std::string&) {
      page = std::make_unique<web::PageScriptContext>(connection, pageId);
      page->setGlobal("Host", ScriptValue::hostObject(host));
    };
    // The page's greeting and announcement, and its answers to the two
    // requests the program makes while setting the root (ids 1 and 2).
    std::string stream =
        BridgeFuzzFrame(frames::Kind::Request, frames::Op::Hello, 1, {frames::Value::string(kBridgeFuzzToken)}) +
        BridgeFuzzFrame(frames::Kind::Request, frames::Op::PageReady, 2,
                        {frames::Value::string("vshell:///Fuzz.html")}) +
        BridgeFuzzFrame(frames::Kind::Reply, frames::Op::InstallClasses, 1, {frames::Value::boolean(true)}) +
        BridgeFuzzFrame(frames::Kind::Reply, frames::Op::SetWindow, 2, {frames::Value()});
    stream.append(reinterpret_cast<const char*>(data), size);
    // The program's answers are read and dropped, so it never blocks.
    peer = std::thread([fd = fds[1], stream] {
      std::size_t done = 0;
      char sink[65536];
      while (done < stream.size()) {
        const ssize_t sent = ::send(fd, stream.data() + done, stream.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0)
          done += static_cast<std::size_t>(sent);
        else if (sent < 0 && errno != EAGAIN && errno != EINTR)
          break;
        while (::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {
        }
      }
      ::shutdown(fd, SHUT_WR);
      while (::recv(fd, sink, sizeof sink, 0) > 0) {
      }
      ::close(fd);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (connection.isOpen() && std::chrono::steady_clock::now() < deadline) {
      connection.serveUntil([] { return false; }, std::chrono::milliseconds(20));
      if (!connection.serveAvailable()) break;
    }
    page.reset();
  }
  peer.join();
  return 0;
}
