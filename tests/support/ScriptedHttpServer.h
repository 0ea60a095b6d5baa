#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <chrono>

class QTcpSocket;

namespace tarvik::test {

// An HTTP server on 127.0.0.1 that answers each request path as the test
// scripts it and keeps the raw bytes of every request. It runs on the test's
// own event loop, so it is served while the client under test keeps
// dispatching events.
class ScriptedHttpServer : public QObject {
    Q_OBJECT

public:
    struct Reply {
        enum class Style { SendAndClose, Trickle, Silent };
        Style style = Style::SendAndClose;
        QByteArray bytes;
        std::chrono::milliseconds interval{0};

        // Sends bytes, then closes the connection.
        static Reply Send(QByteArray bytes);
        // Sends bytes one at a time, one every interval, then closes.
        static Reply Trickle(QByteArray bytes, std::chrono::milliseconds interval);
        // Reads the request and never answers.
        static Reply Silent();
    };

    // Starts listening on an ephemeral port; throws if it cannot.
    explicit ScriptedHttpServer(QObject *parent = nullptr);

    // How requests for path are answered; paths without a script get a 404.
    void Answer(const QByteArray &path, Reply reply);

    quint16 Port() const;
    // "http://127.0.0.1:<port>" followed by path.
    QString Url(const QByteArray &path = {}) const;
    // The raw bytes of every complete request, in order of arrival.
    const QList<QByteArray> &Requests() const { return m_requests; }

    // A response header: status line, the given lines, empty line.
    static QByteArray Response(int status, const QByteArray &reason,
                               const QList<QByteArray> &lines = {});
    // A redirection of the given status to location.
    static QByteArray Redirect(int status, const QByteArray &location,
                               const QByteArray &headerName = "Location");

private:
    void Accept();
    void Read(QTcpSocket *socket);
    void Play(QTcpSocket *socket, const Reply &reply);

    QTcpServer m_server;
    QMap<QByteArray, Reply> m_script;
    QList<QByteArray> m_requests;
};

} // namespace tarvik::test
