#include "support/LoopbackNameServer.h"

#include <QNetworkDatagram>
#include <QTimer>

#include <optional>

namespace tarvik::test {

namespace {

constexpr int FirstHost = 77;
constexpr int LastHost = 126;
constexpr quint16 DnsPort = 53;
constexpr qsizetype HeaderSize = 12;
constexpr quint16 TypeA = 1;

struct Question {
    QByteArray name;
    quint16 type = 0;
    qsizetype end = 0; // offset just past the question
};

quint16 Read16(const QByteArray &bytes, qsizetype at)
{
    return static_cast<quint16>((static_cast<quint8>(bytes[at]) << 8) | static_cast<quint8>(bytes[at + 1]));
}

void Write16(QByteArray &bytes, qsizetype at, quint16 value)
{
    bytes[at] = static_cast<char>(value >> 8);
    bytes[at + 1] = static_cast<char>(value & 0xff);
}

// The first question of a query; nothing for anything else.
std::optional<Question> FirstQuestion(const QByteArray &query)
{
    if (query.size() < HeaderSize || (query[2] & 0x80) != 0 || Read16(query, 4) < 1)
        return std::nullopt;
    Question question;
    qsizetype at = HeaderSize;
    while (at < query.size()) {
        const int length = static_cast<quint8>(query[at]);
        if (length == 0)
            break;
        if (length > 63 || at + 1 + length > query.size())
            return std::nullopt;
        if (!question.name.isEmpty())
            question.name += '.';
        question.name += query.mid(at + 1, length).toLower();
        at += 1 + length;
    }
    if (at + 5 > query.size())
        return std::nullopt;
    question.type = Read16(query, at + 1);
    question.end = at + 5;
    return question;
}

} // namespace

LoopbackNameServer::LoopbackNameServer(Manner manner, std::chrono::milliseconds delay,
                                       QObject *parent)
    : QObject(parent), m_manner(manner), m_delay(delay)
{
    for (int host = FirstHost; host <= LastHost; ++host) {
        const QHostAddress address(QStringLiteral("127.0.0.%1").arg(host));
        // Without a reuse hint: two servers on one address would share its queries.
        if (m_socket.bind(address, DnsPort, QAbstractSocket::DontShareAddress)) {
            connect(&m_socket, &QUdpSocket::readyRead, this, &LoopbackNameServer::Read);
            return;
        }
        m_error = QStringLiteral("cannot bind %1:%2: %3")
                      .arg(address.toString())
                      .arg(DnsPort)
                      .arg(m_socket.errorString());
        if (m_socket.error() != QAbstractSocket::AddressInUseError)
            return; // no permission, say: no other address will do better
    }
}

void LoopbackNameServer::Read()
{
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        const std::optional<Question> question = FirstQuestion(datagram.data());
        if (!question)
            continue;
        m_queriedNames.append(question->name);
        if (m_manner == Manner::Silent)
            continue;
        // The reply keeps the header and the question and drops anything
        // after them (an EDNS record, say).
        QByteArray reply = datagram.data().left(question->end);
        const bool recursionDesired = (reply[2] & 0x01) != 0;
        reply[2] = static_cast<char>(0x80 | (recursionDesired ? 0x01 : 0x00)); // a response
        reply[3] = static_cast<char>(0x80);                                    // no error
        Write16(reply, 4, 1);
        Write16(reply, 8, 0);
        Write16(reply, 10, 0);
        if (m_manner == Manner::Garbage) {
            // Three answers announced, a pointer to nowhere sent.
            Write16(reply, 6, 3);
            reply += QByteArray("\xc0\xff\x00", 3);
        } else if (question->type == TypeA) {
            Write16(reply, 6, 1);
            // The question's name, type A, class IN, 60 s, 127.0.0.1.
            reply += QByteArray("\xc0\x0c\x00\x01\x00\x01\x00\x00\x00\x3c\x00\x04\x7f\x00\x00\x01", 16);
        } else {
            Write16(reply, 6, 0);
        }
        const QHostAddress peer = datagram.senderAddress();
        const quint16 port = static_cast<quint16>(datagram.senderPort());
        QTimer::singleShot(m_delay, this, [this, reply, peer, port] { Send(reply, peer, port); });
    }
}

void LoopbackNameServer::Send(const QByteArray &reply, const QHostAddress &peer, quint16 port)
{
    if (m_socket.writeDatagram(reply, peer, port) == reply.size())
        ++m_repliesSent;
}

} // namespace tarvik::test
