// A plain-text label of the About window: its size and weight through the application's scaled
// font (following the text scale live) and its ink a colour token of the window's scheme.
#pragma once

#include "DesignKit/Tokens/TokenTypes.h"

#include <QLabel>

class DefaultsStore;

class TokenLabel : public QLabel
{
public:
    TokenLabel(const QString& text, double points, Tokens::FontWeight weight, QString token, DefaultsStore& store,
               QWidget* parent = nullptr, bool monospacedDigits = false);

private:
    void applyInk();

    QString m_token;
};
