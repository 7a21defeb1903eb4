#include "platform/media_monitor.h"

#include <gio/gunixmounts.h>

#include <algorithm>
#include <memory>

#include "platform/main_thread.h"

namespace platform {

namespace {

bool isUnder(const std::string& path, std::string_view folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

}  // namespace

MediaMonitor::MediaMonitor(std::filesystem::path systemRoot) : facts_(std::move(systemRoot)) {
  for (const MountEntry& mount : facts_.Mounts()) known_.push_back(mount.mountPoint);
}

std::vector<std::string> MediaMonitor::removableMediaPaths() const {
  std::vector<std::string> paths;
  for (const MountEntry& mount : facts_.Mounts()) {
    const auto device = facts_.DeviceOf(mount);
    const bool removable = (device && (device->removable || device->optical)) ||
                           isUnder(mount.mountPoint, "/media") || isUnder(mount.mountPoint, "/run/media");
    if (removable && std::find(paths.begin(), paths.end(), mount.mountPoint) == paths.end())
      paths.push_back(mount.mountPoint);
  }
  return paths;
}

void MediaMonitor::checkMounts() {
  std::vector<std::string> now;
  for (const MountEntry& mount : facts_.Mounts()) now.push_back(mount.mountPoint);
  const auto absent = [](const std::vector<std::string>& list, const std::string& point) {
    return std::find(list.begin(), list.end(), point) == list.end();
  };
  std::vector<std::string> gone, added;
  for (const std::string& point : known_)
    if (absent(now, point) && absent(gone, point)) gone.push_back(point);
  for (const std::string& point : now)
    if (absent(known_, point) && absent(added, point)) added.push_back(point);
  known_ = std::move(now);
  // The handlers may run a while (a scan's sheet): copies, so a handler that
  // replaces them does not pull the function from under itself.
  if (auto unmounted = onUnmounted)
    for (const std::string& point : gone) unmounted(point);
  if (auto mounted = onMounted)
    for (const std::string& point : added) mounted(point);
}

struct GioMountWatch::State {
  MediaMonitor& monitor;
  GUnixMountMonitor* gio = nullptr;
  gulong handler = 0;
  // Posted checks that outlive the watch find it gone.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

namespace {

void mountsChanged(GUnixMountMonitor*, gpointer data) {
  auto* state = static_cast<GioMountWatch::State*>(data);
  std::weak_ptr<bool> alive = state->alive;
  MediaMonitor* monitor = &state->monitor;
  const auto check = [alive, monitor] {
    if (!alive.expired()) monitor->checkMounts();
  };
  if (MainThread::isSetUp()) MainThread::post(check);
  else check();
}

}  // namespace

GioMountWatch::GioMountWatch(MediaMonitor& monitor) : state_(std::make_unique<State>(State{monitor})) {
  state_->gio = g_unix_mount_monitor_get();
  state_->handler = g_signal_connect(state_->gio, "mounts-changed", G_CALLBACK(&mountsChanged), state_.get());
}

GioMountWatch::~GioMountWatch() {
  state_->alive.reset();
  if (state_->gio != nullptr) {
    g_signal_handler_disconnect(state_->gio, state_->handler);
    g_object_unref(state_->gio);
  }
}

}  // namespace platform
