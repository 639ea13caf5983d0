/*
 * Turns saved lines into checked buttons, and reads the checked buttons back as a Selection.
 * Restoring checks the defaults first, so a group whose line matches no button keeps its default;
 * each line then passes through the view's caption before it is compared.
 */
#include "RestoreSelection.h"

#include "PlatformError.h"
#include "SavedLines.h"

namespace config {

void checkDefaults(SelectionView &view)
{
    for (const OptionButton *button : defaultSelection())
        view.check(*button);
}

Selection checkedSelection(const SelectionView &view)
{
    Selection selection = defaultSelection();
    for (std::size_t group = 0; group < optionGroups.size(); ++group) {
        for (const OptionButton &button : optionGroups[group].buttons) {
            if (view.isChecked(button))
                selection[group] = &button;
        }
    }
    return selection;
}

void restoreSelection(SelectionView &view, const Folder &folder)
{
    checkDefaults(view);
    if (const std::optional<QByteArrayList> lines = readSavedLines(folder))
        restoreFromLines(view, *lines);
}

void restoreFromLines(SelectionView &view, const QByteArrayList &lines)
{
    for (std::size_t group = 0; group < optionGroups.size(); ++group) {
        // Lines are checked group by group, so with one saved line the first group is restored
        // before the second throws with index 1.
        if (qsizetype(group) >= lines.size())
            throw PlatformError::listIndexOutOfBounds(qsizetype(group));
        // Latin-1 keeps every byte as one character, so the comparison stays byte for byte.
        view.setCaption(QString::fromLatin1(lines.at(qsizetype(group))));
        const QByteArray shown = view.caption().toLatin1();
        for (const OptionButton &button : optionGroups[group].buttons) {
            if (shown == button.line)
                view.check(button);
        }
    }
    // Reached only when no line was missing; after a throw the caption keeps the last line set, if
    // any.
    view.setCaption(QString::fromLatin1(restoredCaption));
}

} // namespace config
