/*
 * Builds the messages for the registry's two exceptions, and resolves the shared application
 * through its slot, so asking for it before registration throws NotRegistered.
 */
#include "frontend/registry.h"

#include <string>

namespace frontend::detail {

void throwNotRegistered(std::string_view interfaceName) {
  throw NotRegistered("no implementation of " + std::string(interfaceName) + " is registered");
}

void throwAlreadyRegistered(std::string_view interfaceName) {
  throw AlreadyRegistered("an implementation of " + std::string(interfaceName) + " is already registered");
}

}  // namespace frontend::detail

namespace bridge {

Application& Application::sharedInstance() { return frontend::implementation<Application>(); }

}  // namespace bridge
