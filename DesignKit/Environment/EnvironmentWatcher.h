// Watches a widget's resolved design environment and says when it really changes: after a
// value set on the widget or an ancestor, or after the widget moves to another parent. A view
// owns one and recomputes its plan on `changed`.
#pragma once

#include "DesignKit/Environment/EnvironmentValues.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class EnvironmentWatcher : public QObject {
    Q_OBJECT

public:
    // Child of `view`, so it lives as long as the view.
    explicit EnvironmentWatcher(QWidget* view);
    ~EnvironmentWatcher() override;

    const EnvironmentValues& values() const { return m_values; }
    QWidget* view() const { return m_view; }

    // Resolves again; emits changed when the values differ from the last ones.
    void refresh();

signals:
    void changed(const EnvironmentValues& values);

private:
    QPointer<QWidget> m_view;
    EnvironmentValues m_values;
};
