/*
 * Lets tests work with selections without a window. Buttons are known by their address in
 * config::optionGroups, both in the generated selections and in the view's set of checked ones, so
 * a copy of a button would not be recognised.
 */
#pragma once

#include "RestoreSelection.h"
#include "TestSupport.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace testsupport {

// Every selection there is: one button of each group, in every combination.
inline QList<config::Selection> allSelections()
{
    QList<config::Selection> selections;
    // The loops bind by reference because the selections keep the addresses. The last group varies
    // fastest: groups of 2, 3 and 2 buttons would give 12 selections.
    for (const config::OptionButton &motion : config::optionGroups[0].buttons)
        for (const config::OptionButton &frameSize : config::optionGroups[1].buttons)
            for (const config::OptionButton &frequency : config::optionGroups[2].buttons)
                selections.append({&motion, &frameSize, &frequency});
    return selections;
}

// Stands in for the window: one checked button per group, and the caption.
class RecordingView : public config::SelectionView
{
public:
    bool isChecked(const config::OptionButton &button) const override
    {
        return checked.contains(&button);
    }
    void check(const config::OptionButton &button) override
    {
        for (const config::OptionGroup &group : config::optionGroups) {
            if (std::ranges::any_of(group.buttons, [&](const auto &b) { return &b == &button; })) {
                for (const config::OptionButton &other : group.buttons)
                    checked.remove(&other);
            }
        }
        // Inserted after its group is cleared, since that loop removes this button too.
        checked.insert(&button);
    }
    void setCaption(const QString &text) override { windowCaption = text; }
    QString caption() const override { return windowCaption; }

    QStringList checkedCaptions() const
    {
        QStringList captions;
        for (const config::OptionButton *button : config::checkedSelection(*this))
            captions.append(button->caption);
        return captions;
    }

    // Open to tests, which can set states that check() would not leave, such as two buttons of one
    // group.
    QSet<const config::OptionButton *> checked;
    QString windowCaption = designCaption;
};

} // namespace testsupport
