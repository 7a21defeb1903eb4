/*
 * Forwards window activity to the bridge::Application in the frontend registry. Each call looks
 * the object up again and keeps no pointer, so one that is registered late or goes away needs no
 * handling here.
 */
#include "shell/windows/application_activity.h"

#include "frontend/registry.h"

namespace shell {
namespace {

bridge::Application* registeredApplication() {
  return frontend::isRegistered<bridge::Application>() ? &frontend::implementation<bridge::Application>() : nullptr;
}

}  // namespace

void ApplicationWindowActivity::windowControllerActivated(frontend::WindowController& controller) {
  if (bridge::Application* application = registeredApplication()) application->windowControllerActivated(controller);
}

void ApplicationWindowActivity::windowControllerClosed(frontend::WindowController& controller) {
  if (bridge::Application* application = registeredApplication()) application->windowControllerClosed(controller);
}

std::vector<frontend::WindowController*> ApplicationWindowActivity::recentWindowControllers() {
  // Without an application the answer is an empty list, so callers can loop over it without a
  // check.
  bridge::Application* application = registeredApplication();
  return application != nullptr ? application->recentWindowControllers() : std::vector<frontend::WindowController*>{};
}

}  // namespace shell
