// The in-process notification centre: named notifications that a poster sends
// without knowing who listens (a search telling the front end how far it has
// come, a window telling the others that its reference changed).
//
// A notification carries a name, an object text (the poster's name for the
// sender; empty when none) and user information: text keys to 32-bit numbers
// or texts. An observer names the notification it wants and, optionally, the
// object text it must carry, and says where it is called:
// - PostingThread: inside post(), on the poster's thread;
// - MainThread: on the main thread (main_thread.h). A post made there calls
//   it inside post(); a post from another thread queues the delivery to the
//   main thread without waiting, so such notifications arrive in the order
//   they were queued whenever the main thread drains its queue. Without a
//   dispatcher there is no main thread, and these observers receive nothing.
// A post calls the observers it reaches in the order they were added. Adding
// and removing observers and posting are safe from any thread.
//
// Observing lasts as long as its NotificationToken. After remove() (or the
// token's end) returns, the observer is never called again and no call of it
// is still running on another thread, so what its handler refers to may go
// away; an observer may remove itself while it is being called. A handler's
// exception is logged and the other observers are still called: a poster
// never fails because of a receiver.
//
// The deliver-immediately switch of a post travels with the notification. It
// asks that receivers that are suspended get the notification all the same;
// in one process nobody is suspended, so delivery is the same either way.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace platform {

using NotificationValue = std::variant<std::int32_t, std::string>;
using NotificationUserInfo = std::map<std::string, NotificationValue, std::less<>>;

// Built with designated initializers; the fields left out stay empty:
//   center.post({.name = "SearchResultProgress", .object = searchName, .deliverImmediately = true});
struct Notification {
  std::string name{};
  std::string object{};
  NotificationUserInfo userInfo{};
  bool deliverImmediately = false;
};

enum class NotificationDelivery { PostingThread, MainThread };

namespace detail {
struct NotificationCenterState;
struct NotificationObserver;
}  // namespace detail

// The observing of one observer; moving it moves the observing.
class NotificationToken {
 public:
  NotificationToken() = default;
  NotificationToken(NotificationToken&& other) noexcept = default;
  NotificationToken& operator=(NotificationToken&& other) noexcept;
  NotificationToken(const NotificationToken&) = delete;
  NotificationToken& operator=(const NotificationToken&) = delete;
  ~NotificationToken();

  // Stops the deliveries. Waits for calls of the observer running on other
  // threads to end (on the main thread, serving queued calls meanwhile).
  void remove();
  bool observing() const;

 private:
  friend class NotificationCenter;
  NotificationToken(std::weak_ptr<detail::NotificationCenterState> center,
                    std::shared_ptr<detail::NotificationObserver> observer);

  std::weak_ptr<detail::NotificationCenterState> center_;
  std::shared_ptr<detail::NotificationObserver> observer_;
};

class NotificationCenter {
 public:
  using Handler = std::function<void(const Notification&)>;

  NotificationCenter();
  // Ends every observing; tokens left over become empty.
  ~NotificationCenter();
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  // The process's centre, which the engine posts on and the front end observes.
  static NotificationCenter& defaultCenter();

  // Calls `handler` for each notification named `name` (and, when `object` is
  // given, carrying that object text) until the token is removed.
  [[nodiscard]] NotificationToken addObserver(std::string name, std::optional<std::string> object,
                                              NotificationDelivery delivery, Handler handler);

  void post(Notification notification);

 private:
  std::shared_ptr<detail::NotificationCenterState> state_;
};

}  // namespace platform
