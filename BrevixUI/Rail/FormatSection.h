// The Format group's body: the six formats as one segmented choice. In the batch scope it shows
// and sets the edited output's format (the selected extra output's, else the batch's); in the
// picture scope it sets the picture's own format, even one equal to the batch's, and then shows
// the batch's format with a way back to it.
#pragma once

#include "BrevixCore/Settings/OutputFormat.h"
#include "BrevixUI/AppModel/RailScope.h"
#include "BrevixUI/Rail/RailSectionBody.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"

class DefaultsStore;
class RailOwnNote;

class FormatSection : public RailSectionBody {
    Q_OBJECT

public:
    FormatSection(AppModel& model, DefaultsStore& store, RailScope scope, QWidget* parent = nullptr);

    RailSegmented<OutputFormat>* choice() const;
    RailOwnNote* ownNote() const; // none unless the picture has a format of its own

protected:
    QList<RailPiece> pieces() override;

private:
    QWidget* makeChoice();

    DefaultsStore& m_store;
    RailScope m_scope;
};
