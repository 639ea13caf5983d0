#pragma once

#include "RemovableVolumes.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QStyle;
class QWidget;

namespace ui {

// The line below the designed buttons that names the folder the files go to,
// "Change folder…" beside it, and between them the offer of every card in the
// computer that the files do not go to, each a press away. It follows the
// cards as they come and go, and knows the card that the folder is on while
// that card is out of the computer too. Asks nothing of any card.
class FolderLine : public QObject
{
    Q_OBJECT
public:
    // The line and "Change folder…" on canvas, made after the designed
    // controls so that Tab reaches them last.
    FolderLine(QWidget *canvas, QStyle *focusRingStyle, RemovableVolumes &volumes, QObject *parent);

    // Names the folder at path, by its real path, as the one the files go to.
    void showFolder(const QString &path);
    // Takes in the cards as they are in the computer now.
    void follow();

    // The card that the folder is on, as it was last seen, if it is on one;
    // and whether that card is in the computer.
    const std::optional<Volume> &card() const { return m_card; }
    bool cardIsIn() const { return m_cardIn; }
    // The volumes in the computer, as last seen.
    const QList<Volume> &volumes() const { return m_present; }
    // The card that control (an offer's button or menu entry) offers.
    std::optional<Volume> offeredBy(const QObject *control) const;

    QPushButton *changeFolderButton() const { return m_changeFolder; }

Q_SIGNALS:
    // The user took the card that control offers.
    void cardTaken(QObject *control);

private:
    void layOut();
    QList<Volume> offered() const;
    void nameOffer(QPushButton *button, const Volume &card);
    QPushButton *offerButton(std::size_t index);
    QPushButton *moreCardsButton();
    void keepTabOrder(const QList<QWidget *> &offers);

    RemovableVolumes &m_volumes;
    QList<Volume> m_present;
    QString m_path;
    std::optional<Volume> m_card;
    bool m_cardIn = false;
    QLabel *m_line;
    QPushButton *m_changeFolder;
    QStyle *m_focusRingStyle;
    // Made as cards come, kept for the next.
    std::vector<QPushButton *> m_offerButtons;
    QPushButton *m_moreCards = nullptr;
    QMenu *m_moreCardsMenu = nullptr;
    QHash<const QObject *, Volume> m_offers;
};

} // namespace ui
