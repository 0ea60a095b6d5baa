#include "ChildProcess.h"

#include <cerrno>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvik::test {

ChildReport RunInChild(const std::function<std::string(int &exitCode)> &body)
{
    ChildReport report;
    int fds[2];
    if (::pipe(fds) != 0)
        return report;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return report;
    }
    if (pid == 0) {
        ::close(fds[0]);
        int exitCode = 0;
        const std::string text = body(exitCode);
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = ::write(fds[1], text.data() + written, text.size() - written);
            if (n <= 0)
                break;
            written += std::size_t(n);
        }
        ::_exit(exitCode);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, std::size_t(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    report.exitedNormally = WIFEXITED(status);
    report.exitCode = report.exitedNormally ? WEXITSTATUS(status) : -1;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto space = line.find(' ');
        report.values[line.substr(0, space)] =
            space == std::string::npos ? std::string() : line.substr(space + 1);
    }
    return report;
}

} // namespace tarvik::test
