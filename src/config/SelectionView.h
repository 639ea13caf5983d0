#pragma once

#include "OptionGroups.h"

#include <QString>

namespace config {

// What restoring and writing the selection need of the window.
class SelectionView
{
public:
    virtual ~SelectionView() = default;
    virtual bool isChecked(const OptionButton &button) const = 0;
    // Unchecks the other buttons of the button's group.
    virtual void check(const OptionButton &button) = 0;
    virtual void setCaption(const QString &caption) = 0;
    virtual QString caption() const = 0;
};

} // namespace config
