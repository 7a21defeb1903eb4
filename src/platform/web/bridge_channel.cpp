/*
 * Moves whole frames over one stream socket. On the way in, next() first tries to cut a frame off
 * the front of buffer_; when none is complete it polls the socket, appends what recv() gives and
 * tries again. On the way out, send() encodes the frame before it writes a byte. Either direction
 * can end the channel through close(), after which sends fail while next() still hands out whole
 * frames that were already buffered.
 */
#include "platform/web/bridge_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace web::bridge {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
// An answer usually follows a call within tens of microseconds: looking again
// for that long before sleeping spares the wake-up of an idle core, which
// cost about 100 us a call both ways.
constexpr std::chrono::microseconds kSpinBeforeSleep{60};
constexpr int kSendLimitSeconds = 10;

// Turns a deadline into poll()'s timeout, where -1 waits without limit. Rounding up matters: with
// 0.2 ms left the result is 1, since 0 would end the wait before the deadline.
int millisecondsUntil(std::optional<Channel::Clock::time_point> deadline) {
  if (!deadline) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Channel::Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

}  // namespace

Channel::Channel(int fd) : fd_(fd), open_(fd >= 0) {
  if (fd_ < 0) {
    closeReason_ = "no socket";
    return;
  }
  // A peer that stops reading cannot hold a writer for ever.
  const timeval limit{kSendLimitSeconds, 0};
  ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

Channel::~Channel() {
  if (fd_ >= 0) ::close(fd_);
}

void Channel::close(std::string reason) {
  if (!open_) return;
  ::shutdown(fd_, SHUT_RDWR);
  open_ = false;
  closeReason_ = std::move(reason);
}

bool Channel::send(const Header& header, std::span<const Value> values, std::string* error) {
  if (!open_) {
    if (error) *error = "the bridge is closed";
    return false;
  }
  std::string bytes;
  try {
    // Encoding ends before the first byte goes out, so a refused value leaves the stream at a
    // frame boundary.
    bytes = encodeFrame(header, values);
  } catch (const ProtocolError& refused) {
    if (error) *error = refused.what();
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a vanished peer into an EPIPE result; without it SIGPIPE could end the
    // process.
    const ssize_t written = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd_, POLLOUT, 0};
      if (::poll(&ready, 1, kSendLimitSeconds * 1000) > 0) continue;
      // Part of the frame may be out already, and the peer would take a later frame for the rest
      // of it, so giving up has to close the channel.
      close("the peer stopped reading");
      if (error) *error = closeReason_;
      return false;
    }
    close("the peer left (" + std::string(std::strerror(errno)) + ")");
    if (error) *error = closeReason_;
    return false;
  }
  return true;
}

bool Channel::hasBufferedFrame() const {
  if (buffer_.size() < kHeaderSize) return false;
  try {
    const Header header = decodeHeader(std::span<const std::uint8_t, kHeaderSize>(buffer_.data(), kHeaderSize));
    return buffer_.size() - kHeaderSize >= header.length;
  } catch (const ProtocolError&) {
    return true;  // next() reports it
  }
}

bool Channel::takeBuffered(Received& out) {
  if (buffer_.size() < kHeaderSize) return false;
  Header header;
  try {
    header = decodeHeader(std::span<const std::uint8_t, kHeaderSize>(buffer_.data(), kHeaderSize));
  } catch (const ProtocolError& refused) {
    // Left in place, these bytes would keep hasBufferedFrame() true on a closed channel.
    buffer_.clear();
    close(refused.what());
    return false;
  }
  // A payload of 12 needs 32 bytes in the buffer; until then nothing is removed.
  if (buffer_.size() - kHeaderSize < header.length) return false;
  out = Received{};
  out.frame.header = header;
  try {
    out.frame.values = decodePayload(std::span<const std::uint8_t>(buffer_.data() + kHeaderSize, header.length));
  } catch (const ProtocolError& refused) {
    out.frame.values.clear();
    out.refused = refused.what();
  }
  // A refused payload is removed too: its header still tells where the next frame starts.
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(kHeaderSize + header.length));
  return true;
}

Channel::Wait Channel::next(Received& out, std::optional<Clock::time_point> deadline, int wakeFd) {
  // polled is false on the first pass, which gives the socket one look even when the deadline has
  // already gone by.
  for (bool polled = false;; polled = true) {
    if (takeBuffered(out)) return Wait::Frame;
    if (!open_) return Wait::Closed;
    // A peer that keeps sending part of a frame does not hold the wait open.
    if (polled && deadline && Clock::now() >= *deadline) return Wait::Timeout;
    pollfd ready[2] = {{fd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const nfds_t watched = wakeFd >= 0 ? 2 : 1;
    int count = ::poll(ready, watched, 0);
    // A look that must not wait (its deadline due) never spins.
    const auto spinEnd = Clock::now() + kSpinBeforeSleep;
    if (!deadline || *deadline > spinEnd) {
      while (count == 0 && Clock::now() < spinEnd) count = ::poll(ready, watched, 0);
    }
    if (count == 0) {
      const int wait = millisecondsUntil(deadline);
      if (wait != 0) count = ::poll(ready, watched, wait);
    }
    if (count < 0) {
      if (errno == EINTR) continue;
      close("cannot wait on the bridge (" + std::string(std::strerror(errno)) + ")");
      return Wait::Closed;
    }
    if (count == 0) return Wait::Timeout;
    // The socket goes before wakeFd, which is not drained here and so stays readable for a later
    // poll. Any event, a hang-up included, leads to recv(), which tells data, end and error apart.
    if (ready[0].revents != 0) {
      const std::size_t had = buffer_.size();
      buffer_.resize(had + kReadChunk);
      const ssize_t got = ::recv(fd_, buffer_.data() + had, kReadChunk, MSG_DONTWAIT);
      buffer_.resize(had + static_cast<std::size_t>(got > 0 ? got : 0));
      if (got == 0) {
        close("the peer left");
        return Wait::Closed;
      }
      if (got < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
        close("the peer left (" + std::string(std::strerror(errno)) + ")");
        return Wait::Closed;
      }
      continue;
    }
    if (wakeFd >= 0 && ready[1].revents != 0) return Wait::Wake;
  }
}

}  // namespace web::bridge
