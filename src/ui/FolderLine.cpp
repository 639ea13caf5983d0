#include "FolderLine.h"

#include "Controls.h"
#include "FolderWords.h"
#include "ShownName.h"

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace ui {
namespace {

// Below the designed buttons, from the left edge of the first to the right
// edge of the last, in the buttons' font. "Change folder…" has the size of
// "Default setting" above it, whose painted face the style draws from its cache.
const QRect lineArea(96, 528, 472, 33);
const QRect changeFolderGeometry(584, 528, 225, 33);
constexpr int fontPixels = 19;
// The offers take the right end of the line's room, but leave the line
// enough for "Saves to: your home folder" and a short card's name.
constexpr int offerGap = 8;
constexpr int lineMinimum = 240;
constexpr int offerMinimum = 104;

int naturalWidth(const QPushButton *button, const QString &text)
{
    const QFontMetrics metrics = button->fontMetrics();
    return metrics.horizontalAdvance(text) + 2 * metrics.averageCharWidth() + 8;
}

} // namespace

FolderLine::FolderLine(QWidget *canvas, QStyle *focusRingStyle, RemovableVolumes &volumes,
                       QObject *parent)
    : QObject(parent), m_volumes(volumes), m_present(volumes.list()),
      m_line(place(new QLabel(canvas), "FolderLine"_L1, lineArea, fontPixels)),
      m_changeFolder(addButton(canvas, "ChangeFolder"_L1, changeFolderGeometry,
                               u"Change folder\u2026"_s, focusRingStyle, fontPixels)),
      m_focusRingStyle(focusRingStyle)
{
    m_line->setTextFormat(Qt::PlainText);
    m_line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QString hint = u"Choose another folder to save into, such as a memory card."_s;
    m_changeFolder->setToolTip(hint);
    m_changeFolder->setAccessibleDescription(hint);
}

void FolderLine::showFolder(const QString &path)
{
    m_path = path;
    m_card = RemovableVolumes::holding(m_present, path);
    m_cardIn = m_card.has_value();
    layOut();
}

void FolderLine::follow()
{
    // The table changes with every mount on the machine, a card or not.
    QList<Volume> present = m_volumes.list();
    if (present == m_present)
        return;
    m_present = std::move(present);
    if (m_card) {
        const auto again = std::find_if(m_present.begin(), m_present.end(),
                                        [&](const Volume &v) { return v.path == m_card->path; });
        m_cardIn = again != m_present.end();
        // Put back, it is the card at that place now.
        if (m_cardIn)
            m_card = *again;
    }
    layOut();
}

std::optional<Volume> FolderLine::offeredBy(const QObject *control) const
{
    const auto offer = m_offers.constFind(control);
    return offer == m_offers.cend() ? std::nullopt : std::optional(*offer);
}

// Every volume in the computer but the one the files go to.
QList<Volume> FolderLine::offered() const
{
    const std::optional<Volume> holder = RemovableVolumes::holding(m_present, m_path);
    QList<Volume> cards = m_present;
    if (holder && m_cardIn)
        cards.removeIf([&](const Volume &v) { return v.path == holder->path; });
    return cards;
}

void FolderLine::layOut()
{
    const QList<Volume> cards = offered();
    m_offers.clear();
    // As many buttons as fit, the last of them a menu of the rest where not all do.
    const int room = lineArea.width() - lineMinimum;
    const qsizetype fitting = (room + offerGap) / (offerMinimum + offerGap);
    const auto buttons = std::size_t(cards.size() <= fitting ? cards.size() : fitting - 1);
    QList<QWidget *> shown;
    std::vector<int> widths;
    for (std::size_t i = 0; i < buttons; ++i) {
        QPushButton *button = offerButton(i);
        const Volume &card = cards[qsizetype(i)];
        m_offers.insert(button, card);
        shown.append(button);
        widths.push_back(naturalWidth(button, u"Use "_s + cardName(card)));
    }
    if (buttons < std::size_t(cards.size())) {
        QPushButton *more = moreCardsButton();
        m_moreCardsMenu->clear();
        for (qsizetype i = qsizetype(buttons); i < cards.size(); ++i) {
            QAction *use = m_moreCardsMenu->addAction(
                QString(u"Use "_s + cardName(cards[i])).replace(u'&', u"&&"_s));
            connect(use, &QAction::triggered, this, [this, use] { Q_EMIT cardTaken(use); });
            m_offers.insert(use, cards[i]);
        }
        shown.append(more);
        widths.push_back(naturalWidth(more, more->text()));
    }
    // Each takes what its name needs, and shares the room where they need more.
    const int gaps = offerGap * int(std::max<qsizetype>(shown.size() - 1, 0));
    if (std::accumulate(widths.begin(), widths.end(), 0) + gaps > room)
        std::fill(widths.begin(), widths.end(),
                  (room - gaps) / int(std::max<qsizetype>(shown.size(), 1)));
    int left = lineArea.right() + 1 - std::accumulate(widths.begin(), widths.end(), 0) - gaps;
    const int lineWidth = shown.isEmpty() ? lineArea.width() : left - offerGap - lineArea.left();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        auto *button = static_cast<QPushButton *>(shown[i]);
        button->setGeometry(left, lineArea.top(), widths[std::size_t(i)], lineArea.height());
        left += widths[std::size_t(i)] + offerGap;
        if (const std::optional<Volume> card = offeredBy(button))
            nameOffer(button, *card);
        const bool appears = button->isHidden() && m_line->window()->isVisible();
        button->show();
        // A screen reader tells of an offer that comes while the window is open.
        if (appears) {
            QAccessibleEvent alert(button, QAccessible::Alert);
            QAccessible::updateAccessibility(&alert);
        }
    }
    for (QPushButton *button : m_offerButtons)
        if (!shown.contains(button))
            button->hide();
    if (m_moreCards && !shown.contains(m_moreCards))
        m_moreCards->hide();
    keepTabOrder(shown);

    m_line->setGeometry(lineArea.adjusted(0, 0, lineWidth - lineArea.width(), 0));
    const FolderLineText text =
        folderLineText(m_line->fontMetrics(), m_line->width(), m_path, m_card, m_cardIn);
    m_line->setText(text.shown);
    const QString shownPath = shownName(m_path);
    QStringList tip = pathLines(shownPath);
    if (m_card && !m_cardIn)
        tip.prepend(u"The card is not in the computer: put it back in to save there."_s);
    m_line->setToolTip(plainToolTip(tip));
    m_line->setAccessibleName(text.whole);
    m_line->setAccessibleDescription(shownPath);
}

// In the width the button has, and whole for a screen reader.
void FolderLine::nameOffer(QPushButton *button, const Volume &card)
{
    const QFontMetrics metrics = button->fontMetrics();
    button->setText(
        useCardText(metrics, button->width() - 2 * metrics.averageCharWidth() - 8, card));
    const QString words = folderWords(card.path, card);
    const QString native = shownName(QDir::toNativeSeparators(card.path));
    const QStringList sentences{u"Save to "_s + words + u" from the next press on."_s,
                                u"Nothing is written before that."_s};
    button->setAccessibleName(u"Use "_s + words);
    button->setToolTip(plainToolTip(sentences + pathLines(native)));
    button->setAccessibleDescription(sentences.join(u' ') + u' ' + native);
}

QPushButton *FolderLine::offerButton(std::size_t index)
{
    while (m_offerButtons.size() <= index) {
        QPushButton *button = addButton(m_line->parentWidget(), "UseCard"_L1, lineArea, QString(),
                                        m_focusRingStyle, fontPixels);
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, button] { Q_EMIT cardTaken(button); });
        m_offerButtons.push_back(button);
    }
    return m_offerButtons[index];
}

QPushButton *FolderLine::moreCardsButton()
{
    if (!m_moreCards) {
        m_moreCards = addButton(m_line->parentWidget(), "MoreCards"_L1, lineArea,
                                u"More cards\u2026"_s, m_focusRingStyle, fontPixels);
        m_moreCards->hide();
        m_moreCardsMenu = new QMenu(m_moreCards);
        m_moreCards->setMenu(m_moreCardsMenu);
        m_moreCards->setAccessibleDescription(u"The other cards in the computer to save to."_s);
    }
    return m_moreCards;
}

// Tab goes through the offers as they stand, then to "Change folder…".
void FolderLine::keepTabOrder(const QList<QWidget *> &offers)
{
    for (qsizetype i = 1; i < offers.size(); ++i)
        QWidget::setTabOrder(offers[i - 1], offers[i]);
    if (!offers.isEmpty())
        QWidget::setTabOrder(offers.last(), m_changeFolder);
}

} // namespace ui
