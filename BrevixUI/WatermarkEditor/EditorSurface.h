// A plain area filled with one colour of the theme, named by its token ("canvas", "panel",
// "photoMat", ...); what it holds draws over it.
#pragma once

#include <QString>
#include <QWidget>

class EditorSurface : public QWidget {
    Q_OBJECT

public:
    EditorSurface(const QString& token, QWidget* parent = nullptr);
    const QString& token() const { return m_token; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_token;
};
