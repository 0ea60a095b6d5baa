#pragma once

#include <QByteArray>
#include <QString>

namespace tarvik::test {

// A port on 127.0.0.1 that refuses every connection for as long as this
// object lives: a socket of ours holds it, bound and never listening, so
// nobody else can listen there meanwhile.
class RefusingPort {
public:
    // Throws std::runtime_error if no port can be bound.
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort &) = delete;
    RefusingPort &operator=(const RefusingPort &) = delete;

    quint16 Port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by path.
    QString Url(const QByteArray &path = {}) const;

    // One held for the whole run of the test program.
    static const RefusingPort &Shared();

private:
    int m_socket = -1;
    quint16 m_port = 0;
};

} // namespace tarvik::test
