// What the QR kind's section offers and shows for a mark: the address and label fields, the
// Shape and Centre choices with their tips, and the initials with their font only while the
// centre is initials. Also the rule of the initials field: at most four characters as a reader
// counts them. Pure.
#pragma once

#include "BrevixCore/Watermark/Watermark.h"
#include "BrevixUI/SettingsRail/RailBinding.h"

#include <QList>
#include <QString>

namespace QRSectionText {

inline const QString address = QStringLiteral("Web address");
// A made-up site under the domain reserved for examples.
inline const QString addressPlaceholder = QStringLiteral("https://www.example.com/gallery");
inline const QString label = QStringLiteral("Label under the code");
inline const QString shape = QStringLiteral("Shape");
inline const QString centre = QStringLiteral("Centre");
inline const QString initials = QStringLiteral("Initials");

}

struct QRSectionPlan
{
    static constexpr int mostInitials = 4;
    static constexpr int captionWidth = 58;

    QString address;
    QString label;
    Watermark::QRShape shape = Watermark::QRShape::square;
    Watermark::QRCentre centre = Watermark::QRCentre::initials;
    bool showsInitials = false;
    QString initials;

    bool operator==(const QRSectionPlan&) const = default;

    static QRSectionPlan make(const Watermark& mark);

    static QList<RailOption<Watermark::QRShape>> shapeOptions();
    static QList<RailOption<Watermark::QRCentre>> centreOptions();

    // What the initials field keeps of a typed or pasted text: its first four characters.
    static QString keptInitials(const QString& typed);
};
