#include "BrevixUI/Features/FeaturesWindowController.h"

#include "BrevixUI/Look/ReadingOrder.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/WindowPlacement.h"
#include "Platform/Bundle/AppIdentity.h"

#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QPointer<QWidget>& held()
{
    static QPointer<QWidget> window;
    return window;
}

QPointer<FeaturesWindow>& shown()
{
    static QPointer<FeaturesWindow> content;
    return content;
}

FeaturesWindow::GuidePageMaker& maker()
{
    static FeaturesWindow::GuidePageMaker current;
    return current;
}

QWidget* make()
{
    auto* window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                            | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    window->setObjectName(QStringLiteral("features"));
    window->setWindowTitle(AppIdentity::name());
    // Closing hides the window; the next request shows the same one where it was left.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return window;
}

}

namespace FeaturesWindowController {

QString windowTitle(FeaturesWindowTab tab)
{
    // The desktop's frame adds the application's name after a title of its own: "Guide — Tessary".
    return tab == FeaturesWindowTab::guide ? QStringLiteral("Guide") : AppIdentity::name();
}

void show(DefaultsStore& store, FeaturesWindowTab tab, std::optional<QString> section, std::optional<QColor> systemAccent)
{
    DesignKit::requireMainThread("FeaturesWindowController::show");
    QPointer<QWidget>& window = held();
    const bool made = !window;
    if (made)
        window = make();
    // The theme as the preferences choose it now; the window keeps it until the next request.
    DesignEnvironment::setDesignKitTheme(window, BrevixTokens::theme(std::nullopt, store, systemAccent));
    // Fresh content on the asked tab; the previous one, with its search and open rows, goes.
    if (FeaturesWindow* previous = shown()) {
        window->layout()->removeWidget(previous);
        previous->hide();
        previous->deleteLater();
    }
    auto* content = new FeaturesWindow(store, tab, std::move(section), FeaturesWindow::defaultWidth,
                                       FeaturesWindow::defaultMinHeight, maker(), window);
    shown() = content;
    // The title bar names what the window shows: the guide by the Help menu's own words for it.
    const auto retitle = [target = window.data(), content] { target->setWindowTitle(windowTitle(content->tab())); };
    retitle();
    QObject::connect(content, &FeaturesWindow::tabChanged, content, retitle);
    window->layout()->addWidget(content);
    if (made)
        window->resize(FeaturesWindow::defaultWidth, FeaturesWindow::defaultMinHeight);
    // Centred once, when made; afterwards it keeps the frame it has.
    WindowPlacement::showInFront(*window, made);
    // On the window rather than the tab picker Qt's activation picks: the first Tab then rings
    // the picker at the top, which would otherwise come last.
    ReadingOrder::giveKeysToWindow(window);
}

QWidget* window()
{
    DesignKit::requireMainThread("FeaturesWindowController::window");
    return held().data();
}

FeaturesWindow* content()
{
    DesignKit::requireMainThread("FeaturesWindowController::content");
    return shown().data();
}

void setGuidePageMaker(FeaturesWindow::GuidePageMaker next)
{
    maker() = std::move(next);
}

const FeaturesWindow::GuidePageMaker& guidePageMaker()
{
    return maker();
}

}
