// Sets known code pages on its console, runs one scripted game as a child on the same
// console, and prints the code pages it finds once the game has ended.
// usage: code_page_probe COMMAND [REPLIES [hold]]
// COMMAND: the game's command line, quoted as Windows wants; REPLIES: its whole input on one
// line, through a pipe. Without REPLIES the game reads the console, where they are typed.
// With hold, the replies are not followed by the end of the input: once the game has taken
// them all, the probe says so and waits for the game to be ended some other way (Ctrl-C).

#include <cstdio>
#include <string>

#include <windows.h>

namespace
{

constexpr UINT probe_code_page = 866;

// The probe outlives a Ctrl-C meant for the game on its console.
BOOL WINAPI outlive_console_event(DWORD)
{
    return TRUE;
}

int report_on(const PROCESS_INFORMATION& game)
{
    WaitForSingleObject(game.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(game.hProcess, &status);
    std::printf("\ncode pages after the game: input %u, output %u; game status %lu\n",
                GetConsoleCP(), GetConsoleOutputCP(), status);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool hold = argc == 4 && std::string(argv[3]) == "hold";
    if (argc != 2 && argc != 3 && !hold) {
        std::fprintf(stderr, "usage: code_page_probe COMMAND [REPLIES [hold]]\n");
        return 2;
    }
    SetConsoleCtrlHandler(outlive_console_event, TRUE);
    if (!SetConsoleCP(probe_code_page) || !SetConsoleOutputCP(probe_code_page)) {
        std::fprintf(stderr, "code_page_probe: no console to set the code pages of.\n");
        return 2;
    }

    // Without replies, the game inherits the console as its input.
    const bool console_input = argc == 2;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    HANDLE replies_read = nullptr;
    HANDLE replies_write = nullptr;
    if (!console_input) {
        SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
        if (!CreatePipe(&replies_read, &replies_write, &inherited, 0) ||
            !SetHandleInformation(replies_write, HANDLE_FLAG_INHERIT, 0)) {
            std::fprintf(stderr, "code_page_probe: no pipe for the replies.\n");
            return 2;
        }
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = replies_read;
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    std::string command = argv[1];
    PROCESS_INFORMATION game = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &game)) {
        std::fprintf(stderr, "code_page_probe: cannot start %s.\n", argv[1]);
        return 2;
    }
    if (console_input)
        return report_on(game);

    const std::string replies = std::string(argv[2]) + "\n";
    DWORD written = 0;
    WriteFile(replies_write, replies.data(), static_cast<DWORD>(replies.size()), &written, nullptr);
    if (hold) {
        DWORD unread = 1;
        while (PeekNamedPipe(replies_read, nullptr, 0, nullptr, &unread, nullptr) && unread > 0)
            Sleep(10);
        std::printf("\nthe game has taken the replies\n");
        std::fflush(stdout);
    } else {
        CloseHandle(replies_write);
    }
    CloseHandle(replies_read);
    return report_on(game);
}
