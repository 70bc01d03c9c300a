#pragma once

#include <iosfwd>
#include <optional>
#include <string_view>
#include <vector>

// The words after the program's name. A kernel may start a program with no words at all,
// not even its name (argc 0, as the BSDs and Linux before 5.18 allow): then there are none.
std::vector<std::string_view> arguments_after_name(int argc, const char* const* argv);

// Answers the program's arguments, the words after its name. With none, the user wants a
// game: nothing is printed and nothing is returned. Otherwise help, the version or a complaint
// is printed and the exit status is returned; no game follows. On Windows /? asks for help
// too, and the help points to how_to_play.txt instead of the manual page.
std::optional<int> answer_arguments(const std::vector<std::string_view>& arguments,
                                    std::ostream& out, std::ostream& err, bool windows);
