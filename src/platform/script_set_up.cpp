/*
 * Keeps one replaceable piece of work in a slot and takes it out to run it.
 */
#include "platform/script_set_up.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "platform/main_thread.h"
#include "platform/system_log.h"

namespace platform {
namespace {

constexpr std::string_view kScriptSetUpLogFacility = "com.vestamar.Scripts";

// Touched on the main thread only.
std::function<void()>& pendingWork() {
  static std::function<void()> work;
  return work;
}

}  // namespace

void SetBeforeFirstScript(std::function<void()> work) { pendingWork() = std::move(work); }

void RunBeforeFirstScript() {
  // The thread test comes first, so a call from another thread never reads the slot.
  if (!MainThread::isMainThread() || !pendingWork()) return;
  // The slot is emptied before the work runs, so neither a nested call nor one after a failure
  // repeats it.
  const std::function<void()> work = std::exchange(pendingWork(), nullptr);
  try {
    work();
  } catch (const std::exception& error) {
    SystemLog::write(3, kScriptSetUpLogFacility, std::string("set-up before the first script failed: ") + error.what());
  }
}

}  // namespace platform
