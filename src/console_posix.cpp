#include "console.hpp"

#include <cerrno>
#include <csignal>
#include <iostream>

#include <termios.h>
#include <unistd.h>

namespace
{

// The signals that end the program by default while it waits for the key.
constexpr int ending_signals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr int ending_signal_count = sizeof ending_signals / sizeof ending_signals[0];

// What the pause changes, kept for the signal handler to put back.
termios found_settings;
struct sigaction found_actions[ending_signal_count];

extern "C" void put_back_and_die(int signal_number)
{
    tcsetattr(STDIN_FILENO, TCSANOW, &found_settings);
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

void catch_ending_signals()
{
    struct sigaction action = {};
    action.sa_handler = put_back_and_die;
    sigemptyset(&action.sa_mask);
    for (const int signal_number : ending_signals)
        sigaddset(&action.sa_mask, signal_number);
    for (int i = 0; i < ending_signal_count; ++i) {
        sigaction(ending_signals[i], nullptr, &found_actions[i]);
        // A signal the program was started to ignore stays ignored.
        if (found_actions[i].sa_handler != SIG_IGN)
            sigaction(ending_signals[i], &action, nullptr);
    }
}

void release_ending_signals()
{
    for (int i = 0; i < ending_signal_count; ++i)
        sigaction(ending_signals[i], &found_actions[i], nullptr);
}

// Reads what is there, up to a few bytes, and drops it; a signal that is caught and returns
// does not end the read.
ssize_t read_some(int fd)
{
    char bytes[32];
    ssize_t got = 0;
    do
        got = read(fd, bytes, sizeof bytes);
    while (got < 0 && errno == EINTR);
    return got;
}

// A key may send several bytes, such as an arrow key's escape sequence, and over a slow link
// they can arrive apart. Whatever follows within a tenth of a second belongs to the same key
// and is dropped, so that none of it is left for the program that reads the terminal next.
void drop_rest_of_key(termios one_key)
{
    one_key.c_cc[VMIN] = 0;
    one_key.c_cc[VTIME] = 1;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &one_key) != 0)
        return;
    // A key held down repeats for as long as it is held: a few reads take any single key.
    for (int reads = 0; reads < 8 && read_some(STDIN_FILENO) > 0; ++reads) {
    }
}

void wait_on_terminal()
{
    if (tcgetattr(STDIN_FILENO, &found_settings) != 0)
        return;
    termios one_key = found_settings;
    one_key.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    one_key.c_cc[VMIN] = 1;
    one_key.c_cc[VTIME] = 0;
    // Ctrl-Z would stop the program with the terminal still changed: here it is just a key.
    one_key.c_cc[VSUSP] = _POSIX_VDISABLE;

    catch_ending_signals();
    // TCSAFLUSH drops what was typed before the prompt, so an earlier line end ends nothing.
    // A read that returns nothing (the terminal hung up) ends the pause as well.
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &one_key) == 0 && read_some(STDIN_FILENO) > 0)
        drop_rest_of_key(one_key);
    tcsetattr(STDIN_FILENO, TCSANOW, &found_settings);
    release_ending_signals();
}

} // namespace

bool on_windows()
{
    return false;
}

void set_up_console()
{
    // A reader that went away must show as a failed write, not end the game by a signal.
    signal(SIGPIPE, SIG_IGN);
}

void wait_for_key()
{
    std::cout << "Press any key to continue . . ." << std::flush;
    // Nobody can press a key when the input is not a terminal, and a script must never hang.
    if (isatty(STDIN_FILENO) != 0)
        wait_on_terminal();
    std::cout << std::endl;
}

void restore_console() {}
