#pragma once

#include <cstddef>
#include <string_view>

// The most bytes the closing pause takes for one key. The longest keys a terminal sends are
// escape sequences such as Ctrl-Shift-F12, ESC [ 2 4 ; 6 ~, eight bytes; anything longer is
// not one key, and its rest is left for the program that reads the terminal next.
inline constexpr std::size_t longest_key = 16;

// True when bytes, read one at a time from a terminal, make up a whole key: one character,
// one UTF-8 letter, or one escape sequence (ESC [ ... final byte, ESC O x, or ESC and the
// key that Alt was held with). False when more bytes of the same key may follow.
bool is_whole_key(std::string_view bytes);
