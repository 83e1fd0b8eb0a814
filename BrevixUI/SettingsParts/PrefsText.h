// The quiet texts of a pane, both shown verbatim in the "panel" surface's quiet ink ("text3"):
// PrefsNote, a small sentence (11) under rows that wraps to the full width it is given and takes
// all the height its lines need; PrefsFact, a fixed statement (15) standing in a row's control
// place, as wide as its words, with no frame of its own.
#pragma once

#include <QWidget>

class DefaultsStore;
struct TextBlock;

class PrefsNote : public QWidget {
    Q_OBJECT

public:
    PrefsNote(const QString& text, DefaultsStore& store, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    TextBlock plan(double width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    DefaultsStore& m_store;
};

class PrefsFact : public QWidget {
    Q_OBJECT

public:
    PrefsFact(const QString& text, DefaultsStore& store, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    DefaultsStore& m_store;
};
