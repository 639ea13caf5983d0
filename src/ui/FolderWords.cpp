/*
 * Builds the texts that name a folder, from its path and the card it is on. folderWords() picks
 * the words; folderLineText() adds the path or the note that the card is out, and leaves the
 * fitting to cutToFit(), which useCardText() shares. Names pass through shownName() before they
 * are joined, cut or escaped. Nothing is kept between calls.
 */
#include "FolderWords.h"

#include "ShownName.h"

#include <QDir>
#include <QFontMetrics>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace ui {
namespace {

const QString savesTo = u"Saves to: "_s;
const QString notIn = u" \u2014 not in the computer"_s;

// before, text and after in one line of width pixels, text cut by mode where
// they do not fit. Advances do not add up at every scale: the whole line is
// measured, and cut shorter by what still sticks out.
QString cutToFit(const QFontMetrics &metrics, int width, const QString &before, const QString &text,
                 const QString &after, Qt::TextElideMode mode)
{
    QString line = before + text + after;
    // Where before and after take 100 of 300 pixels, text gets 200; if the line then measures 303,
    // the next try gets 197.
    for (int room = width - metrics.horizontalAdvance(before + after);
         metrics.horizontalAdvance(line) > width && room > 0;
         room -= metrics.horizontalAdvance(line) - width)
        line = before + metrics.elidedText(text, mode, room) + after;
    return line;
}

} // namespace

QStringList pathLines(const QString &path)
{
    constexpr qsizetype lineLength = 60;
    QStringList lines{QString()};
    for (qsizetype start = 0; start < path.size();) {
        const qsizetype separator = path.indexOf(QDir::separator(), start);
        const qsizetype end = separator < 0 ? path.size() : separator + 1;
        // A line of 50 characters takes a name of 10, its separator counted, but not one of 11. An
        // empty line takes a name of any length.
        if (!lines.last().isEmpty() && lines.last().size() + end - start > lineLength)
            lines.append(QString());
        lines.last() += QStringView(path).sliced(start, end - start);
        start = end;
    }
    return lines;
}

// Left to itself, a tooltip would break a path at any space or hyphen.
QString plainToolTip(QStringList lines)
{
    // Escaped before the join, so that the line breaks put between them below stay markup.
    for (QString &line : lines)
        line = line.toHtmlEscaped();
    return u"<p style=\"white-space:pre\">"_s + lines.join(u"<br>"_s) + u"</p>"_s;
}

void nameFolder(QWidget *button, const QStringList &sentences, const QString &folderPath)
{
    const QString shown = shownName(folderPath);
    button->setToolTip(plainToolTip(sentences + pathLines(shown)));
    button->setAccessibleDescription(sentences.join(u' ') + u' ' + shown);
}

QString cardName(const Volume &card)
{
    return shownName(card.name.isEmpty() ? QDir::toNativeSeparators(card.path) : card.name);
}

QString folderWords(const QString &path, const std::optional<Volume> &card)
{
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(path));
    if (card) {
        QString named = card->name.isEmpty() ? u"the card"_s : u"the card "_s + cardName(*card);
        if (folder == QDir::cleanPath(card->path))
            return named;
        // Both go in by one arg() call, so that a "%2" in the folder's own name is left as it is.
        return u"the folder %1 on %2"_s.arg(shownName(folder.section(u'/', -1)), named);
    }
    if (folder == QDir::homePath())
        return u"your home folder"_s;
    return {};
}

FolderLineText folderLineText(const QFontMetrics &metrics, int width, const QString &folderPath,
                              const std::optional<Volume> &card, bool cardIn)
{
    const QString words = folderWords(folderPath, card);
    const QString path = shownName(folderPath);
    if (words.isEmpty())
        return {cutToFit(metrics, width, savesTo, path, {}, Qt::ElideMiddle), savesTo + path};
    if (card && !cardIn)
        return {cutToFit(metrics, width, savesTo, words, notIn, Qt::ElideRight),
                savesTo + words + notIn};
    const QString whole = savesTo + words + u" ("_s + path + u')';
    if (metrics.horizontalAdvance(whole) <= width)
        return {whole, whole};
    // The line drops the path here; the screen reader still gets it.
    return {cutToFit(metrics, width, savesTo, words, {}, Qt::ElideRight), whole};
}

// The "&" is doubled after the cut, so that the text is measured as the button shows it and no
// pair is split.
QString useCardText(const QFontMetrics &metrics, int width, const Volume &card)
{
    // "&" marks a shortcut on a button; "&&" shows one "&".
    return cutToFit(metrics, width, u"Use "_s, cardName(card), {}, Qt::ElideRight)
        .replace(u'&', u"&&"_s);
}

} // namespace ui
