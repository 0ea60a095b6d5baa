#pragma once

#include <QObject>
#include <QString>
#include <QTcpServer>

namespace tarvik::bench {

// A server on 127.0.0.1 that answers every request "404 Not Found", the
// answer of a site that has published no newer version. It is served by the
// event loop of its own process.
class NotFoundServer : public QObject {
public:
    // Listens on a free port; throws if it cannot.
    explicit NotFoundServer(QObject *parent = nullptr);

    // "http://127.0.0.1:<port>", without a path.
    QString Url() const;
    int RequestsAnswered() const { return m_answered; }

private:
    void Accept();

    QTcpServer m_server;
    int m_answered = 0;
};

} // namespace tarvik::bench
