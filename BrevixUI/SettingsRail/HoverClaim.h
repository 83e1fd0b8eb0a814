// Which element of a control the pointer is over, by id. Entering an element claims the hover;
// leaving clears it only while the element still holds it. When the pointer moves straight from
// one element to the next, the new element's enter therefore wins whichever of the two events
// arrives first.
#pragma once

#include <optional>

template <typename Id>
class HoverClaim {
public:
    const std::optional<Id>& current() const { return m_current; }
    bool holds(const Id& id) const { return m_current && *m_current == id; }

    // True when the hovered element changed.
    bool enter(const Id& id)
    {
        if (holds(id))
            return false;
        m_current = id;
        return true;
    }
    bool leave(const Id& id)
    {
        if (!holds(id))
            return false;
        m_current.reset();
        return true;
    }
    // The pointer left the whole control.
    bool clear()
    {
        if (!m_current)
            return false;
        m_current.reset();
        return true;
    }

private:
    std::optional<Id> m_current;
};
