// DKBanner: a full-width notice (see BannerPlan) whose height follows its width as the texts
// wrap. Not a Tab stop. One accessible element, static text, labelled "TAG: title. message".
#pragma once

#include "DesignKit/Controls/BannerPlan.h"

#include <QWidget>

class DKBanner : public QWidget {
    Q_OBJECT

public:
    using Tone = DKBannerTone;

    DKBanner(Tone tone, const QString& title, std::optional<QString> message, QWidget* parent = nullptr);

    Tone tone() const { return m_tone; }
    QString title() const { return m_title; }
    std::optional<QString> message() const { return m_message; }

    BannerPlan plan() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tone m_tone;
    QString m_title;
    std::optional<QString> m_message;
};
