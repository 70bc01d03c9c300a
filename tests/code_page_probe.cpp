// Sets known code pages on its console, runs one scripted game as a child on the same
// console, and writes the code pages it finds once the game has ended to a report file.
// usage: code_page_probe REPORT COMMAND [REPLIES [hold]]
// REPORT: the file the findings go to, one line "input N output N status N";
// COMMAND: the game's command line, quoted as Windows wants; REPLIES: its whole input on one
// line, through a pipe. Without REPLIES the game reads the console, where they are typed.
// With hold, the replies are not followed by the end of the input: once the game has taken
// them all, the probe writes "taken" to the report and waits for the game to be ended some
// other way (Ctrl-C).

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

bool write_report(const char* path, const std::string& line)
{
    std::FILE* const report = std::fopen(path, "w");
    if (report == nullptr)
        return false;
    const bool written = std::fputs((line + "\n").c_str(), report) >= 0;
    return std::fclose(report) == 0 && written;
}

int report_on(const PROCESS_INFORMATION& game, const char* path)
{
    WaitForSingleObject(game.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(game.hProcess, &status);
    const std::string found = "input " + std::to_string(GetConsoleCP()) + " output " +
                              std::to_string(GetConsoleOutputCP()) + " status " +
                              std::to_string(status);
    return write_report(path, found) ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    const bool hold = argc == 5 && std::string(argv[4]) == "hold";
    if (argc != 3 && argc != 4 && !hold) {
        std::fprintf(stderr, "usage: code_page_probe REPORT COMMAND [REPLIES [hold]]\n");
        return 2;
    }
    const char* const report = argv[1];
    SetConsoleCtrlHandler(outlive_console_event, TRUE);
    if (!SetConsoleCP(probe_code_page) || !SetConsoleOutputCP(probe_code_page)) {
        std::fprintf(stderr, "code_page_probe: no console to set the code pages of.\n");
        return 2;
    }

    // Without replies, the game inherits the console as its input.
    const bool console_input = argc == 3;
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
    std::string command = argv[2];
    PROCESS_INFORMATION game = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &game)) {
        std::fprintf(stderr, "code_page_probe: cannot start %s.\n", argv[2]);
        return 2;
    }
    if (console_input)
        return report_on(game, report);

    const std::string replies = std::string(argv[3]) + "\n";
    DWORD written = 0;
    WriteFile(replies_write, replies.data(), static_cast<DWORD>(replies.size()), &written, nullptr);
    if (hold) {
        DWORD unread = 1;
        while (PeekNamedPipe(replies_read, nullptr, 0, nullptr, &unread, nullptr) && unread > 0)
            Sleep(10);
        if (!write_report(report, "taken"))
            return 2;
    } else {
        CloseHandle(replies_write);
    }
    CloseHandle(replies_read);
    return report_on(game, report);
}
