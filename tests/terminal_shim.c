/* Preloaded into the game by the terminal tests (LD_PRELOAD), to hold open the instants that a
 * signal from outside could only hit by chance, and to show what the game did to the terminal.
 *
 * SHIM_LOG names a file: each tcsetattr appends its flags to it, "set IFLAG OFLAG CFLAG LFLAG"
 * in hex, and the exit appends how the signals that the pause catches are then handled,
 * "exit TSTP CONT INT QUIT TERM HUP", each "default", "ignored" or "caught".
 * SHIM_SIGNAL_ON_PUT_BACK names a signal by its number: each tcsetattr that turns canonical
 * mode back on sends it to the game, once the settings are made.
 * SHIM_CONTINUE_ON_CATCH, when set, sends SIGCONT to the game each time it installs a handler
 * for SIGCONT, once the handler is in place.
 * SHIM_STOP_ON_SECOND_STOP_CATCH, when set, sends SIGTSTP to the game as it installs a handler
 * for SIGTSTP the second time, before the handler is in place: the first is the pause's, the
 * second the stop handler's own, putting itself back after the stop.
 *
 * Everything here may run inside the game's signal handlers, so it writes with write(2). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

static void append_to_log(const char* text)
{
    const char* path = getenv("SHIM_LOG");
    if (!path)
        return;
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return;
    if (write(fd, text, strlen(text)) < 0) {
        /* The test finds the line missing. */
    }
    close(fd);
}

int tcsetattr(int fd, int when, const struct termios* settings)
{
    static int (*real_tcsetattr)(int, int, const struct termios*);
    if (!real_tcsetattr)
        real_tcsetattr = (int (*)(int, int, const struct termios*))dlsym(RTLD_NEXT, "tcsetattr");
    char line[96];
    snprintf(line, sizeof line, "set %lx %lx %lx %lx\n", (unsigned long)settings->c_iflag,
             (unsigned long)settings->c_oflag, (unsigned long)settings->c_cflag,
             (unsigned long)settings->c_lflag);
    append_to_log(line);
    const int result = real_tcsetattr(fd, when, settings);
    const char* put_back_signal = getenv("SHIM_SIGNAL_ON_PUT_BACK");
    if (put_back_signal && (settings->c_lflag & ICANON))
        kill(getpid(), atoi(put_back_signal));
    return result;
}

int sigaction(int signal_number, const struct sigaction* action, struct sigaction* found)
{
    static int (*real_sigaction)(int, const struct sigaction*, struct sigaction*);
    if (!real_sigaction)
        real_sigaction =
            (int (*)(int, const struct sigaction*, struct sigaction*))dlsym(RTLD_NEXT, "sigaction");
    const int catches = action && action->sa_handler != SIG_DFL && action->sa_handler != SIG_IGN;
    static int stop_catches;
    if (signal_number == SIGTSTP && catches && ++stop_catches == 2 &&
        getenv("SHIM_STOP_ON_SECOND_STOP_CATCH"))
        kill(getpid(), SIGTSTP);
    const int result = real_sigaction(signal_number, action, found);
    if (signal_number == SIGCONT && catches && getenv("SHIM_CONTINUE_ON_CATCH"))
        kill(getpid(), SIGCONT);
    return result;
}

static const char* disposition(int signal_number)
{
    struct sigaction action;
    if (sigaction(signal_number, NULL, &action) != 0)
        return "unknown";
    if (action.sa_handler == SIG_DFL)
        return "default";
    return action.sa_handler == SIG_IGN ? "ignored" : "caught";
}

__attribute__((destructor)) static void log_dispositions_at_exit(void)
{
    char line[96];
    snprintf(line, sizeof line, "exit %s %s %s %s %s %s\n", disposition(SIGTSTP),
             disposition(SIGCONT), disposition(SIGINT), disposition(SIGQUIT), disposition(SIGTERM),
             disposition(SIGHUP));
    append_to_log(line);
}
