#pragma once

#include <QObject>

class QElapsedTimer;
class QWidget;

namespace tarvik::bench {

// Ends the event loop once the watched window has first been exposed and
// drawn: the moment a user would first see it. Needs a QApplication.
class ExitOnFirstExpose : public QObject {
public:
    explicit ExitOnFirstExpose(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    bool m_exiting = false;
};

// Starts the line every start-up program ends with: "shown-after-ms T
// peak-rss-kib P rss-kib R application-ms A", the time from main() to the
// first showing and the memory held then. A program may add fields of its
// own; EndProcess ends the line. With TARVIK_BENCH_SMAPS=FILE set, the
// process's mappings with their resident memory are copied to FILE.
void PrintShown(const QElapsedTimer &sinceMain, qint64 applicationNs);

// Ends the process at once, with no destructor run: what is measured is the
// way to the first showing, and tearing down costs each program differently
// (a window that never drew text sets fontconfig up only to free it).
[[noreturn]] void EndProcess(int code);

} // namespace tarvik::bench
