// A game on a terminal that is not its own.
//
// Started on a terminal that is not its controlling one (su -c, runuser, setsid -w, a test
// harness's or socat's pseudo-terminal, a redirect from another terminal), the game is out of
// reach of that terminal's Ctrl-C and hang-up, which go to the program that started it. So the
// game plays while that program, its parent, lives, and ends as at a hang-up once it has
// ended: else it would go on reading beside the user's shell. A parent that ends hands the game
// to process 1 or to a subreaper, so the parent the game sees is then another: it looks four
// times a second, and on Linux the kernel also tells it at once (a notice that comes on the end
// of the forking thread too, which the look then finds harmless). A parent outside the game's
// PID namespace shows as 0, living or not: there the kernel's notice alone tells.
//
// A parent that ended before the game began cannot be told from the one it was handed to. It
// shows where someone else holds the terminal as theirs, the shell it was typed at, and nothing
// that started the game does (on Linux, from /proc), or where the parent is process 1.

#include "starter_posix.hpp"
#include "texts.hpp"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/time.h>
#include <termios.h>
#include <unistd.h>

#if defined(__linux__)
#include <dirent.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <sstream>
#include <string>
#endif

namespace
{

// Four looks a second, each more than the gap allowed within a key apart: a look restarts the
// pause's read, and with it the read's wait for the rest of a key.
constexpr suseconds_t look_interval_us = 250000;

pid_t starter = 0;

extern "C" void end_if_starter_ended(int, siginfo_t* info, void*)
{
    const int saved_errno = errno;
    const pid_t parent = getppid();
    // The kernel's notice comes as if sent by the parent; the timer's look from the kernel.
    const bool told_of_its_end = info->si_code == SI_USER;
    if (parent == starter && !(starter == 0 && told_of_its_end)) {
        errno = saved_errno;
        return;
    }
    // As at a hang-up.
    put_back_and_die(SIGHUP);
}

bool reads_a_terminal_not_its_own()
{
    // The foreground's process group is told to the terminal's own session alone.
    return isatty(STDIN_FILENO) != 0 && tcgetpgrp(STDIN_FILENO) == -1 && errno == ENOTTY;
}

// A game with a controlling terminal of its own that reads another (guessing_game < /dev/pts/3)
// was started from its own terminal: a shell that holds the other one is no sign that its
// starter has ended.
bool has_a_terminal_of_its_own()
{
    const int own = open("/dev/tty", O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (own < 0)
        return false;
    close(own);
    return true;
}

#if defined(__linux__)
// The parent of a process and its controlling terminal, as /proc/PID/stat gives them: the
// fields after the name in parentheses are the state, the parent, the process group, the
// session and the terminal's number.
bool parent_and_terminal(const std::string& pid, pid_t& parent, unsigned long& terminal)
{
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
        return false;
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    char state = 0;
    pid_t group = 0;
    pid_t session = 0;
    long number = 0;
    if (!(fields >> state >> parent >> group >> session >> number))
        return false;
    terminal = static_cast<unsigned long>(number);
    return true;
}

// A device's number as /proc shows it, the kernel's encoding: the minor's low byte, the major,
// then the rest of the minor.
unsigned long as_proc_shows(dev_t device)
{
    const unsigned long major_number = major(device);
    const unsigned long minor_number = minor(device);
    return (minor_number & 0xffUL) | (major_number << 8) | ((minor_number & ~0xffUL) << 12);
}

enum class holder { above_the_game, elsewhere, none_seen };

// Who holds the terminal as their controlling one: a process above the game, from its parent
// up (su, setsid -w, or the shell behind them); some other process; or none that the game may
// see. A process above it that it may not read (hidepid) may be the holder, but for process 1,
// which holds no terminal outside a container.
holder terminal_holder(unsigned long terminal)
{
    pid_t pid = getppid();
    for (int depth = 0; pid > 0 && depth < 4096; ++depth) {
        pid_t parent = 0;
        unsigned long held = 0;
        if (!parent_and_terminal(std::to_string(pid), parent, held)) {
            if (pid == 1)
                break;
            return holder::none_seen;
        }
        if (held == terminal)
            return holder::above_the_game;
        pid = parent;
    }
    DIR* const processes = opendir("/proc");
    if (!processes)
        return holder::none_seen;
    holder found = holder::none_seen;
    while (const dirent* entry = readdir(processes)) {
        pid_t parent = 0;
        unsigned long held = 0;
        const std::string name = entry->d_name;
        if (name.find_first_not_of("0123456789") == std::string::npos &&
            parent_and_terminal(name, parent, held) && held == terminal) {
            found = holder::elsewhere;
            break;
        }
    }
    closedir(processes);
    return found;
}

std::string_view refusal_at_start()
{
    struct stat terminal = {};
    if (fstat(STDIN_FILENO, &terminal) != 0)
        return {};
    pid_t parent = 0;
    unsigned long held = 0;
    if (parent_and_terminal("self", parent, held))
        return terminal_holder(as_proc_shows(terminal.st_rdev)) == holder::elsewhere
                   ? texts::terminal_held_elsewhere
                   : std::string_view();
    return getppid() == 1 ? texts::parent_is_process_1 : std::string_view();
}
#else
std::string_view refusal_at_start()
{
    return getppid() == 1 ? texts::parent_is_process_1 : std::string_view();
}
#endif

void look_at_starter()
{
    struct sigaction look = {};
    look.sa_sigaction = end_if_starter_ended;
    look.sa_flags = SA_SIGINFO | SA_RESTART;
    // No other handler cuts in once the game is ending.
    sigfillset(&look.sa_mask);
    sigaction(starter_watch_signal, &look, nullptr);
    sigset_t looks;
    sigemptyset(&looks);
    sigaddset(&looks, starter_watch_signal);
    sigprocmask(SIG_UNBLOCK, &looks, nullptr);
#if defined(__linux__)
    prctl(PR_SET_PDEATHSIG, starter_watch_signal);
#endif
    itimerval every_look = {};
    every_look.it_interval.tv_usec = look_interval_us;
    every_look.it_value.tv_usec = look_interval_us;
    setitimer(ITIMER_REAL, &every_look, nullptr);
}

} // namespace

std::string_view watch_starter()
{
    if (!reads_a_terminal_not_its_own())
        return {};
    starter = getppid();
    if (!has_a_terminal_of_its_own())
        if (const std::string_view refusal = refusal_at_start(); !refusal.empty())
            return refusal;
    // A parent that ended while the game looked at the terminal is found by the first look.
    look_at_starter();
    return {};
}
