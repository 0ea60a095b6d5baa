#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QUdpSocket>

#include <chrono>

namespace tarvik::test {

// A DNS server over UDP on a loopback address, port 53, for tests that point
// the system's resolver at it (a resolv.conf naming Address(), seen by a
// process in a mount namespace of its own). It runs on the test's event loop
// and notes the name of every query it reads.
class LoopbackNameServer : public QObject {
    Q_OBJECT

public:
    enum class Manner {
        // A queries get 127.0.0.1, any other type an empty answer.
        Answer,
        // Reads every query and never replies.
        Silent,
        // Replies with the query's id and question but a broken answer section.
        Garbage,
    };

    // Binds the first free address from 127.0.0.77 on, so that runs sharing
    // the machine do not collide. Replies, if any, go out delay after each
    // query. Port 53 needs root: check IsListening().
    explicit LoopbackNameServer(Manner manner, std::chrono::milliseconds delay = {},
                                QObject *parent = nullptr);

    bool IsListening() const { return m_socket.state() == QAbstractSocket::BoundState; }
    // Why no address could be bound.
    const QString &Error() const { return m_error; }
    QHostAddress Address() const { return m_socket.localAddress(); }

    // Each query's name as asked ("www.example.com"), in order of arrival.
    const QList<QByteArray> &QueriedNames() const { return m_queriedNames; }
    int RepliesSent() const { return m_repliesSent; }

private:
    void Read();
    void Send(const QByteArray &reply, const QHostAddress &peer, quint16 port);

    Manner m_manner;
    std::chrono::milliseconds m_delay;
    QUdpSocket m_socket;
    QString m_error;
    QList<QByteArray> m_queriedNames;
    int m_repliesSent = 0;
};

} // namespace tarvik::test
