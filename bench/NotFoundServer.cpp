#include "NotFoundServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace tarvik::bench {

namespace {

constexpr char kAnswer[] = "HTTP/1.0 404 Not Found\r\n"
                           "Content-Type: text/html\r\n"
                           "Content-Length: 0\r\n"
                           "\r\n";

[[noreturn]] void Fail(const char *what)
{
    throw std::runtime_error(std::string("NotFoundServer: ") + what + ": " + std::strerror(errno));
}

} // namespace

NotFoundServer::NotFoundServer()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        Fail("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 16) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(m_listener);
        Fail("cannot listen on 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
    if (::pipe2(m_stopPipe, O_CLOEXEC) != 0) {
        ::close(m_listener);
        Fail("pipe");
    }
    m_thread = std::thread([this] { Serve(); });
}

NotFoundServer::~NotFoundServer()
{
    const char stop = 's';
    [[maybe_unused]] const ssize_t written = ::write(m_stopPipe[1], &stop, 1);
    m_thread.join();
    ::close(m_listener);
    ::close(m_stopPipe[0]);
    ::close(m_stopPipe[1]);
}

QString NotFoundServer::Url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void NotFoundServer::Serve()
{
    for (;;) {
        pollfd watched[] = {{m_listener, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (watched[1].revents != 0)
            return;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
            Answer(client);
            ::close(client);
        }
    }
}

void NotFoundServer::Answer(int client)
{
    // Answer once the request's header is complete; a HEAD has no body. A
    // client that stalls for a second is dropped.
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 64 * 1024) {
        pollfd readable{client, POLLIN, 0};
        if (::poll(&readable, 1, 1000) <= 0)
            return;
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        request.append(buffer, std::size_t(got));
    }
    // Counted before the answer leaves, so that a client that has it never
    // reads a count without it.
    ++m_answered;
    [[maybe_unused]] const ssize_t sent = ::send(client, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
}

} // namespace tarvik::bench
