// Sends one HEAD request with HttpHeadClient, at its default time limit, and
// reports on standard output how it went:
//
//   elapsed_ms=<how long Head() took>
//   status=<status code>
//   outcome=ok | error <message>
//
// then keeps dispatching events for LINGER_MS and prints "exiting" as the
// last thing before main returns. The name-resolution tests run it in a
// mount namespace where the name server is theirs.
//
// Usage: tarvik_head_probe URL LINGER_MS

#include "platform/HttpHeadClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <string>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    bool lingerValid = false;
    const int linger = argc == 3 ? QByteArray(argv[2]).toInt(&lingerValid) : 0;
    if (!lingerValid || linger < 0) {
        std::fprintf(stderr, "usage: %s URL LINGER_MS\n", argv[0]);
        return 2;
    }

    tarvik::HttpHeadClient http;
    std::string outcome = "ok";
    QElapsedTimer clock;
    clock.start();
    try {
        http.Head(QString::fromLocal8Bit(argv[1]));
    } catch (const tarvik::EHttpError &error) {
        outcome = std::string("error ") + error.what();
    }
    const qint64 elapsed = clock.elapsed();
    std::printf("elapsed_ms=%lld\nstatus=%d\noutcome=%s\n", static_cast<long long>(elapsed),
                http.StatusCode(), outcome.c_str());
    std::fflush(stdout);

    QTimer::singleShot(linger, &app, &QCoreApplication::quit);
    app.exec();
    std::printf("exiting\n");
    std::fflush(stdout);
    return 0;
}
