#include "NotFoundServer.h"

#include <QTcpSocket>

#include <stdexcept>

namespace tarvik::bench {

NotFoundServer::NotFoundServer(QObject *parent)
    : QObject(parent)
{
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("NotFoundServer: cannot listen on 127.0.0.1: " +
                                 m_server.errorString().toStdString());
    connect(&m_server, &QTcpServer::newConnection, this, &NotFoundServer::Accept);
}

QString NotFoundServer::Url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void NotFoundServer::Accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // Answer once the request's header is complete; a HEAD has no body.
            if (!socket->peek(64 * 1024).contains("\r\n\r\n"))
                return;
            socket->readAll();
            socket->write("HTTP/1.0 404 Not Found\r\n"
                          "Content-Type: text/html\r\n"
                          "Content-Length: 0\r\n"
                          "\r\n");
            socket->disconnectFromHost();
            ++m_answered;
        });
    }
}

} // namespace tarvik::bench
