// Message numbers and parameter packing of the engine's windows.
//
// Both parameters are as wide as a pointer: clicks carry the hit record,
// scroll messages their scroll bar, and a scroll position travels whole above
// the code. Points stay packed as x in the low and y in the high 16 bits.
#pragma once

#include <cstdint>

using WPARAM = std::intptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

inline constexpr std::uint32_t WM_SIZE = 5;
inline constexpr std::uint32_t WM_PAINT = 15;
inline constexpr std::uint32_t WM_KEYDOWN = 256;
inline constexpr std::uint32_t WM_HSCROLL = 276;
inline constexpr std::uint32_t WM_VSCROLL = 277;
inline constexpr std::uint32_t WM_MOUSEMOVE = 512;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 513;
inline constexpr std::uint32_t WM_LBUTTONUP = 514;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 515;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 516;
inline constexpr std::uint32_t WM_RBUTTONUP = 517;
inline constexpr std::uint32_t WM_MOUSEWHEEL = 522;
inline constexpr std::uint32_t WM_MOUSEHOVER = 673;

// Mouse flags of mouse messages.
inline constexpr WPARAM MK_LBUTTON = 1;
inline constexpr WPARAM MK_RBUTTON = 2;
inline constexpr WPARAM MK_SHIFT = 4;
inline constexpr WPARAM MK_CONTROL = 8;
// The Alt key, the desktop's Option: a bit of ours, free among the others.
inline constexpr WPARAM MK_OPTION = 128;

// (high << 16) | low, as a 32-bit value.
inline constexpr std::uint32_t MakeLong(std::uint16_t high, std::uint16_t low) {
  return (static_cast<std::uint32_t>(high) << 16) | low;
}

// True when the direction word of a wheel message (its low 16 bits, signed)
// is 1: a downward turn.
inline constexpr bool IsWheelDown(WPARAM parameter) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(parameter & 0xFFFF)) == 1;
}

// A scroll message's first parameter: the code (0 to 8) in the low 16 bits and
// the whole position above it.
inline constexpr WPARAM MakeScrollParam(unsigned code, std::uint32_t position) {
  return static_cast<WPARAM>((static_cast<std::uint64_t>(position) << 16) | (code & 0xFFFF));
}
inline constexpr unsigned ScrollCodeOf(WPARAM parameter) { return static_cast<unsigned>(parameter & 0xFFFF); }
inline constexpr std::uint32_t ScrollPositionOf(WPARAM parameter) {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(parameter) >> 16);
}
