/*
 * Puts the state of the drill into words for a screen reader. NameControls sets the starting
 * names, and AnnounceDrillChanges compares two drill states and passes on only what differs.
 * Verdicts and error rows go through OnceLater, which queues the work on the event loop and keeps
 * its pending mark as a dynamic property of the widget concerned. Several changes made before the
 * loop runs therefore end in one update that carries the latest state.
 */
#include "forms/MainWindowAccessibility.h"

#include "forms/DrillPresentation.h"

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
#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

#include <functional>

namespace tarvik {

namespace {

// Free functions have no tr() of their own, so the translation context is spelled out;
// translations are looked up under this exact string.
QString Tr(const char *text)
{
    return QCoreApplication::translate("MainWindowAccessibility", text);
}

// Runs `work` from the event loop, once however often it is asked for before
// then, and not at all if `context` is gone by then: a screen reader asks
// only from there anyway, and the answer lets the event loop run before the
// next deal.
void OnceLater(QObject *context, const char *pendingKey, std::function<void()> work)
{
    // A property never set reads as an invalid QVariant, hence false, so the first request passes.
    if (context->property(pendingKey).toBool())
        return;
    context->setProperty(pendingKey, true);
    // With the context as receiver, Qt drops the queued call when that object is destroyed, so the
    // work may use it without a check.
    QMetaObject::invokeMethod(
        context,
        [context, pendingKey, work = std::move(work)] {
            // Cleared before the work runs, so that a request made by the work itself is queued
            // anew instead of being lost.
            context->setProperty(pendingKey, QVariant());
            work();
        },
        Qt::QueuedConnection);
}

// The sentence and the flag are stored on the label, and the queued call reads them when it runs.
// "Right, group 4" spoken, followed by "Group 4" unspoken before the loop runs, gives one rename
// to "Group 4", and that is spoken: a later quiet update never takes the flag back.
void UpdateVerdictLater(QLabel *label, const QString &sentence, bool spoken)
{
    label->setProperty("tarvikVerdictSentence", sentence);
    if (spoken)
        label->setProperty("tarvikVerdictSpoken", true);
    OnceLater(label, "tarvikVerdictPending", [label] {
        const QString latest = label->property("tarvikVerdictSentence").toString();
        // A hidden label is renamed too, so its name is right when it is shown again; only the
        // speaking depends on visibility.
        Rename(label, latest);
        // Heard at once, the focus staying on the button that answered.
        if (label->property("tarvikVerdictSpoken").toBool() && label->isVisible())
            Speak(label, latest);
        // Dropped even when nothing was spoken, or the next quiet update would be read aloud.
        label->setProperty("tarvikVerdictSpoken", QVariant());
    });
}

} // namespace

// Leaves the two cards alone, so it can run before they exist. The chart needs an answer for every
// answer button.
void NameControls(const MainWindow::Controls &ui, const HandChart &chart)
{
    ui.background->setAccessibleName(Tr("Drill table"));
    for (QLabel *verdict : {ui.verdictLabel, ui.compactVerdictLabel}) {
        verdict->setAccessibleName(Tr("No answer yet"));
        verdict->setAccessibleDescription(Tr("The group of the last hand"));
    }
    ValueLabelAccessible::Expose(ui.rightCountLabel, Tr("Right answers"));
    ValueLabelAccessible::Expose(ui.wrongCountLabel, Tr("Wrong answers"));
    ValueLabelAccessible::Expose(ui.successRateLabel, Tr("Success rate"));
    ui.successRateLabel->setAccessibleDescription(Tr("Percent of answers right"));

    // A button's index is its answer number in the chart: label "4" gives "Group 4", while a
    // default answer labelled "0" gives "No group (0)".
    for (int answer = 0; answer < int(ui.answerButtons.size()); ++answer) {
        const QString label = QString::fromStdString(chart.Answer(answer).label);
        ui.answerButtons[std::size_t(answer)]->setAccessibleName(
            answer == chart.DefaultAnswer() ? Tr("No group (%1)").arg(label) : Tr("Group %1").arg(label));
    }
    ui.checkGroupButton->setAccessibleDescription(Tr("Shows the hand's group without scoring"));
    ui.resetButton->setAccessibleDescription(Tr("Sets the score back to zero"));

    // A list's name is its chosen item where Qt's bridge is AT-SPI; there its
    // caption labels it, as a relation. Elsewhere the name is read.
    ui.forceCardCaption->setBuddy(ui.forceCardList);
    ui.forceCardList->setAccessibleName(Tr("Force card"));
    ui.forceCardList->setAccessibleDescription(Tr("Deal only hands that hold this rank"));
    ui.cardPacksCaption->setBuddy(ui.cardPacksList);
    ui.cardPacksList->setAccessibleName(Tr("Card packs"));
    ui.cardPacksList->setAccessibleDescription(Tr("Deal only hands from this pack of ranks"));

    ui.errorTable->setAccessibleName(Tr("Last errors"));
    ui.errorTable->OnGetAccessibleRowText = [](int, const QStringList &cells) {
        return DrillPresentation::ErrorSentence(cells);
    };

    ui.shrinkButton->setAccessibleName(Tr("Compact window"));
    ui.expandButton->setAccessibleName(Tr("Full window"));
    ui.homePageLink->setAccessibleName(Tr("Home page"));
    ui.homePageLink->setAccessibleDescription(HomePageUrl());

    PrunedContainerAccessible::LeaveOut(ui.hiddenDealButton);
    PrunedContainerAccessible::LeaveOut(ui.hiddenRecordErrorButton);
    KeypadKeyForwarder::Install();
}

// `before` must be a copy taken ahead of the change; were both the same object, only
// `verdictGiven` would have an effect.
void AnnounceDrillChanges(const MainWindow::Controls &ui, const HandChart &chart, const DrillState &before,
                          const DrillState &after, bool verdictGiven)
{
    if (verdictGiven || after.verdict != before.verdict) {
        const QString sentence = DrillPresentation::VerdictSentence(chart, after.verdict);
        UpdateVerdictLater(ui.verdictLabel, sentence, verdictGiven);
        UpdateVerdictLater(ui.compactVerdictLabel, sentence, verdictGiven);
    }
    if (after.right != before.right)
        ValueLabelAccessible::AnnounceChange(ui.rightCountLabel);
    if (after.wrong != before.wrong)
        ValueLabelAccessible::AnnounceChange(ui.wrongCountLabel);
    if (after.successPercent != before.successPercent)
        ValueLabelAccessible::AnnounceChange(ui.successRateLabel);
    // Several changed rows lead to one event, built inside the queued call because it is a
    // short-lived stack object.
    if (after.errors != before.errors) {
        StringGrid *table = ui.errorTable;
        OnceLater(table, "tarvikRowsPending", [table] {
            // Its description is its rows as sentences.
            QAccessibleEvent event(table, QAccessible::DescriptionChanged);
            Announce(event);
        });
    }
}

} // namespace tarvik
