// The one line that names the search when it hides every picture: the 13 pt body text in
// "text2", shortened with "…" to the width it has, so a pasted paragraph never grows the list.
#pragma once

#include <QWidget>

class DefaultsStore;

class NoMatchLine : public QWidget {
    Q_OBJECT

public:
    NoMatchLine(DefaultsStore& store, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DefaultsStore& m_store;
    QString m_text;
};
