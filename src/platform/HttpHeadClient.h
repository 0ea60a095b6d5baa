#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <stdexcept>

namespace tarvik {

// Any failure of a request: no connection, no answer in time, an answer that
// is not HTTP, a redirection we do not follow, ...
class EHttpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The HTTP/1.0 client behind the start-up version check, on libcurl.
//
// Head() asks for the header of one page over a fresh connection and returns
// once the last response (redirections followed) is complete. It never
// returns early and never blocks the application: while it waits, the
// application's events keep being dispatched, so windows repaint and a
// server living in the same process gets served.
class HttpHeadClient : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool InputFileMode READ InputFileMode WRITE SetInputFileMode)
    Q_PROPERTY(bool OutputFileMode READ OutputFileMode WRITE SetOutputFileMode)
    Q_PROPERTY(int ReportLevel READ ReportLevel WRITE SetReportLevel)
    Q_PROPERTY(int TimeOut READ TimeOut WRITE SetTimeOut)
    Q_PROPERTY(QString Proxy READ Proxy WRITE SetProxy)
    Q_PROPERTY(int Port READ Port WRITE SetPort)
    Q_PROPERTY(QByteArray Header READ Header)
    Q_PROPERTY(QByteArray Body READ Body)

public:
    // However the server or the name server behaves, a request, name lookups
    // and redirections included, is over by then.
    static constexpr std::chrono::milliseconds DefaultTimeLimit{3000};
    // A bigger response header is taken for a broken or hostile server.
    static constexpr qsizetype MaxHeaderSize = 64 * 1024;
    static constexpr long MaxRedirections = 5;

    explicit HttpHeadClient(QObject *parent = nullptr);
    ~HttpHeadClient() override;

    // Header and body are always held in memory; the two file modes are kept
    // only so the owner can state them.
    bool InputFileMode() const { return m_inputFileMode; }
    void SetInputFileMode(bool value) { m_inputFileMode = value; }
    bool OutputFileMode() const { return m_outputFileMode; }
    void SetOutputFileMode(bool value) { m_outputFileMode = value; }
    // Nobody listens to status reports; kept for the owner's settings.
    int ReportLevel() const { return m_reportLevel; }
    void SetReportLevel(int value) { m_reportLevel = value; }
    // Seconds; 0 sets no limit of the client's own. A non-zero value can only
    // shorten the time limit of Head().
    int TimeOut() const { return m_timeOut; }
    void SetTimeOut(int seconds) { m_timeOut = seconds; }
    // Empty: a direct connection, whatever the environment's proxy settings.
    QString Proxy() const { return m_proxy; }
    void SetProxy(const QString &value) { m_proxy = value; }
    // 0: the port of the address (80 for "http").
    int Port() const { return m_port; }
    void SetPort(int value) { m_port = value; }

    // The status line and header lines of the last response, each with its
    // line end, up to and including the empty line.
    const QByteArray &Header() const { return m_header; }
    // Whatever followed the header (nothing for a HEAD request).
    const QByteArray &Body() const { return m_body; }
    // The status code of the last response; 0 when none arrived.
    int StatusCode() const { return m_statusCode; }

    // Sends a HEAD request for url and waits for the answer, at most
    // timeLimit. Throws EHttpError on every failure; an error status (404,
    // 500, ...) is an answer, not a failure.
    void Head(const QString &url, std::chrono::milliseconds timeLimit = DefaultTimeLimit);

private:
    bool m_inputFileMode = false;
    bool m_outputFileMode = false;
    int m_reportLevel = 0;
    int m_timeOut = 0;
    QString m_proxy;
    int m_port = 0;
    QByteArray m_header;
    QByteArray m_body;
    int m_statusCode = 0;
    bool m_busy = false;
};

} // namespace tarvik
