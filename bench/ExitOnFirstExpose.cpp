#include "ExitOnFirstExpose.h"

#include "ProcessMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace tarvik::bench {

ExitOnFirstExpose::ExitOnFirstExpose(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    // The platform window does not exist before show(), so watch every
    // object and pick out its expose event.
    QCoreApplication::instance()->installEventFilter(this);
}

bool ExitOnFirstExpose::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_exiting && event->type() == QEvent::Expose && m_window->isVisible() &&
        watched == m_window->windowHandle() && m_window->windowHandle()->isExposed()) {
        m_exiting = true;
        // Queued: the expose is handled (painted and flushed) before the loop ends.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarvik::bench

namespace tarvik::bench {

void PrintShown(const QElapsedTimer &sinceMain, qint64 applicationNs)
{
    // Where the memory is, mapping by mapping, for whoever asks.
    if (const QByteArray to = qgetenv("TARVIK_BENCH_SMAPS"); !to.isEmpty()) {
        // Read, not copied: a file of /proc tells no size.
        QFile from(QStringLiteral("/proc/self/smaps"));
        QFile copy(QString::fromLocal8Bit(to));
        if (from.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly))
            copy.write(from.readAll());
    }
    std::printf("shown-after-ms %.2f peak-rss-kib %ld rss-kib %ld application-ms %.2f", double(sinceMain.nsecsElapsed()) / 1e6,
                PeakResidentKiB(), ResidentKiB(), double(applicationNs) / 1e6);
}

void EndProcess(int code)
{
    std::printf("\n");
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

} // namespace tarvik::bench
