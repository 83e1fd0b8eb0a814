/*
 * Asks the crash question in a message box and turns the way it ended into an answer. makeBox()
 * sets up the two buttons and a watcher that marks the box when its window is closed; answer()
 * reads that mark and the clicked button. The box is run by m_run when set, otherwise by its own
 * exec().
 */
#include "OrrinReports/CrashAlerts.h"

#include <QEvent>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace {

constexpr const char* closedUnanswered = "tessaryClosedUnanswered";

// Notes a close of the alert's window before any button was pressed: the message box then takes
// its Escape button for the answer, which would delete the reports.
class CloseWatch : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Once a button has been recorded, a close is just the end of that answer and leaves no
        // mark.
        if (event->type() == QEvent::Close)
            if (auto* box = qobject_cast<QMessageBox*>(watched); box && !box->clickedButton())
                box->setProperty(closedUnanswered, true);
        // The event is only observed; the box still handles its own closing.
        return false;
    }
};

}

QMessageBox* WidgetCrashAlerts::makeBox(const QString& question, const QString& whereReportsGo, const Look& look)
{
    auto* box = new QMessageBox(QMessageBox::Information, QString(), question);
    box->setInformativeText(whereReportsGo);
    QPushButton* yes = box->addButton(send, QMessageBox::AcceptRole);
    QPushButton* no = box->addButton(dontSend, QMessageBox::RejectRole);
    box->setDefaultButton(yes);
    // Pressing the Escape key therefore counts as declining, unlike closing the window.
    box->setEscapeButton(no);
    // The box is the watcher's parent and deletes it.
    box->installEventFilter(new CloseWatch(box));
    if (look)
        look(*box);
    return box;
}

CrashAnswer WidgetCrashAlerts::answer(const QMessageBox& box)
{
    const auto* clicked = box.clickedButton();
    if (!clicked || box.property(closedUnanswered).toBool())
        return CrashAnswer::none;
    // The default button stands for sending, so m_look must not make another button the default.
    return clicked == box.defaultButton() ? CrashAnswer::send : CrashAnswer::dontSend;
}

CrashAnswer WidgetCrashAlerts::askToSend(const QString& question, const QString& whereReportsGo)
{
    std::unique_ptr<QMessageBox> box(makeBox(question, whereReportsGo, m_look));
    if (m_run)
        m_run(*box);
    else
        box->exec();
    return answer(*box);
}
