/*
 * Takes a logo from the file panel to the open edit in three steps: choose() asks for a path,
 * load() reads it on a worker, and apply() writes the result on the main thread. A small named
 * child of the model stands for the read in progress, and deleting it is how a newer choice or a
 * closed editor abandons the read.
 */
#include "BrevixUI/WatermarkEditor/LogoChoosing.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarks.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "Platform/Threads/ThenOn.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace {

const QString loadName = QStringLiteral("watermark.logoLoad");

// A future that is already cancelled and finished, so callers can hold or wait on it like one from
// a real read.
QFuture<void> nothing()
{
    QPromise<void> promise;
    QFuture<void> future = promise.future();
    promise.start();
    future.cancel();
    promise.finish();
    return future;
}

}

namespace LogoChoosing {

QString refusal(const QString& path)
{
    return QFileInfo(path).fileName() + QStringLiteral(" isn\u2019t an image this app can open.");
}

void apply(AppModel& model, const QString& path, const std::optional<Watermark::Logo>& logo)
{
    MainThread::require("LogoChoosing::apply");
    // Fetched now and not when the read began, so changes made to the mark during the read are
    // kept.
    std::optional<WatermarkEditing> editing = model.editingWatermark();
    if (!editing)
        return;
    // A refused file leaves the mark's present picture in place.
    if (!logo) {
        model.watermarkEditing().setWatermarkProblem(AppModel::WatermarkProblem::content(refusal(path)));
        return;
    }
    editing->mark.image = logo->data;
    editing->mark.imageName = logo->name;
    editing->mark.imageType = logo->type;
    model.setEditingWatermark(editing);
    // Also when the same logo is chosen again and the edit does not change: the file was read.
    model.watermarkEditing().setWatermarkProblem(std::nullopt);
}

QFuture<void> load(AppModel& model, const QString& path)
{
    MainThread::require("LogoChoosing::load");
    // A newer choice wins over one still being read: the older read's result is dropped.
    const QList<QObject*> older = model.findChildren<QObject*>(loadName, Qt::FindDirectChildrenOnly);
    qDeleteAll(older);

    // Lives while the read runs; closing the editor ends it, and with it the read's result.
    auto* reading = new QObject(&model);
    // The name is how the next load() finds this object among the model's children.
    reading->setObjectName(loadName);
    // deleteLater() acts only once the event loop gets to it, so a result could still arrive after
    // the editor closed. The shared flag rejects it, even if another edit has been opened by then.
    auto open = std::make_shared<bool>(true);
    QObject::connect(&model, &AppModel::editingWatermarkChanged, reading,
                     [&model, reading, open] {
                         // Ordinary changes to the open edit come through here too and must not
                         // end the read.
                         if (model.editingWatermark())
                             return;
                         *open = false;
                         reading->deleteLater();
                     });
    return ThenOn::then(QtConcurrent::run([path] { return Watermark::loadLogo(path); }), reading,
                        [&model, reading, open, path](const std::optional<Watermark::Logo>& logo) {
                            reading->deleteLater();
                            if (*open)
                                apply(model, path, logo);
                        });
}

QFuture<void> choose(AppModel& model)
{
    MainThread::require("LogoChoosing::choose");
    if (!model.editingWatermark())
        return nothing();
    const std::optional<QString> path = model.watermarks().chooseWatermarkLogo();
    if (!path)
        return nothing();
    return load(model, *path);
}

}
