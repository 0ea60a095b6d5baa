#include "forms/MainWindowAccessibility.h"

#include "platform/Announcements.h"
#include "platform/KeypadKeyForwarder.h"
#include "platform/PictureButton.h"
#include "platform/PictureCheckBox.h"
#include "platform/PictureView.h"
#include "platform/PrunedContainerAccessible.h"
#include "platform/StringGrid.h"
#include "platform/ValueLabelAccessible.h"
#include "platform/WebAddress.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

#include <functional>

namespace tarvik {

namespace {

// A wrong answer's row of the error table: hand, true group, answer.
QString ErrorSentence(const QStringList &cells)
{
    const QString hand = cells.value(0);
    const QString group = cells.value(1);
    const QString answer = cells.value(2);
    if (group.isEmpty() || answer.isEmpty())
        return hand;
    return QStringLiteral("%1: group %2, you answered %3").arg(hand, group, answer);
}

QString VerdictSentence(const Trainer &trainer)
{
    const QString group = QString::fromStdString(trainer.VerdictText());
    if (group.isEmpty())
        return QStringLiteral("No answer yet");
    switch (trainer.VerdictColor()) {
    case clGreen:
        return QStringLiteral("Right, group %1").arg(group);
    case clRed: {
        // The newest row is this answer's once the trainer has written it.
        const ErrorRow &row = trainer.Errors()[0];
        if (QString::fromStdString(row[1]) != group || row[2].empty())
            return QStringLiteral("Wrong: group %1").arg(group);
        return QStringLiteral("Wrong: group %1, you answered %2").arg(group, QString::fromStdString(row[2]));
    }
    default:
        return QStringLiteral("Group %1").arg(group);
    }
}

// Runs `work` from the event loop, once however often it is asked for before
// then, and not at all if `context` is gone by then.
//
// Within one answer the trainer changes the verdict's colour before its text
// and writes the error row in between, so its outputs are briefly half new.
// What a screen reader hears is therefore made once the answer's updates are
// done: the answer lets the event loop run before the next deal, and a
// screen reader only asks from there anyway.
void OnceLater(QObject *context, const char *pendingKey, std::function<void()> work)
{
    if (context->property(pendingKey).toBool())
        return;
    context->setProperty(pendingKey, true);
    QMetaObject::invokeMethod(
        context,
        [context, pendingKey, work = std::move(work)] {
            context->setProperty(pendingKey, QVariant());
            work();
        },
        Qt::QueuedConnection);
}

void UpdateVerdictLater(QLabel *label, const Trainer &trainer)
{
    OnceLater(label, "tarvikVerdictPending", [label, &trainer] {
        const QString sentence = VerdictSentence(trainer);
        Rename(label, sentence);
        // Heard at once, the focus staying on the button that answered.
        if (label->isVisible())
            Speak(label, sentence);
    });
}

} // namespace

void NameControls(const MainWindow::Controls &ui)
{
    ui.background->setAccessibleName(QStringLiteral("Drill table"));
    for (QLabel *verdict : {ui.verdictLabel, ui.compactVerdictLabel}) {
        verdict->setAccessibleName(QStringLiteral("No answer yet"));
        verdict->setAccessibleDescription(QStringLiteral("The group of the last hand"));
    }
    ValueLabelAccessible::Expose(ui.rightCountLabel, QStringLiteral("Right answers"));
    ValueLabelAccessible::Expose(ui.wrongCountLabel, QStringLiteral("Wrong answers"));
    ValueLabelAccessible::Expose(ui.successRateLabel, QStringLiteral("Success rate"));
    ui.successRateLabel->setAccessibleDescription(QStringLiteral("Percent of answers right"));

    ui.answerButtons[0]->setAccessibleName(QStringLiteral("No group (0)"));
    for (int group = 1; group < int(ui.answerButtons.size()); ++group)
        ui.answerButtons[std::size_t(group)]->setAccessibleName(QStringLiteral("Group %1").arg(group));
    ui.checkGroupButton->setAccessibleDescription(QStringLiteral("Shows the hand's group without scoring"));
    ui.resetButton->setAccessibleDescription(QStringLiteral("Sets the score back to zero"));

    // A list's name is its chosen item where Qt's bridge is AT-SPI; there its
    // caption labels it, as a relation. Elsewhere the name is read.
    ui.forceCardCaption->setBuddy(ui.forceCardList);
    ui.forceCardList->setAccessibleName(QStringLiteral("Force card"));
    ui.forceCardList->setAccessibleDescription(QStringLiteral("Deal only hands that hold this rank"));
    ui.cardPacksCaption->setBuddy(ui.cardPacksList);
    ui.cardPacksList->setAccessibleName(QStringLiteral("Card packs"));
    ui.cardPacksList->setAccessibleDescription(QStringLiteral("Deal only hands from this pack of ranks"));

    ui.errorTable->setAccessibleName(QStringLiteral("Last errors"));
    ui.errorTable->OnGetAccessibleRowText = [](int, const QStringList &cells) { return ErrorSentence(cells); };

    ui.shrinkButton->setAccessibleName(QStringLiteral("Compact window"));
    ui.expandButton->setAccessibleName(QStringLiteral("Full window"));
    ui.homePageLink->setAccessibleName(QStringLiteral("Home page"));
    ui.homePageLink->setAccessibleDescription(HomePageUrl());

    PrunedContainerAccessible::LeaveOut(ui.hiddenDealButton);
    PrunedContainerAccessible::LeaveOut(ui.hiddenRecordErrorButton);
    KeypadKeyForwarder::Install();
}

void UpdateAccessibleOutput(const MainWindow::Controls &ui, const Trainer &trainer, TrainerView::Output output)
{
    switch (output) {
    case TrainerView::Output::Verdict:
        UpdateVerdictLater(ui.verdictLabel, trainer);
        UpdateVerdictLater(ui.compactVerdictLabel, trainer);
        break;
    case TrainerView::Output::RightCount:
        ValueLabelAccessible::AnnounceChange(ui.rightCountLabel);
        break;
    case TrainerView::Output::WrongCount:
        ValueLabelAccessible::AnnounceChange(ui.wrongCountLabel);
        break;
    case TrainerView::Output::SuccessRate:
        ValueLabelAccessible::AnnounceChange(ui.successRateLabel);
        break;
    case TrainerView::Output::ErrorRows: {
        StringGrid *table = ui.errorTable;
        OnceLater(table, "tarvikRowsPending", [table] {
            // Its description is its rows as sentences.
            QAccessibleEvent event(table, QAccessible::DescriptionChanged);
            Announce(event);
        });
        break;
    }
    case TrainerView::Output::LastGroupCaption:
    case TrainerView::Output::Hint:
    case TrainerView::Output::ZeroAnswerAllowed:
        // Plain texts and states: Qt reports those itself.
        break;
    }
}

} // namespace tarvik
