#pragma once
// What every area of the app model shares: the model it belongs to, and the thread-checked reads
// and compare-and-emit writes of its stored properties (see ObservedValue.h). An area is a QObject
// of its own, so that its change signals are declared in its own header; the model owns it for
// its whole life and hands it out by reference.

#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/AppModel/ObservedValue.h"

#include <QObject>

#include <utility>

class AppModel;

class AppModelArea : public QObject
{
public:
    // An area takes this constructor as its own (using AppModelArea::AppModelArea).
    explicit AppModelArea(AppModel& model) : m_model(model) {}
    AppModelArea(const AppModelArea&) = delete;
    AppModelArea& operator=(const AppModelArea&) = delete;

protected:

    AppModel& model() const { return m_model; }

    template<typename T>
    T& use(T& field) const
    {
        MainThread::require("AppModel");
        return field;
    }
    template<typename Owner, typename T, typename V>
    bool assign(T& field, V&& value, void (Owner::*changed)())
    {
        MainThread::require("AppModel");
        return assignObserved(static_cast<Owner&>(*this), field, std::forward<V>(value), changed);
    }

private:
    AppModel& m_model;
};
