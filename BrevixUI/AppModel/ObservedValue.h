#pragma once
// The compare-and-emit rule of observed properties: a stored value tells its observers only when
// it really changes, so that views redraw only for real changes. Values compare with their own
// equality (field by field; shared pointers and task handles by identity).

#include <utility>

// Stores `value` in `field` and emits `changed` on `owner` when the two differed; returns whether
// they did. An equal value is left unstored, so nothing observable happens.
template<typename Owner, typename Field, typename Value>
bool assignObserved(Owner& owner, Field& field, Value&& value, void (Owner::*changed)())
{
    if (field == value)
        return false;
    field = std::forward<Value>(value);
    (owner.*changed)();
    return true;
}

// Changes part of `field` in place and emits `changed` once, without comparing: an in-place edit
// is a change whatever it did.
template<typename Owner, typename Field, typename Edit>
void editObserved(Owner& owner, Field& field, Edit&& edit, void (Owner::*changed)())
{
    std::forward<Edit>(edit)(field);
    (owner.*changed)();
}
