/*
 * Checks the slots that hold one implementation per interface. A Registration fills its slot for
 * as long as it lives, and implementation() and isRegistered() read the slot through the interface
 * type alone. The typed tests run once for each interface in the list. Slots outlive a single
 * test, so each test relies on earlier registrations having ended with their scope.
 */
#include "frontend/registry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using frontend::AlreadyRegistered;
using frontend::NotRegistered;
using frontend::Registration;

// Adds nothing to the interface, so it compiles only while the interface has no pure virtual
// functions. The tests compare its address and call nothing on it.
template <class Interface>
struct Fake : Interface {};

// Each slot with the name its errors must give.
template <class Interface>
struct Case {
  using Type = Interface;
  // Has no general definition, so an interface added to Slots also needs its own specialization
  // below or the tests will not link.
  static std::string expectedName();
};
template <>
std::string Case<shell::Shell>::expectedName() {
  return "shell::Shell";
}
template <>
std::string Case<reswindow::ResourceWindows>::expectedName() {
  return "reswindow::ResourceWindows";
}
template <>
std::string Case<bridge::Bridge>::expectedName() {
  return "bridge::Bridge";
}
template <>
std::string Case<reports::Reports>::expectedName() {
  return "reports::Reports";
}
template <>
std::string Case<searchui::SearchWindows>::expectedName() {
  return "searchui::SearchWindows";
}

template <class C>
class RegistryTest : public ::testing::Test {};
using Slots = ::testing::Types<Case<shell::Shell>, Case<reswindow::ResourceWindows>, Case<bridge::Bridge>,
                               Case<reports::Reports>, Case<searchui::SearchWindows>>;
TYPED_TEST_SUITE(RegistryTest, Slots);

TYPED_TEST(RegistryTest, AnEmptySlotThrowsAnErrorNamingTheInterface) {
  using Interface = typename TypeParam::Type;
  EXPECT_FALSE(frontend::isRegistered<Interface>());
  try {
    frontend::implementation<Interface>();
    ADD_FAILURE() << "an empty slot handed something out";
  } catch (const NotRegistered& error) {
    EXPECT_EQ(std::string(error.what()), "no implementation of " + TypeParam::expectedName() + " is registered");
  }
}

TYPED_TEST(RegistryTest, AFilledSlotHandsOutItsImplementationUntilTheRegistrationGoes) {
  using Interface = typename TypeParam::Type;
  Fake<Interface> fake;
  {
    // The inner scope ends this registration while the fake is still alive, so the checks after it
    // see the effect of the destructor alone.
    Registration<Interface> registered(fake);
    EXPECT_TRUE(frontend::isRegistered<Interface>());
    EXPECT_EQ(&frontend::implementation<Interface>(), static_cast<Interface*>(&fake));
  }
  EXPECT_FALSE(frontend::isRegistered<Interface>());
  EXPECT_THROW(frontend::implementation<Interface>(), NotRegistered);
  // The emptied slot takes the next implementation.
  Fake<Interface> next;
  Registration<Interface> registered(next);
  EXPECT_EQ(&frontend::implementation<Interface>(), static_cast<Interface*>(&next));
}

TYPED_TEST(RegistryTest, FillingAFullSlotIsAnErrorAndKeepsTheFirst) {
  using Interface = typename TypeParam::Type;
  Fake<Interface> first;
  Fake<Interface> second;
  Registration<Interface> registered(first);
  try {
    // The constructor throws, so this object never comes to exist and its destructor does not run.
    // Otherwise that destructor could empty the slot that the first registration still holds.
    Registration<Interface> again(second);
    ADD_FAILURE() << "a full slot took a second implementation";
  } catch (const AlreadyRegistered& error) {
    EXPECT_EQ(std::string(error.what()),
              "an implementation of " + TypeParam::expectedName() + " is already registered");
  }
  // The refused registration left the first in place, even after it unwound.
  EXPECT_EQ(&frontend::implementation<Interface>(), static_cast<Interface*>(&first));
}

// Slots are independent: filling one leaves the others empty.
TEST(RegistrySlots, FillingOneSlotLeavesTheOthersEmpty) {
  Fake<reswindow::ResourceWindows> windows;
  Registration<reswindow::ResourceWindows> registered(windows);
  EXPECT_FALSE(frontend::isRegistered<shell::Shell>());
  EXPECT_FALSE(frontend::isRegistered<bridge::Bridge>());
  EXPECT_FALSE(frontend::isRegistered<reports::Reports>());
  EXPECT_FALSE(frontend::isRegistered<searchui::SearchWindows>());
}

}  // namespace
