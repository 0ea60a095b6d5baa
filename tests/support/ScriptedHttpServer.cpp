#include "support/ScriptedHttpServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <stdexcept>
#include <string>

namespace tarvik::test {

namespace {
constexpr char RequestEnd[] = "\r\n\r\n";
constexpr qsizetype MaxRequestSize = 64 * 1024;
} // namespace

ScriptedHttpServer::Reply ScriptedHttpServer::Reply::Send(QByteArray bytes)
{
    return {Style::SendAndClose, std::move(bytes), {}};
}

ScriptedHttpServer::Reply ScriptedHttpServer::Reply::Trickle(QByteArray bytes,
                                                             std::chrono::milliseconds interval)
{
    return {Style::Trickle, std::move(bytes), interval};
}

ScriptedHttpServer::Reply ScriptedHttpServer::Reply::Silent()
{
    return {Style::Silent, {}, {}};
}

ScriptedHttpServer::ScriptedHttpServer(QObject *parent) : QObject(parent), m_server(this)
{
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("test server cannot listen on 127.0.0.1: " + m_server.errorString().toStdString());
    connect(&m_server, &QTcpServer::newConnection, this, &ScriptedHttpServer::Accept);
}

void ScriptedHttpServer::Answer(const QByteArray &path, Reply reply)
{
    m_script.insert(path, std::move(reply));
}

quint16 ScriptedHttpServer::Port() const
{
    return m_server.serverPort();
}

QString ScriptedHttpServer::Url(const QByteArray &path) const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(Port()) + QString::fromLatin1(path);
}

QByteArray ScriptedHttpServer::Response(int status, const QByteArray &reason,
                                        const QList<QByteArray> &lines)
{
    QByteArray response = "HTTP/1.0 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    for (const QByteArray &line : lines)
        response += line + "\r\n";
    return response + "\r\n";
}

QByteArray ScriptedHttpServer::Redirect(int status, const QByteArray &location,
                                        const QByteArray &headerName)
{
    return Response(status, "Moved", {headerName + ": " + location, "Content-Length: 0"});
}

void ScriptedHttpServer::Accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void ScriptedHttpServer::Read(QTcpSocket *socket)
{
    // Each connection carries one request; once it is answered, later bytes
    // are no concern of ours.
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    QByteArray buffer = socket->property("request").toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf(RequestEnd);
    if (end < 0) {
        if (buffer.size() > MaxRequestSize)
            socket->abort();
        else
            socket->setProperty("request", buffer);
        return;
    }
    const QByteArray request = buffer.left(end + qsizetype(sizeof RequestEnd) - 1);
    socket->setProperty("answered", true);
    m_requests.append(request);

    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QByteArray path = requestLine.size() > 1 ? requestLine.at(1) : QByteArray();
    Play(socket, m_script.value(path, Reply::Send(Response(404, "Not Found"))));
}

void ScriptedHttpServer::Play(QTcpSocket *socket, const Reply &reply)
{
    switch (reply.style) {
    case Reply::Style::Silent:
        return;
    case Reply::Style::SendAndClose:
        socket->write(reply.bytes);
        socket->disconnectFromHost();
        return;
    case Reply::Style::Trickle: {
        auto *timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        connect(timer, &QTimer::timeout, socket, [socket, timer, sent, bytes = reply.bytes] {
            if (*sent >= bytes.size() || socket->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(bytes.mid((*sent)++, 1));
        });
        timer->start(reply.interval);
        return;
    }
    }
}

} // namespace tarvik::test
