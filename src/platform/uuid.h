// Unique identifiers for things the program makes (new annotations, ...):
// random (version 4) UUIDs from the kernel's random source.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {

// A new random UUID in its text form: 36 characters, upper-case hexadecimal
// digits in groups of 8-4-4-4-12 joined by hyphens, such as
// "2F1C6A0E-9B3D-4E57-A8C1-0D5F7E3B9A24". Throws platform::Error when the
// kernel gives no random bytes.
std::string newUuidText();

// The text form of 16 bytes made a version 4, variant 1 UUID (the version
// and variant bits are set over the bytes given).
std::string uuidTextFromBytes(std::array<std::uint8_t, 16> bytes);

}  // namespace platform
