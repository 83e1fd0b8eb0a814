#pragma once
// The contact sheet as assistive technology sees it: the sheet holds one child per picture, each
// a button named by its spoken summary, selected when ticked in select mode, with its hint and
// a default action that opens the picture, or picks it in select mode. The children are made on
// demand, when a reader first asks for one, so a long batch costs nothing until read.

#include <QAccessibleWidget>
#include <QHash>

class ContactSheetView;

class SheetAccessible : public QAccessibleWidget {
public:
    explicit SheetAccessible(ContactSheetView* sheet);
    ~SheetAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // Installed once for the application.
    static QAccessibleInterface* factory(const QString& className, QObject* object);

private:
    ContactSheetView* sheet() const;
    mutable QHash<int, QAccessible::Id> m_tiles; // by picture id
};
