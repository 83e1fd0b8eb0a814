#pragma once
// What a drag brings that the stage takes: the local files among its URLs, in the order given.
// Other programs drag web addresses, remote and trash locations, plain text or a mix; only local
// files pass, and a drag with none is not accepted. Names are handed on as they are: the input
// channels check them.

#include <QList>
#include <QUrl>

class QMimeData;

namespace DropPayload {

QList<QUrl> localFiles(const QList<QUrl>& urls);
// None without data or without URLs.
QList<QUrl> localFiles(const QMimeData* data);

}
