// The key codes and the modifier mask that the windows' key handlers take:
// virtual-key codes as the keyboard commands are written against, whatever
// Qt calls the key.
#pragma once

#include <cstdint>

namespace KeyCode {

inline constexpr std::int16_t Enter = 13;
inline constexpr std::int16_t Escape = 27;
inline constexpr std::int16_t Space = 32;
inline constexpr std::int16_t Left = 37;
inline constexpr std::int16_t Up = 38;
inline constexpr std::int16_t Right = 39;
inline constexpr std::int16_t Down = 40;
inline constexpr std::int16_t Delete = 46;

// The digits 0 to 9 of the main keyboard are 48 to 57, the letters A to Z
// are 65 to 90 (their upper-case character codes).
inline constexpr std::int16_t Digit0 = 48;
inline constexpr std::int16_t A = 'A', B = 'B', C = 'C', D = 'D', E = 'E', F = 'F', G = 'G', H = 'H', I = 'I',
                              J = 'J', K = 'K', L = 'L', M = 'M', N = 'N', O = 'O', P = 'P', Q = 'Q', R = 'R',
                              S = 'S', T = 'T', U = 'U', V = 'V', W = 'W', X = 'X', Y = 'Y', Z = 'Z';

// The numeric pad's 0 to 9 are 96 to 105.
inline constexpr std::int16_t Numpad0 = 96;
inline constexpr std::int16_t NumpadPlus = 107;
inline constexpr std::int16_t NumpadMinus = 109;

// F1 to F12 are 112 to 123.
inline constexpr std::int16_t F1 = 112;
inline constexpr std::int16_t F9 = 120;
inline constexpr std::int16_t F12 = 123;

// The main keyboard's + and - keys.
inline constexpr std::int16_t Plus = 187;
inline constexpr std::int16_t Minus = 189;

}  // namespace KeyCode

// The modifier mask beside a key or a mouse button. Handlers compare the
// mask with Ctrl only: Ctrl alone counts as Ctrl, every other combination as
// without it.
namespace ShiftMask {

inline constexpr std::int16_t Shift = 1;
inline constexpr std::int16_t Ctrl = 2;
inline constexpr std::int16_t Alt = 4;

}  // namespace ShiftMask
