// Arbitrary bytes as a stream of page-bridge frames: first through the
// codec's reader alone, then as what a page sends to the program's end
// (BridgeConnection and PageScriptContext) over a fixture host object. The
// page has greeted and announced itself, and been given the host object as
// "Host" (handle 1, class 1) before the bytes arrive. The bytes go over frame
// by frame, each served before the next: nothing may crash, whatever the
// program sends back must decode, and each request is answered (an error
// reply when refused) unless the program ends the connection over it.
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "entry_points.h"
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

// What the program sends the page, read as it comes.
class ProgramOutput {
 public:
  explicit ProgramOutput(int fd) : fd_(fd) {}

  // The headers of the frames the program has sent since the last call. A
  // frame that does not decode is a fault of the program's.
  std::vector<frames::Header> take() {
    char chunk[65536];
    for (ssize_t got; (got = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT)) > 0;)
      bytes_.append(chunk, static_cast<std::size_t>(got));
    std::vector<frames::Header> headers;
    while (bytes_.size() >= frames::kHeaderSize) {
      const auto* at = reinterpret_cast<const std::uint8_t*>(bytes_.data());
      frames::Header header;
      try {
        header = frames::decodeHeader(std::span<const std::uint8_t, frames::kHeaderSize>(at, frames::kHeaderSize));
        if (bytes_.size() - frames::kHeaderSize < header.length) break;
        frames::decodePayload(std::span<const std::uint8_t>(at + frames::kHeaderSize, header.length));
      } catch (const frames::ProtocolError&) {
        __builtin_trap();
      }
      headers.push_back(header);
      bytes_.erase(0, frames::kHeaderSize + header.length);
    }
    return headers;
  }

 private:
  int fd_;
  std::string bytes_;
};

// Sends all of `bytes`, serving the program while the socket is full.
void SendServing(int fd, std::string_view bytes, web::BridgeConnection& connection, ProgramOutput& output) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t sent = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      done += static_cast<std::size_t>(sent);
    } else if (sent < 0 && errno != EAGAIN && errno != EINTR) {
      return;
    } else {
      if (!connection.serveAvailable()) return;
      output.take();
    }
  }
}

bool AnswersRequest(const std::vector<frames::Header>& sent, std::uint32_t id) {
  for (const frames::Header& header : sent)
    if ((header.kind == frames::Kind::Reply || header.kind == frames::Kind::ErrorReply) && header.id == id) return true;
  return false;
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(page_bridge_frames)(const std::uint8_t* data, std::size_t size) {
  ReadAsBridgeFrames(data, size);

  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) __builtin_trap();
  const int pageEnd = fds[1];
  auto host = std::make_shared<BridgeFuzzHost>();
  std::unique_ptr<web::PageScriptContext> page;
  {
    web::BridgeConnection connection(fds[0], kBridgeFuzzToken, web::BridgeLimits{std::chrono::milliseconds(20), 64});
    connection.onPageReady = [&](std::uint32_t pageId, const std::string&) {
      page = std::make_unique<web::PageScriptContext>(connection, pageId);
      page->setGlobal("Host", ScriptValue::hostObject(host));
    };
    ProgramOutput output(pageEnd);
    // The page's greeting and announcement, and its answers to the two
    // requests the program makes while setting the root (ids 1 and 2).
    const std::string greeting =
        BridgeFuzzFrame(frames::Kind::Request, frames::Op::Hello, 1, {frames::Value::string(kBridgeFuzzToken)}) +
        BridgeFuzzFrame(frames::Kind::Request, frames::Op::PageReady, 2,
                        {frames::Value::string("vshell:///Fuzz.html")}) +
        BridgeFuzzFrame(frames::Kind::Reply, frames::Op::InstallClasses, 1, {frames::Value::boolean(true)}) +
        BridgeFuzzFrame(frames::Kind::Reply, frames::Op::SetWindow, 2, {frames::Value()});
    SendServing(pageEnd, greeting, connection, output);
    connection.serveAvailable();
    if (!connection.isOpen() || page == nullptr || !AnswersRequest(output.take(), 2)) __builtin_trap();

    // Frame by frame, as far as the headers tell; bytes that are no frame
    // go as they are.
    std::size_t at = 0;
    while (at < size && connection.isOpen()) {
      std::size_t end = size;
      std::optional<frames::Header> request;
      if (size - at >= frames::kHeaderSize) {
        try {
          const frames::Header header =
              frames::decodeHeader(std::span<const std::uint8_t, frames::kHeaderSize>(data + at, frames::kHeaderSize));
          if (header.length <= size - at - frames::kHeaderSize) {
            end = at + frames::kHeaderSize + header.length;
            if (header.kind == frames::Kind::Request) request = header;
          }
        } catch (const frames::ProtocolError&) {
        }
      }
      SendServing(pageEnd, std::string_view(reinterpret_cast<const char*>(data + at), end - at), connection, output);
      at = end;
      connection.serveAvailable();
      const std::vector<frames::Header> sent = output.take();
      if (request && connection.isOpen() && !AnswersRequest(sent, request->id)) __builtin_trap();
    }
    ::shutdown(pageEnd, SHUT_WR);
    connection.serveAvailable();
    output.take();
    page.reset();
  }
  ::close(pageEnd);
  return 0;
}
