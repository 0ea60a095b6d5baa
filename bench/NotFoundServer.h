#pragma once

#include <QString>

#include <atomic>
#include <thread>

namespace tarvik::bench {

// A server on 127.0.0.1 that answers every request "404 Not Found", the
// answer of a site that has published no newer version. It runs on a thread
// of its own with plain sockets, so that a probe links nothing the program
// does not (no Qt Network) and the answer never waits for the probe's event
// loop, as a real site's would not.
class NotFoundServer {
public:
    // Listens on a free port; throws if it cannot.
    NotFoundServer();
    ~NotFoundServer();

    NotFoundServer(const NotFoundServer &) = delete;
    NotFoundServer &operator=(const NotFoundServer &) = delete;

    // "http://127.0.0.1:<port>", without a path.
    QString Url() const;
    int RequestsAnswered() const { return m_answered.load(); }

private:
    void Serve();
    void Answer(int client);

    int m_listener = -1;
    int m_stopPipe[2] = {-1, -1};
    int m_port = 0;
    std::atomic<int> m_answered{0};
    std::thread m_thread;
};

} // namespace tarvik::bench
