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
class TNMHTTP : public QObject {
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
    // However the server behaves, a request, redirections included, is over
    // by then.
    static constexpr std::chrono::milliseconds DefaultTimeLimit{3000};
    // A bigger response header is taken for a broken or hostile server.
    static constexpr qsizetype MaxHeaderSize = 64 * 1024;
    static constexpr long MaxRedirections = 5;

    explicit TNMHTTP(QObject *parent = nullptr);
    ~TNMHTTP() override;

    // Header and body are always held in memory; the two file modes are kept
    // only so the owner can state them.
    bool InputFileMode() const { return FInputFileMode; }
    void SetInputFileMode(bool value) { FInputFileMode = value; }
    bool OutputFileMode() const { return FOutputFileMode; }
    void SetOutputFileMode(bool value) { FOutputFileMode = value; }
    // Nobody listens to status reports; kept for the owner's settings.
    int ReportLevel() const { return FReportLevel; }
    void SetReportLevel(int value) { FReportLevel = value; }
    // Seconds; 0 sets no limit of the client's own. A non-zero value can only
    // shorten the time limit of Head().
    int TimeOut() const { return FTimeOut; }
    void SetTimeOut(int seconds) { FTimeOut = seconds; }
    // Empty: a direct connection, whatever the environment's proxy settings.
    QString Proxy() const { return FProxy; }
    void SetProxy(const QString &value) { FProxy = value; }
    // 0: the port of the address (80 for "http").
    int Port() const { return FPort; }
    void SetPort(int value) { FPort = value; }

    // The status line and header lines of the last response, each with its
    // line end, up to and including the empty line.
    const QByteArray &Header() const { return FHeader; }
    // Whatever followed the header (nothing for a HEAD request).
    const QByteArray &Body() const { return FBody; }
    // The status code of the last response; 0 when none arrived.
    int StatusCode() const { return FStatusCode; }

    // Sends a HEAD request for url and waits for the answer, at most
    // timeLimit. Throws EHttpError on every failure; an error status (404,
    // 500, ...) is an answer, not a failure.
    void Head(const QString &url, std::chrono::milliseconds timeLimit = DefaultTimeLimit);

private:
    bool FInputFileMode = false;
    bool FOutputFileMode = false;
    int FReportLevel = 0;
    int FTimeOut = 0;
    QString FProxy;
    int FPort = 0;
    QByteArray FHeader;
    QByteArray FBody;
    int FStatusCode = 0;
    bool FBusy = false;
};

} // namespace tarvik
