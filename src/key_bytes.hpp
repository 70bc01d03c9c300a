#pragma once

#include <cstddef>
#include <string_view>

// The most bytes the closing pause takes for one key. The longest keys a terminal sends are
// escape sequences such as Ctrl-Shift-F12, ESC [ 2 4 ; 6 ~, eight bytes; anything longer is
// not one key, and its rest is left for the program that reads the terminal next.
inline constexpr std::size_t longest_key = 16;

// How the terminal writes a letter beyond ASCII: in UTF-8, in one to four bytes, or in a code
// set of one byte a letter, such as CP1251 or KOI8-R.
enum class letter_bytes { utf8, single_byte };

// True when bytes, read one at a time from a terminal, make up a whole key: one character,
// one letter, or one escape sequence (ESC [ ... final byte, ESC O ... final byte, or ESC and
// the whole key that Alt was held with). False when more bytes of the same key may follow.
bool is_whole_key(std::string_view bytes, letter_bytes letters);
