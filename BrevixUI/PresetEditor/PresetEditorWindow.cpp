#include "BrevixUI/PresetEditor/PresetEditorWindow.h"

#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/AppModel/ModelDialogs.h"
#include "BrevixUI/AppModel/PresetFileRequests.h"
#include "BrevixUI/Look/ReadingOrder.h"
#include "BrevixUI/PresetEditor/PresetEditorFooter.h"
#include "BrevixUI/PresetEditor/PresetEditorForm.h"
#include "BrevixUI/QueueList/ScrollIfInteractive.h"
#include "BrevixUI/QueueRow/SingleLine.h"
#include "BrevixUI/SettingsRail/RailInkSurface.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include "BrevixCore/Presets/PresetFile.h"
#include "Platform/Text/BlankTrim.h"
#include "Platform/Threads/ThenOn.h"

#include <QKeyEvent>
#include <QPainter>
#include <QShowEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <charconv>
#include <limits>

namespace {

// Spaces (of any width) and tabs, not line breaks: those stay part of the name as typed.
// A whole number: an optional sign, then ASCII digits only, within a 64-bit signed integer.
std::optional<qint64> wholeNumber(const QString& word)
{
    QByteArray digits = word.toLatin1();
    if (word.isEmpty() || QString::fromLatin1(digits) != word)
        return std::nullopt;
    if (digits.startsWith('+'))
        digits.remove(0, 1);
    const qsizetype firstDigit = digits.startsWith('-') ? 1 : 0;
    if (digits.size() == firstDigit)
        return std::nullopt;
    for (qsizetype i = firstDigit; i < digits.size(); ++i) {
        if (digits.at(i) < '0' || digits.at(i) > '9')
            return std::nullopt;
    }
    qint64 value = 0;
    const auto [end, error] = std::from_chars(digits.constData(), digits.constData() + digits.size(), value);
    if (error != std::errc() || end != digits.constData() + digits.size())
        return std::nullopt;
    return value;
}

std::optional<QString> firstOutputID(const CompressionSettings& settings)
{
    if (settings.outputs.isEmpty())
        return std::nullopt;
    return settings.outputs.first().id;
}

}

PresetEditorWindow::PresetEditorWindow(const QString& name, const CompressionSettings& settings, bool showsAdvanced,
                                       SaveAction onSave, std::function<void()> onCancel,
                                       std::shared_ptr<ModelDialogs> dialogs, DefaultsStore& store, QWidget* parent)
    : QWidget(parent),
      m_name(name),
      m_settings(settings),
      m_editingOutputID(firstOutputID(settings)),
      m_showsAdvanced(showsAdvanced),
      m_opened(settings),
      m_onSave(std::move(onSave)),
      m_onCancel(std::move(onCancel)),
      m_dialogs(std::move(dialogs)),
      m_store(store)
{
    MainThread::require("PresetEditorWindow");
    setMinimumSize(contentWidth, minimumContentHeight);
    setMaximumWidth(contentWidth);
    // The rail's controls in the sections take the canvas's quiet ink.
    RailInkSurface::set(this, QStringLiteral("canvas"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("presetColumn"));
    m_columnLayout = new QVBoxLayout(column);
    m_columnLayout->setContentsMargins(columnSidePadding, columnEndPadding, columnSidePadding, columnEndPadding);
    m_columnLayout->setSpacing(0);
    m_columnLayout->setAlignment(Qt::AlignTop);
    m_scroller = new ScrollIfInteractive(std::nullopt, Qt::Vertical, column, this);
    layout->addWidget(m_scroller, 1);

    m_footer = new PresetEditorFooter(store, this);
    layout->addWidget(m_footer);
    connect(m_footer->duplicateButton(), &QAbstractButton::clicked, this, &PresetEditorWindow::duplicate);
    connect(m_footer->exportButton(), &QAbstractButton::clicked, this, &PresetEditorWindow::exportPreset);
    connect(m_footer->importButton(), &QAbstractButton::clicked, this, &PresetEditorWindow::importPreset);
    connect(m_footer->cancelButton(), &QAbstractButton::clicked, this, &PresetEditorWindow::cancel);
    connect(m_footer->saveButton(), &QAbstractButton::clicked, this, &PresetEditorWindow::save);
    m_footer->setSaveEnabled(canSave());
    m_form = new PresetEditorForm(*this, store);
}

PresetEditorWindow::~PresetEditorWindow()
{
    // The sections' controls read this window's state while they go (a hidden choice asks for its
    // selection): they go first, while the state is still here.
    delete m_scroller;
}

QString PresetEditorWindow::duplicatedName(const QString& name)
{
    const QString trimmed = BlankTrim::trimmed(name);
    // The last piece between single spaces (the trimmed name ends in none).
    const QString last = trimmed.mid(trimmed.lastIndexOf(QLatin1Char(' ')) + 1);
    const std::optional<qint64> number = wholeNumber(last);
    // The largest number has no next one in range: the name is numbered afresh instead.
    if (!number || *number == std::numeric_limits<qint64>::max())
        return trimmed + QStringLiteral(" 2");
    return BlankTrim::trimmed(trimmed.chopped(last.size())) + QLatin1Char(' ') + QString::number(*number + 1);
}

QString PresetEditorWindow::titleFor(const QString& name)
{
    const QString shown = singleLine(name).trimmed();
    return shown.isEmpty() ? blankTitle : shown;
}

void PresetEditorWindow::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    m_footer->setSaveEnabled(canSave());
    emit nameChanged();
}

void PresetEditorWindow::setSettings(const CompressionSettings& settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    emit settingsChanged();
}

void PresetEditorWindow::setEditingOutputID(const std::optional<QString>& id)
{
    if (id == m_editingOutputID)
        return;
    m_editingOutputID = id;
    emit editingOutputIDChanged();
}

void PresetEditorWindow::setShowsAdvanced(bool shows)
{
    if (shows == m_showsAdvanced)
        return;
    m_showsAdvanced = shows;
    emit showsAdvancedChanged();
}

void PresetEditorWindow::setProblem(const std::optional<QString>& problem)
{
    if (problem == m_problem)
        return;
    m_problem = problem;
    m_footer->setProblem(problem);
    emit problemChanged();
}

bool PresetEditorWindow::canSave() const
{
    return !m_name.trimmed().isEmpty();
}

void PresetEditorWindow::duplicate()
{
    MainThread::require("PresetEditorWindow::duplicate");
    setName(duplicatedName(m_name));
    // The copy is a preset of its own: saving it must leave the one it came from as it is.
    m_savesAsNew = true;
}

void PresetEditorWindow::exportPreset()
{
    MainThread::require("PresetEditorWindow::exportPreset");
    if (!m_dialogs)
        return;
    // A new id each time: two exports are two presets when they come back.
    const CustomPreset preset{CustomPreset::freshID(), m_name, m_settings, CustomPreset::currentAppVersion()};
    const std::optional<ModelDialogs::SaveFileChoice> choice = m_dialogs->chooseFileToSave(PresetFileRequests::save(preset));
    if (!choice)
        return;
    if (const std::optional<PlatformError> error = PresetFileRequests::write(preset, *choice))
        setProblem(writeProblem + error->text);
    else
        setProblem(std::nullopt);
}

void PresetEditorWindow::importPreset()
{
    MainThread::require("PresetEditorWindow::importPreset");
    if (!m_dialogs || m_importing)
        return;
    const std::optional<QString> path = m_dialogs->chooseFileToOpen(PresetFileRequests::open());
    if (!path)
        return;
    m_importing = true;
    m_footer->importButton()->setEnabled(false);
    // A preset file may be large: it is read off the main thread, and the answer lands here only
    // while the window is still open.
    ThenOn::then(QtConcurrent::run([path = *path] { return PresetFile::read(path); }), this,
                 [this](const std::variant<CustomPreset, PresetFile::Problem>& read) {
            m_importing = false;
            m_footer->importButton()->setEnabled(true);
            if (const auto* problem = std::get_if<PresetFile::Problem>(&read)) {
                setProblem(readProblem + PresetFile::text(*problem));
            } else {
                // Its id and version are the file's business; the output being edited stays
                // chosen, and the sections fall back when the new settings lack it.
                const CustomPreset& preset = std::get<CustomPreset>(read);
                setName(preset.name);
                setSettings(preset.settings);
                setProblem(std::nullopt);
            }
            emit importFinished();
        });
}

void PresetEditorWindow::save()
{
    MainThread::require("PresetEditorWindow::save");
    if (!canSave() || !m_onSave)
        return;
    m_onSave(m_name, m_settings, m_savesAsNew);
}

void PresetEditorWindow::cancel()
{
    MainThread::require("PresetEditorWindow::cancel");
    if (m_onCancel)
        m_onCancel();
}

void PresetEditorWindow::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        cancel();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        save();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PresetEditorWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        setFocus(Qt::OtherFocusReason);
}

bool PresetEditorWindow::focusNextPrevChild(bool next)
{
    return ReadingOrder::moveFocus(this, next) || QWidget::focusNextPrevChild(next);
}

void PresetEditorWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("canvas")));
}
