#pragma once
// What a drag brings that the stage takes: the local files among its URLs, in the order given.
// Other programs drag web addresses, remote and trash locations, plain text or a mix; only local
// files pass, and a drag with none is not accepted. Names are handed on as they are: the input
// channels check them.
//
// Tessary only reads what is dropped, so a drop is taken as a copy, or as a link when the source
// offers no copy; never as a move, which a file manager would honour by deleting the originals.

#include <QList>
#include <QUrl>
#include <Qt>

class QMimeData;

namespace DropPayload {

QList<QUrl> localFiles(const QList<QUrl>& urls);
// None without data or without URLs.
QList<QUrl> localFiles(const QMimeData* data);
// The action a drop is taken as among those the source offers; Qt::IgnoreAction when it offers
// neither a copy nor a link.
Qt::DropAction takenAs(Qt::DropActions offered);

}
