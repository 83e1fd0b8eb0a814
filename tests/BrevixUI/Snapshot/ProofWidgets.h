// Small views for the proof machinery's tests: one painted from the design tokens of its scheme,
// with a stock label laid out inside, and one with nothing to show.
#pragma once

#include "DesignKit/Environment/DesignEnvironment.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

class TokenCard : public QWidget {
public:
    explicit TokenCard(const QString& text = QStringLiteral("Proof card"))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        label = new QLabel(text, this);
        layout->addWidget(label);
    }

    QSize sizeHint() const override { return {160, 60}; }

    QLabel* label;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const EnvironmentValues env = DesignEnvironment::values(this);
        const bool dark = env.colorScheme == ColorScheme::dark;
        QPainter painter(this);
        painter.fillRect(rect(), env.designKitTheme.color(QStringLiteral("canvas"), dark));
        painter.setPen(env.designKitTheme.brandColor());
        painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }
};

class EmptyView : public QWidget {
public:
    QSize sizeHint() const override { return {0, 0}; }
};
