// The rail's lines about pictures that keep settings of their own: the count under a batch group
// ("· 2 pictures have their own size"), the batch's value under a control this picture overrides
// with a "Use batch" button, and the full-width "Use batch settings" button that ends the picture
// groups. None keeps state: the owner gives the words and what a press does.
#pragma once

#include "BrevixUI/SettingsRail/RailButtonBase.h"
#include "DesignKit/Look/UIFont.h"

#include <QWidget>

#include <functional>

class DefaultsStore;

class RailOwnCount : public QWidget {
    Q_OBJECT

public:
    static constexpr double textSize = 11;
    static constexpr int spaceAbove = 6;

    RailOwnCount(const QString& line, DefaultsStore& store, QWidget* parent = nullptr);

    const QString& line() const { return m_line; }
    void setLine(const QString& line);
    UIFont font() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_line;
    DefaultsStore& m_store;
};

// "↶ Use batch", 11 pt semibold in the accent's ink, spoken "Use the batch’s <value>".
class RailUseBatchButton : public RailButtonBase {
    Q_OBJECT

public:
    static constexpr double textSize = 11;
    static constexpr int spacing = 4;

    RailUseBatchButton(const QString& batch, std::function<void()> onUseBatch, DefaultsStore& store,
                       QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UIFont font() const;
};

class RailOwnNote : public QWidget {
    Q_OBJECT

public:
    static constexpr double textSize = 11;
    static constexpr int spaceAbove = 6;
    static constexpr int spacing = 8;

    RailOwnNote(const QString& batch, std::function<void()> onUseBatch, DefaultsStore& store, QWidget* parent = nullptr);

    QWidget* batchText() const { return m_text; }
    RailUseBatchButton* button() const { return m_button; }

private:
    QWidget* m_text;
    RailUseBatchButton* m_button;
};

class RailUseBatchSettings : public RailButtonBase {
    Q_OBJECT

public:
    static constexpr double textSize = 13;
    static constexpr int minimumHeight = 26;
    static constexpr double radius = 8;

    RailUseBatchSettings(std::function<void()> action, DefaultsStore& store, QWidget* parent = nullptr);

    UIFont font() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
