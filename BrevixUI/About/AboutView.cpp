#include "BrevixUI/About/AboutView.h"

#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Bundle/AppIdentity.h"
#include "Platform/Bundle/VersionLine.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

AboutView::AboutView(QWidget* parent)
    : QWidget(parent)
    , m_name(new QLabel(AppIdentity::name(), this))
    , m_version(new QLabel(versionLine(AppIdentity::version(), AppIdentity::buildNumber()), this))
{
    setObjectName(QStringLiteral("aboutView"));
    m_name->setObjectName(QStringLiteral("aboutName"));
    m_version->setObjectName(QStringLiteral("aboutVersion"));
    QFont big = m_name->font();
    big.setPixelSize(28);
    big.setWeight(QFont::DemiBold);
    m_name->setFont(big);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 32, 40, 32);
    layout->setSpacing(8);
    layout->addWidget(m_name, 0, Qt::AlignHCenter);
    layout->addWidget(m_version, 0, Qt::AlignHCenter);
    applyTheme();
}

QString AboutView::versionLine(const QString& version, const QString& build)
{
    return VersionLine::of(version, build);
}

void AboutView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        applyTheme();
}

void AboutView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    applyTheme();
}

void AboutView::applyTheme()
{
    const EnvironmentValues values = DesignEnvironment::values(this);
    QPalette ink = m_name->palette();
    ink.setColor(QPalette::WindowText, values.designKitTheme.accentInk(values.isDark()));
    m_name->setPalette(ink);
}
