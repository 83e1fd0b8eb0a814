/*
 * Withholds model text from a field that holds the focus, then has the view catch up: the setters
 * check isBeingEdited before writing, and an event filter requests a new plan at focus-out.
 */
#include "DesignKit/ViewPattern/FieldEcho.h"

#include "DesignKit/ViewPattern/PlanRefresh.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

class FocusOutRefresh : public QObject {
public:
    // Parented to the field, so the filter is deleted with it.
    FocusOutRefresh(QWidget* field, PlanRefresh* refresh) : QObject(field), m_refresh(refresh) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && m_refresh)
            m_refresh->request();
        // False lets the field handle its own event.
        return false;
    }

private:
    // Guarded because the refresh may be destroyed while the field still lives.
    QPointer<PlanRefresh> m_refresh;
};

}

namespace FieldEcho {

bool isBeingEdited(const QWidget* field)
{
    if (!field)
        return false;
    const QWidget* focus = field->window()->focusWidget();
    return focus && (focus == field || field->isAncestorOf(focus));
}

void refreshOnFocusOut(QWidget* field, PlanRefresh* refresh)
{
    field->installEventFilter(new FocusOutRefresh(field, refresh));
}

bool setText(QLineEdit* field, const QString& text)
{
    if (!field || isBeingEdited(field) || field->text() == text)
        return false;
    field->setText(text);
    return true;
}

bool setPlainText(QPlainTextEdit* field, const QString& text)
{
    if (!field || isBeingEdited(field) || field->toPlainText() == text)
        return false;
    field->setPlainText(text);
    return true;
}

}
