#include "BrevixUI/Views/App/WidgetModelDialogs.h"

#include "BrevixUI/Look/DialogLook.h"
#include "Platform/Bundle/AppIdentity.h"
#include "Platform/Desktop/PortalFileChooser.h"
#include "Platform/Types/UniformType.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMessageBox>

#include <memory>

WidgetModelDialogs::WidgetModelDialogs(QWidget* parent)
    : m_parent(parent)
{
}

void WidgetModelDialogs::warn(const QString& text)
{
    QMessageBox alert(QMessageBox::Warning, QString(), text, QMessageBox::Ok, m_parent);
    DialogLook::alert(alert);
    alert.exec();
}

QFileDialog* WidgetModelDialogs::makeSaveFolderPanel(const std::optional<QString>& startFolder, bool alwaysSaveHere,
                                                     QWidget* parent)
{
    auto* panel = new QFileDialog(parent);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setWindowTitle(QStringLiteral("Choose a folder"));
    DialogLook::panel(*panel, saveFolderMessage);
    panel->setOption(QFileDialog::ShowDirsOnly);
    panel->setFileMode(QFileDialog::Directory);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setLabelText(QFileDialog::Accept, saveFolderPrompt);
    if (startFolder && QDir(*startFolder).exists())
        panel->setDirectory(*startFolder);

    // The check box sits 20 in from the left and 12 below the file list, in a row of its own that
    // follows the panel's width.
    auto* accessory = new QWidget(panel);
    auto* row = new QHBoxLayout(accessory);
    row->setContentsMargins(20, 12, 20, 12);
    auto* box = new QCheckBox(alwaysSaveHereTitle, accessory);
    box->setObjectName(QStringLiteral("alwaysSaveHere"));
    box->setChecked(alwaysSaveHere);
    row->addWidget(box);
    row->addStretch();
    if (auto* grid = qobject_cast<QGridLayout*>(panel->layout()))
        grid->addWidget(accessory, grid->rowCount(), 0, 1, grid->columnCount());
    else
        panel->layout()->addWidget(accessory);
    return panel;
}

namespace {

QString portalParent(const QWidget* parent);

}

std::optional<ModelDialogs::FolderChoice> WidgetModelDialogs::chooseSaveFolder(const std::optional<QString>& startFolder,
                                                                              bool alwaysSaveHere)
{
    // The desktop's own folder chooser where its portal answers, "Always save here" among its
    // choices; the themed panel otherwise (no portal, or one that answered with an error).
    PortalFileChooser::Request asked;
    asked.directory = true;
    asked.title = saveFolderMessage;
    asked.acceptLabel = saveFolderPrompt;
    asked.checkBox = PortalFileChooser::Request::CheckBox{QStringLiteral("alwaysSaveHere"), alwaysSaveHereTitle,
                                                          alwaysSaveHere};
    if (const std::optional<PortalFileChooser::Result> chosen = PortalFileChooser::ask(asked, portalParent(m_parent))) {
        if (chosen->paths.isEmpty() || !QFileInfo(chosen->paths.constFirst()).isDir())
            return std::nullopt;
        const QString box = chosen->choices.value(QStringLiteral("alwaysSaveHere"));
        return FolderChoice{chosen->paths.constFirst(), box.isEmpty() ? alwaysSaveHere : box == QLatin1String("true")};
    }
    std::unique_ptr<QFileDialog> panel(makeSaveFolderPanel(startFolder, alwaysSaveHere, m_parent));
    if (panel->exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = panel->selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    const auto* box = panel->findChild<QCheckBox*>(QStringLiteral("alwaysSaveHere"));
    return FolderChoice{chosen.first(), box && box->isChecked()};
}

namespace {

// Every extension the type table names the types' files with, each once, as name patterns.
QStringList patternsOf(const QStringList& contentTypes)
{
    QStringList patterns;
    for (const QString& type : contentTypes)
        for (const QString& extension : UniformType::filenameExtensions(type))
            patterns.append(QStringLiteral("*.") + extension);
    patterns.removeDuplicates();
    return patterns;
}

QString filterOf(const QStringList& patterns)
{
    if (patterns.isEmpty())
        return {};
    return WidgetModelDialogs::filterTitle(patterns) + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
        + QStringLiteral(")");
}

}

QString WidgetModelDialogs::nameFilter(const QStringList& contentTypes)
{
    return filterOf(patternsOf(contentTypes));
}

QString WidgetModelDialogs::filterTitle(const QStringList& patterns)
{
    if (patterns.contains(QStringLiteral("*.brevixpreset")))
        return AppIdentity::name() + QStringLiteral(" presets");
    if (patterns == QStringList{QStringLiteral("*.json")})
        return QStringLiteral("JSON files");
    return QStringLiteral("Images");
}

QString WidgetModelDialogs::extensionFilter(const QString& extension)
{
    return filterOf({QStringLiteral("*.") + extension});
}

QStringList WidgetModelDialogs::openFilters(const OpenFileRequest& request)
{
    QStringList filters;
    QStringList patterns = patternsOf(request.contentTypes);
    if (!request.fileExtension.isEmpty()) {
        const QString own = QStringLiteral("*.") + request.fileExtension;
        filters.append(filterOf({own}));
        patterns.removeAll(own);
    }
    if (const QString others = filterOf(patterns); !others.isEmpty())
        filters.append(others);
    return filters;
}

namespace {

// The portal's filters for a panel offering these named filters, in their order: each filter's
// name and its patterns ("Tessary presets" and "*.brevixpreset").
QList<PortalFileChooser::Filter> portalFilters(const QStringList& filters)
{
    QList<PortalFileChooser::Filter> wire;
    for (const QString& filter : filters) {
        const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
        if (filter.isEmpty() || open < 0)
            continue;
        QString patterns = filter.mid(open);
        patterns.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        wire.append({filter.left(open).trimmed(), patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)});
    }
    return wire;
}

QString portalParent(const QWidget* parent)
{
    if (!parent || !parent->window()->isVisible())
        return {};
    return PortalFileChooser::windowIdentifier(QGuiApplication::platformName(), parent->window()->winId());
}

}

std::optional<QString> WidgetModelDialogs::chooseFileToOpen(const OpenFileRequest& request)
{
    // The desktop's own chooser where its portal answers; Qt's panel otherwise.
    PortalFileChooser::Request asked;
    asked.title = request.message;
    asked.acceptLabel = request.prompt;
    asked.filters = portalFilters(openFilters(request));
    // Only a regular file is opened: a folder, a FIFO or a device chosen by name is not, or is
    // handed back for the caller to refuse in its own words.
    const auto opened = [&request](const QString& path) -> std::optional<QString> {
        if (path.isEmpty() || (!request.handsBackOtherFiles && !QFileInfo(path).isFile()))
            return std::nullopt;
        return path;
    };
    if (const std::optional<QStringList> chosen = PortalFileChooser::run(asked, portalParent(m_parent)))
        return opened(chosen->value(0));
    std::unique_ptr<QFileDialog> panel(makeOpenPanel(request, m_parent));
    if (panel->exec() != QDialog::Accepted)
        return std::nullopt;
    return opened(panel->selectedFiles().value(0));
}

QFileDialog* WidgetModelDialogs::makeOpenPanel(const OpenFileRequest& request, QWidget* parent)
{
    auto* panel = new QFileDialog(parent);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    DialogLook::panel(*panel, request.message);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setFileMode(QFileDialog::ExistingFile);
    if (!request.prompt.isEmpty())
        DialogLook::holdAcceptLabel(*panel, request.prompt);
    if (const QStringList filters = openFilters(request); !filters.isEmpty())
        panel->setNameFilters(filters);
    return panel;
}

std::optional<ModelDialogs::SaveFileChoice> WidgetModelDialogs::chooseFileToSave(const SaveFileRequest& request)
{
    PortalFileChooser::Request asked;
    asked.save = true;
    asked.currentName = request.suggestedName;
    asked.filters = portalFilters({!request.fileExtension.isEmpty() ? extensionFilter(request.fileExtension)
                                                                    : nameFilter(request.contentTypes)});
    if (const std::optional<QStringList> chosen = PortalFileChooser::run(asked, portalParent(m_parent))) {
        // The desktop's chooser asks before it replaces a file: a chosen existing file was agreed to.
        if (chosen->isEmpty())
            return std::nullopt;
        return SaveFileChoice{chosen->constFirst(), QFileInfo::exists(chosen->constFirst())};
    }
    QFileDialog panel(m_parent);
    panel.setOption(QFileDialog::DontUseNativeDialog);
    DialogLook::panel(panel, QString());
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setFileMode(QFileDialog::AnyFile);
    // The extension the file gets is the one its files are listed by, whatever the type says.
    if (!request.fileExtension.isEmpty())
        panel.setNameFilter(extensionFilter(request.fileExtension));
    else if (const QString filter = nameFilter(request.contentTypes); !filter.isEmpty())
        panel.setNameFilter(filter);
    if (!request.fileExtension.isEmpty())
        panel.setDefaultSuffix(request.fileExtension);
    else if (!request.contentTypes.isEmpty())
        panel.setDefaultSuffix(UniformType::preferredFilenameExtension(request.contentTypes.constFirst()));
    panel.selectFile(request.suggestedName);
    // The panel asks before an existing file is replaced; a yes is what replaceAgreed records.
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = panel.selectedFiles().constFirst();
    return SaveFileChoice{path, QFileInfo::exists(path)};
}
