#include "forms/StartUp.h"

#include "forms/ApplicationTitle.h"
#include "forms/MainWindow.h"
#include "forms/SecondaryWindows.h"
#include "forms/VersionCheck.h"
#include "history/History.h"
#include "platform/PictureResources.h"
#include "platform/WebAddress.h"
#include "session/DrillSession.h"
#include "trainer/BuiltInCharts.h"

#include <QApplication>
#include <QDateTime>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <QFile>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <chrono>
#include <functional>
#include <iterator>
#include <map>

namespace tarvik {

ApplicationWindows::ApplicationWindows() = default;
ApplicationWindows::~ApplicationWindows() = default;
ApplicationWindows::ApplicationWindows(ApplicationWindows &&) noexcept = default;
ApplicationWindows &ApplicationWindows::operator=(ApplicationWindows &&) noexcept = default;

namespace {

// The window icon's sizes: what title bars and task bars ask for, at a
// screen scale of 1 and 2. The 256 px picture serves the desktop entry only,
// from the icon theme the package installs.
constexpr int kWindowIconSizes[] = {16, 22, 24, 32, 48, 64, 128};

// Hands out the icon's compiled-in PNGs, each decoded only once a size is
// first asked for, as PNG: QIcon::addFile would decode every file at once and
// load image plug-ins to guess each file's format. Every mode gets the same
// picture: a window icon is never drawn disabled or selected.
class PngIconEngine : public QIconEngine {
public:
    QIconEngine *clone() const override { return new PngIconEngine(*this); }
    QString key() const override { return QStringLiteral("tarvik-png"); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : kWindowIconSizes)
            sizes.append(QSize(side, side));
        return sizes;
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = Nearest(size);
        return QSize(side, side).boundedTo(size);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = Nearest(size);
        QPixmap &picture = m_decoded[side];
        if (picture.isNull()) {
            QImageReader reader(File(side), "png");
            picture = QPixmap::fromImage(reader.read());
        }
        // A smaller request gets the picture scaled down, as QIcon would do.
        const QSize fitting = picture.size().boundedTo(size);
        if (picture.isNull() || fitting == picture.size())
            return picture;
        return picture.scaled(fitting, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap picture = pixmap(rect.size(), mode, state);
        painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - picture.width()) / 2,
                                                          (rect.height() - picture.height()) / 2),
                                  picture.size()),
                            picture);
    }

    static QString File(int side) { return QStringLiteral(":/icons/tarvik-%1.png").arg(side); }

private:
    // The smallest size at least as large on both sides, else the largest.
    static int Nearest(const QSize &size)
    {
        for (const int side : kWindowIconSizes)
            if (side >= size.width() && side >= size.height())
                return side;
        return std::end(kWindowIconSizes)[-1];
    }

    std::map<int, QPixmap> m_decoded;
};

QIcon ApplicationIcon()
{
    for (const int side : kWindowIconSizes)
        if (!QFile::exists(PngIconEngine::File(side)))
            throw EResNotFound(PngIconEngine::File(side));
    return QIcon(new PngIconEngine);
}

} // namespace

ApplicationWindows CreateWindows()
{
    return CreateWindows(HomePageUrl());
}

ApplicationWindows CreateWindows(const QString &homePageUrl, std::unique_ptr<RandomSource> random)
{
    // First: the answer travels while the windows are built.
    auto versionCheck = std::make_unique<VersionCheck>(homePageUrl);
    QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QApplication::setWindowIcon(ApplicationIcon());
    // The desktop entry's id, so that the desktop pairs our windows with it.
    QGuiApplication::setDesktopFileName(QStringLiteral(TARVIK_APP_ID));

    ApplicationWindows windows;
    windows.random = random ? std::move(random) : std::make_unique<ClockRandomSource>();
    windows.session = std::make_unique<DrillSession>(BuiltInCharts::HandGroups(), *windows.random);
    windows.mainWindow = std::make_unique<MainWindow>(*windows.session);
    windows.mainWindow->SetVersionCheckAddress(homePageUrl);
    windows.mainWindow->SetVersionCheck(std::move(versionCheck));
    windows.secondaryWindows = std::make_unique<SecondaryWindows>(*windows.random);
    windows.mainWindow->SetSecondaryWindows(windows.secondaryWindows.get());
    return windows;
}

QString HistoryFile(const QString &named)
{
    if (!named.isEmpty())
        return named;
    const QString fromEnvironment = qEnvironmentVariable("TARVIK_HISTORY");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/tarvik/history.sqlite3");
}

void OpenHistory(ApplicationWindows &windows, const QString &file)
{
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    windows.history = std::make_unique<History>();
    // An older file's answers kept no UTC offset: this machine's is the best guess.
    HistoryOptions options;
    options.legacyUtcOffsetMinutes = QDateTime::currentDateTime().offsetFromUtc() / 60;
    windows.history->Open(file.toStdString(), now, options);
    windows.history->StartRun(now);
    windows.mainWindow->SetHistory(windows.history.get());
}

namespace {

// Runs an action once a window has first been exposed and drawn, or after a
// while if it never is (started minimised, say). A zero timer would run
// before the first exposure: on loopback the history opened before the
// window was first drawn.
class AfterFirstExposure : public QObject {
public:
    AfterFirstExposure(QWidget &window, std::function<void()> action)
        : QObject(&window)
        , m_window(window)
        , m_action(std::move(action))
    {
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(kLatest, this, &AfterFirstExposure::Run);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && watched == m_window.windowHandle() &&
            m_window.windowHandle()->isExposed()) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Queued twice: the exposure's own drawing, and what it posts, go first.
            QMetaObject::invokeMethod(
                this, [this] { QMetaObject::invokeMethod(this, &AfterFirstExposure::Run, Qt::QueuedConnection); },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr std::chrono::milliseconds kLatest{10000};

    void Run()
    {
        if (!m_action)
            return;
        QCoreApplication::instance()->removeEventFilter(this);
        const std::function<void()> action = std::move(m_action);
        m_action = nullptr;
        action();
        deleteLater();
    }

    QWidget &m_window;
    std::function<void()> m_action;
};

} // namespace

int RunApplication(ApplicationWindows &windows, const QString &historyFile)
{
    // After the first showing: the history costs the start-up nothing.
    new AfterFirstExposure(*windows.mainWindow, [&windows, historyFile] { OpenHistory(windows, historyFile); });
    windows.mainWindow->show();
    return QApplication::exec();
}

} // namespace tarvik
