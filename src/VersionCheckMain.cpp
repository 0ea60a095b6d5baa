// tarvik-version-check URL
//
// Asks for the header of the page at URL, as the trainer's start-up check
// does, and writes the status code of the answer on standard output, e.g.
// "404". Exits 0 when an answer came; 1 when none did, within the client's
// time limit (the reason goes to standard error); 2 when called wrongly.
//
// The trainer runs it in a process of its own while it builds its windows,
// so that libcurl and the libraries behind it (TLS, Kerberos, LDAP, ...) are
// loaded here for a few milliseconds instead of staying in the trainer for
// the whole evening.
#include "platform/HttpHeadClient.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2 || argv[1][0] == '\0') {
        std::fputs("usage: tarvik-version-check URL\n", stderr);
        return 2;
    }
    // The client waits for the answer in an event loop.
    QCoreApplication application(argc, argv);
    tarvik::HttpHeadClient http;
    // What the check has always stated: header and body in memory, status reports on.
    http.SetInputFileMode(false);
    http.SetOutputFileMode(false);
    http.SetReportLevel(2);
    try {
        http.Head(QString::fromLocal8Bit(argv[1]));
    } catch (const tarvik::EHttpError &error) {
        std::fprintf(stderr, "tarvik-version-check: %s\n", error.what());
        return 1;
    }
    std::printf("%d\n", http.StatusCode());
    return std::fflush(stdout) == 0 ? 0 : 1;
}
