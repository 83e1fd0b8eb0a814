// A value the owner keeps, as a control sees it: read it, write it. The control never keeps a
// copy, so the owner's value is the only one.
#pragma once

#include <QString>

#include <functional>

template <typename T>
struct RailBinding
{
    std::function<T()> get;
    std::function<void(const T&)> set;
};

// One option of a choice: its value (its identity in the list, so the values of one list are
// distinct), the word shown, and a sentence about it that the caller may use elsewhere.
template <typename T>
struct RailOption
{
    T value;
    QString label;
    QString tip;
};
