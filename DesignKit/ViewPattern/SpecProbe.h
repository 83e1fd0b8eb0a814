// Tags a key element of a view for the design-contract check: the tag becomes the widget's
// accessibility identifier (its object name), and the check reads back the element's frame, the
// text it shows and whether it is shown. Views retag whenever the shown text changes. Main thread.
#pragma once

#include <QList>
#include <QRectF>
#include <QString>

class QWidget;

namespace SpecProbe {

inline constexpr const char* textProperty = "specProbeText";

struct Fact
{
    QString tag;
    bool shown = false;
    QString text;
    QRectF frame; // in the root's coordinates
};

void tag(QWidget* view, const QString& tag, const QString& text);

// The tagged widgets under `root` (itself included), in tree order.
QList<Fact> facts(const QWidget* root);

}
