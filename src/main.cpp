#include "forms/ApplicationTitle.h"
#include "forms/StartUp.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    try {
        tarvik::ApplicationWindows forms = tarvik::CreateWindows();
        return tarvik::RunApplication(forms, tarvik::HistoryFile(QCoreApplication::arguments()));
    } catch (const std::exception &error) {
        // Only a damaged build gets here: a picture that is missing or broken.
        QMessageBox::critical(nullptr, QString::fromLatin1(tarvik::ApplicationTitle),
                              QStringLiteral("Tarvik cannot start: %1").arg(QString::fromLocal8Bit(error.what())));
        return 1;
    }
}
