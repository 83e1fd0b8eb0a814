#pragma once
// Shows files in the desktop's file manager, all selected in one window. The application gives
// the D-Bus version; without one nothing is shown. Called on the main thread.

#include <QStringList>

class FileReveal
{
public:
    virtual ~FileReveal() = default;

    // `paths` is never empty.
    virtual void reveal(const QStringList& paths) = 0;
};
