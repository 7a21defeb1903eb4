/*
 * Turns hints that the mount table may have changed into handler calls for single mount points. A
 * GLib signal reaches mountsChanged, which passes a check to the main thread; checkMounts then
 * compares a fresh reading of the table with known_, so a hint without a real difference calls no
 * handler. The monitor must outlive its watch, whose State refers to it.
 */
#include "platform/media_monitor.h"

#include <gio/gunixmounts.h>

#include <algorithm>
#include <memory>

#include "platform/environment.h"
#include "platform/main_thread.h"

namespace platform {

namespace {

// The slash after the folder is required: "/media/usb" is under "/media", while "/media" itself
// and "/media2/usb" are not.
bool isUnder(const std::string& path, std::string_view folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

}  // namespace

MediaMonitor::MediaMonitor(std::filesystem::path systemRoot) : root_(std::move(systemRoot)), facts_(root_) {
  // What is mounted at construction counts as known, so the first checkMounts() tells only of
  // later changes.
  for (const MountEntry& mount : facts_.Mounts()) known_.push_back(mount.mountPoint);
}

std::filesystem::path MediaMonitor::programSystemRoot() {
  if (auto root = environmentValue("VESTAMAR_SYSTEM_ROOT")) return *root;
  return "/";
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
  // Mounts stacked on one point list it more than once; the second test tells of it once. While
  // one of them remains, the point is not gone.
  for (const std::string& point : known_)
    if (absent(now, point) && absent(gone, point)) gone.push_back(point);
  for (const std::string& point : now)
    if (absent(known_, point) && absent(added, point)) added.push_back(point);
  // Stored before any handler runs, so a handler that calls checkMounts() itself does not get the
  // same news again.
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
  GFileMonitor* file = nullptr;  // a fake tree's mount table
  gulong fileHandler = 0;
  // Posted checks that outlive the watch find it gone.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

namespace {

void mountsChanged(gpointer data) {
  auto* state = static_cast<GioMountWatch::State*>(data);
  std::weak_ptr<bool> alive = state->alive;
  MediaMonitor* monitor = &state->monitor;
  // Captures the monitor and a weak token but not `state`, which may be freed before a posted
  // check runs.
  const auto check = [alive, monitor] {
    if (!alive.expired()) monitor->checkMounts();
  };
  if (MainThread::isSetUp()) MainThread::post(check);
  else check();
}

void gioMountsChanged(GUnixMountMonitor*, gpointer data) { mountsChanged(data); }

void mountFileChanged(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent event, gpointer data) {
  if (event == G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT || event == G_FILE_MONITOR_EVENT_CREATED ||
      event == G_FILE_MONITOR_EVENT_DELETED)
    mountsChanged(data);
}

}  // namespace

GioMountWatch::GioMountWatch(MediaMonitor& monitor) : state_(std::make_unique<State>(State{monitor})) {
  std::error_code error;
  // On an error equivalent() gives false, and the mount table file is watched instead.
  if (std::filesystem::equivalent(monitor.systemRoot(), "/", error)) {
    state_->gio = g_unix_mount_monitor_get();
    state_->handler = g_signal_connect(state_->gio, "mounts-changed", G_CALLBACK(&gioMountsChanged), state_.get());
    return;
  }
  GFile* table = g_file_new_for_path((monitor.systemRoot() / "proc/self/mountinfo").c_str());
  state_->file = g_file_monitor_file(table, G_FILE_MONITOR_NONE, nullptr, nullptr);
  g_object_unref(table);
  if (state_->file != nullptr)
    state_->fileHandler = g_signal_connect(state_->file, "changed", G_CALLBACK(&mountFileChanged), state_.get());
}

GioMountWatch::~GioMountWatch() {
  // Drops the only lasting reference to the token, so checks still queued find it expired.
  state_->alive.reset();
  if (state_->gio != nullptr) {
    // GIO shares its mount monitor, so it may live on after the unref; a handler left connected
    // would be called with a freed State.
    g_signal_handler_disconnect(state_->gio, state_->handler);
    g_object_unref(state_->gio);
  }
  if (state_->file != nullptr) {
    g_signal_handler_disconnect(state_->file, state_->fileHandler);
    g_file_monitor_cancel(state_->file);
    g_object_unref(state_->file);
  }
}

}  // namespace platform
