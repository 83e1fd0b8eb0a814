// A value the owner keeps, as a control sees it: read it, write it. The control never keeps a
// copy, so the owner's value is the only one.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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

// A choice control's options with the owner's binding: the words to show, which option the
// owner's value is (the first equal one, none when it matches no option) and the write of an
// option's value.
template <typename T>
class RailChoices {
public:
    RailChoices(QList<RailOption<T>> options, RailBinding<T> selection)
        : m_options(std::move(options)), m_selection(std::move(selection))
    {
    }

    const QList<RailOption<T>>& options() const { return m_options; }

    QStringList words() const
    {
        QStringList words;
        for (const RailOption<T>& option : m_options)
            words.append(option.label);
        return words;
    }

    std::optional<int> selectedIndex() const
    {
        const T current = m_selection.get();
        for (qsizetype i = 0; i < m_options.size(); ++i)
            if (m_options[i].value == current)
                return int(i);
        return std::nullopt;
    }

    void write(int index) const { m_selection.set(m_options[index].value); }

private:
    QList<RailOption<T>> m_options;
    RailBinding<T> m_selection;
};
