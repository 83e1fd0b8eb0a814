#include "BrevixUI/MainWindow/MainWindowSlots.h"

#include "BrevixUI/MainWindow/DropMotionSlot.h"
#include "BrevixUI/MainWindow/MainWindow.h"

#include "DesignKit/Controls/Button.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/UIFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Fills itself with the "panel" colour, looked up at each paint, so a repaint uses the design
// values in force at that moment. A radius of 0 gives a plain rectangle; the notices pass 12 for
// rounded corners.
class PanelWidget : public QWidget
{
public:
    PanelWidget(double radius, QWidget* parent) : QWidget(parent), m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemedColor colors = DesignEnvironment::values(this).colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_radius > 0)
            ControlPaint::fillRounded(painter, QRectF(rect()), m_radius, colors(QStringLiteral("panel")));
        else
            painter.fillRect(rect(), colors(QStringLiteral("panel")));
    }

private:
    double m_radius;
};

// Fixes only the height, so a layout can still stretch the width. Returns the same widget so that
// it can wrap a factory call.
QWidget* sized(QWidget* widget, int height)
{
    widget->setFixedHeight(height);
    return widget;
}

// The stand-in editor's bar: the title on the "panel" surface over a 1 px "border" rule, with
// Cancel at its trailing end.
class EditorStandInBar : public QWidget
{
public:
    explicit EditorStandInBar(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(MainWindowPlaceholder::editorBarHeight);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 0, 16, 0);
        // The title is painted, not a child widget, so the row holds just this stretch and the
        // button it pushes to the trailing end.
        row->addStretch();
        auto* cancel = new DKButton(QStringLiteral("Cancel"), DKButtonKind::quiet, DKButtonSize::compact, [this] {
            // The window is looked up at the click, not at construction, so the bar can be built
            // before it is placed in one. When none is found the click does nothing.
            if (MainWindow* window = MainWindow::enclosing(this))
                window->cancelWatermarkEditing();
        });
        cancel->setObjectName(QStringLiteral("editor.watermark.cancel"));
        row->addWidget(cancel);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemedColor colors = DesignEnvironment::values(this).colors();
        QPainter painter(this);
        painter.fillRect(rect(), colors(QStringLiteral("panel")));
        // The title's rectangle starts 76 px in and is half the bar wide: in a bar 1000 px wide it
        // runs from x 76 to 576.
        ControlPaint::textLine(painter, UIFont(17, Tokens::FontWeight::semibold), QRectF(76, 0, width() / 2.0, height()),
                               QStringLiteral("Watermark"), colors(QStringLiteral("text1")), false);
        // Painted after the background so that it stays visible on the bar's lowest pixel row: at
        // height 52 it covers y 51 to 52.
        painter.fillRect(QRectF(0, height() - 1, width(), 1), colors(QStringLiteral("border")));
    }
};

// Where the editor's stage and panel go: the "canvas" with one quiet line saying why it is empty.
class EditorStandInBody : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemedColor colors = DesignEnvironment::values(this).colors();
        QPainter painter(this);
        painter.fillRect(rect(), colors(QStringLiteral("canvas")));
        ControlPaint::textLine(painter, UIFont(13), QRectF(rect()), MainWindowPlaceholder::editorMissingLine,
                               colors(QStringLiteral("text3")), true);
    }
};

}

namespace MainWindowPlaceholder {

QWidget* region(const QString& name, QWidget* parent)
{
    auto* widget = new PanelWidget(0, parent);
    widget->setObjectName(QStringLiteral("slot.") + name);
    return widget;
}

QWidget* watermarkEditor(QWidget* parent)
{
    auto* editor = new QWidget(parent);
    editor->setObjectName(QStringLiteral("slot.watermarkEditor"));
    auto* column = new QVBoxLayout(editor);
    // Without these zeros the style's default margins and spacing would leave gaps around and
    // between the bar and the canvas.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new EditorStandInBar(editor));
    // Stretch 1 gives the body the height the fixed bar leaves: 548 px in an editor 600 px high.
    column->addWidget(new EditorStandInBody(editor), 1);
    return editor;
}

// Stacks title, detail and button row from top to bottom. An empty detail adds no label and an
// empty button list no row, so the undo notice, which passes both empty, is its title alone.
QWidget* notice(const QString& name, const QString& title, const QString& detail,
                const QList<std::pair<QString, std::function<void()>>>& buttons, QWidget* parent)
{
    auto* panel = new PanelWidget(12, parent);
    panel->setObjectName(QStringLiteral("slot.") + name);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(4);
    column->addWidget(new QLabel(title, panel));
    if (!detail.isEmpty())
        column->addWidget(new QLabel(detail, panel));
    if (!buttons.isEmpty()) {
        // Made without a parent; addLayout below hands it to the column, which then owns it.
        auto* row = new QHBoxLayout;
        row->addStretch();
        for (const auto& [word, action] : buttons) {
            auto* button = new QPushButton(word, panel);
            // An auto-default button in a dialog can be pressed by Return, so this is turned off.
            button->setAutoDefault(false);
            // The connection keeps its own copy of the action, so the list may go away once the
            // panel is built. Each action must be set, since calling an empty std::function
            // throws.
            QObject::connect(button, &QPushButton::clicked, panel, action);
            row->addWidget(button);
        }
        column->addLayout(row);
    }
    return panel;
}

}

// workLine is the one slot left empty here, so it has to be tested before it is called.
MainWindowSlots MainWindowSlots::placeholders()
{
    MainWindowSlots regions;
    regions.topBar = [](QWidget* parent) {
        return sized(MainWindowPlaceholder::region(QStringLiteral("topBar"), parent), MainWindowPlaceholder::topBarHeight);
    };
    regions.rail = [](QWidget* parent) { return MainWindowPlaceholder::region(QStringLiteral("rail"), parent); };
    regions.deck = [](QWidget* parent) {
        return sized(MainWindowPlaceholder::region(QStringLiteral("deck"), parent), MainWindowPlaceholder::deckHeight);
    };
    regions.filmstrip = [](QWidget* parent) {
        return sized(MainWindowPlaceholder::region(QStringLiteral("filmstrip"), parent),
                     MainWindowPlaceholder::filmstripHeight);
    };
    regions.watermarkEditor = [](QWidget* parent) { return MainWindowPlaceholder::watermarkEditor(parent); };
    // The kind of content is ignored: hero, grid and list all get the same empty widget.
    regions.stageContent = [](StageContent, QWidget* parent) {
        auto* widget = new QWidget(parent);
        widget->setObjectName(QStringLiteral("slot.stageContent"));
        return widget;
    };
    regions.troubleBanner = [](const Trouble& trouble, TroubleAction onAction, std::function<void()> onClose,
                             QWidget* parent) {
        QList<std::pair<QString, std::function<void()>>> buttons;
        // Each button captures copies of the handler and of its action, so a click does not need
        // the trouble reference any more. The buttons keep the order of actions().
        for (Trouble::Action action : trouble.actions())
            buttons.append({Trouble::title(action), [onAction, action] { onAction(action); }});
        // Added last, so it ends the row, and the banner has a button even for a trouble without
        // actions.
        buttons.append({QStringLiteral("Close"), onClose});
        return MainWindowPlaceholder::notice(QStringLiteral("troubleBanner"), trouble.title(), trouble.detail(),
                                             buttons, parent);
    };
    regions.failBlock = [](const ItemTrouble& trouble, TroubleAction onAction, QWidget* parent) {
        // There is no Close here, so a trouble without actions gives a block with no button row.
        QList<std::pair<QString, std::function<void()>>> buttons;
        for (Trouble::Action action : trouble.actions())
            buttons.append({Trouble::title(action), [onAction, action] { onAction(action); }});
        return MainWindowPlaceholder::notice(QStringLiteral("failBlock"), trouble.title(), trouble.detail(), buttons,
                                             parent);
    };
    regions.undoFlyout = [](const QString& text, QWidget* parent) {
        return MainWindowPlaceholder::notice(QStringLiteral("undoFlyout"), text, QString(), {}, parent);
    };
    // Handed on to mainWindowInputs, an empty answer leaves the plan without a failure block.
    regions.failBlockPicture = [](const AppModel&) -> std::optional<int> { return std::nullopt; };
    regions.appIcon = [] { return QPixmap(); };
    regions.dropMotionScene = [](QWidget* parent) { return new DropMotionSlot(parent); };
    return regions;
}
