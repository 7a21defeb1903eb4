// One end of the page bridge's socket: whole frames out, whole frames in.
// Both ends use it (the web-process extension compiles it in). It owns the
// descriptor. A frame whose header is refused closes the channel (nothing
// after it can be trusted to start a frame); a frame whose header is sound
// but whose payload is refused comes out marked `refused` with the reason,
// so that the reader can answer it with an error reply.
#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/web/bridge_protocol.h"

namespace web::bridge {

struct Received {
  Frame frame;
  // Why the payload was refused; empty when the frame is whole.
  std::string refused;
};

class Channel {
 public:
  using Clock = std::chrono::steady_clock;

  explicit Channel(int fd);
  ~Channel();
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // The descriptor stays valid (shut, not closed) until the channel goes,
  // so a main-loop watch on it never sees its number reused.
  int fd() const { return fd_; }
  bool isOpen() const { return open_; }
  // Why the channel closed: the peer left, or what it sent was refused.
  const std::string& closeReason() const { return closeReason_; }

  // Writes a whole frame, waiting while the socket is full. False when the
  // channel is or becomes closed, or the frame cannot be encoded (then the
  // channel stays open and `error` says why).
  bool send(const Header& header, std::span<const Value> values, std::string* error = nullptr);

  enum class Wait { Frame, Timeout, Wake, Closed };
  // The next frame: one already buffered, else what arrives before
  // `deadline` (none: wait as long as it takes; now: do not wait). Returns
  // Wake, reading nothing, when `wakeFd` (>= 0) becomes readable first.
  Wait next(Received& out, std::optional<Clock::time_point> deadline, int wakeFd = -1);
  // True when a whole frame is already buffered.
  bool hasBufferedFrame() const;

  void close(std::string reason);

 private:
  // Takes one frame from the buffer when a whole one is there.
  bool takeBuffered(Received& out);

  int fd_;
  bool open_;
  std::vector<std::uint8_t> buffer_;
  std::string closeReason_;
};

}  // namespace web::bridge
