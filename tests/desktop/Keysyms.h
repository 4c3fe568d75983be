// The keys and mouse buttons that the desktop tests press, as X names them.
#pragma once

#include <cstdint>

namespace desktop::keys {

// Keysyms, not keycodes: XDesktop::Keycode finds each one in the server's keyboard mapping, and
// gives 0 for a keysym that is on no key.
inline constexpr std::uint32_t KeyTab = 0xff09;
inline constexpr std::uint32_t KeyReturn = 0xff0d;
inline constexpr std::uint32_t KeyEscape = 0xff1b;
inline constexpr std::uint32_t KeyHome = 0xff50;
inline constexpr std::uint32_t KeyRight = 0xff53;
inline constexpr std::uint32_t KeyDown = 0xff54;
inline constexpr std::uint32_t KeyInsert = 0xff63;
inline constexpr std::uint32_t KeyMenu = 0xff67;
inline constexpr std::uint32_t KeyF4 = 0xffc1;
inline constexpr std::uint32_t KeyShift = 0xffe1;
inline constexpr std::uint32_t KeyControl = 0xffe3;
// Letters are their small letters' Latin-1 codes, as KeysymOf gives them; a capital is one of
// these typed with KeyShift held.
inline constexpr std::uint32_t KeyA = 0x0061;
inline constexpr std::uint32_t KeyM = 0x006d;
inline constexpr std::uint32_t KeyV = 0x0076;
inline constexpr std::uint32_t KeyX = 0x0078;

// X pointer button numbers, as Click and ButtonDown pass them to XTEST, not keysyms.
inline constexpr std::uint8_t LeftButton = 1;
inline constexpr std::uint8_t MiddleButton = 2;
inline constexpr std::uint8_t RightButton = 3;

}  // namespace desktop::keys
