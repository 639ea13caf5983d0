#pragma once

#include "RemovableVolumes.h"

#include <QString>
#include <QStringList>

#include <optional>

class QFontMetrics;
class QWidget;

namespace ui {

// The words in which the window names the folder the files go to: in its line,
// in tooltips and to a screen reader, each name from outside as shownName()
// shows it. None of them asks the folder anything.

// A folder's path in lines of at most 60 characters, each broken after a
// separator, as a reader splits a path; a longer name keeps a line of its own.
QStringList pathLines(const QString &path);

// A tooltip that shows its lines as they are, never as markup, broken only
// where they are.
QString plainToolTip(QStringList lines);

// Says in a button's tooltip and to a screen reader what it does (sentences)
// and where (the folder at folderPath).
void nameFolder(QWidget *button, const QStringList &sentences, const QString &folderPath);

// A card by its name, or by its path where it has none.
QString cardName(const Volume &card);

// The folder in the words of a file manager: a card by its name ("the card
// CARD4", "the folder DCIM on the card CARD4"), the home folder as such, any
// other folder by its path alone (no words).
QString folderWords(const QString &path, const std::optional<Volume> &card);

struct FolderLineText {
    // As the line shows it, in the width it has.
    QString shown;
    // Whole, for a screen reader.
    QString whole;
};

// "Saves to: " and the folder at folderPath, on card where it is on one, which may
// be out of the computer. A card's name shows whole where it fits, and is cut
// only at its end; the path follows only where it fits whole; a folder named
// by its path alone is shortened in the middle.
FolderLineText folderLineText(const QFontMetrics &metrics, int width, const QString &folderPath,
                              const std::optional<Volume> &card, bool cardIn);

// "Use CARD4" in width pixels at most, the name cut only at its end, with the
// "&" of a name shown as it is.
QString useCardText(const QFontMetrics &metrics, int width, const Volume &card);

} // namespace ui
