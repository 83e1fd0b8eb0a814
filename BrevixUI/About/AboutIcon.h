// The About page's 96-point icon: the installed application's icon from the icon theme when there
// is one, else the drawn icon in this window's scheme (a rounded tile of radius 20 in the accent's
// save gradient, the arrow at 48 points times the text scale in the scheme's on-brand ink, a faint
// rim, the medium shadow under it). Hidden from accessibility.
#pragma once

#include <QIcon>
#include <QWidget>

#include <optional>

class AboutIcon : public QWidget
{
public:
    static constexpr int edge = 96;
    static constexpr double cornerRadius = 20;
    static constexpr double glyphPoints = 48;

    AboutIcon(std::optional<QIcon> installed, double textScalePercent, QWidget* parent = nullptr);

    bool drawsItsOwn() const { return !m_installed; }
    double glyphSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyShadow();

    std::optional<QIcon> m_installed;
    double m_textScale;
};
