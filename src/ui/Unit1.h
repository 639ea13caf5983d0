#pragma once

#include "ErrorBox.h"
#include "Folder.h"
#include "FolderChooser.h"
#include "FolderLine.h"
#include "RemovableVolumes.h"
#include "RestoreSelection.h"

#include <QDateTime>
#include <QHash>
#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStyle;
class QTimer;

// The utility's only window: three option groups, a clock, three buttons, and
// below them the line that names the folder the files go to, with the button
// that changes it. The selection lives in the radio buttons themselves.
class TForm1 : public QWidget, public config::SelectionView
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // Builds every control, starts the clock and restores the saved selection
    // from folder; errors on the way are shown through reportError. The user
    // picks another folder through chooseFolder, and is offered each of
    // volumes in the computer that the files do not go to.
    TForm1(ui::ErrorReporter reportError, config::Folder folder, Clock clock,
           ui::FolderChooser chooseFolder, ui::RemovableVolumes &volumes,
           QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Image1;
    QLabel *Label3;
    QLabel *Label10;
    QLabel *Label11;
    QLabel *Label12;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *Button3;
    QLineEdit *Edit1;
    QGroupBox *GroupBox7;
    QRadioButton *RadioButton19;
    QRadioButton *RadioButton20;
    QGroupBox *GroupBox9;
    QRadioButton *RadioButton23;
    QRadioButton *RadioButton24;
    QRadioButton *RadioButton25;
    QGroupBox *GroupBox8;
    QRadioButton *RadioButton21;
    QRadioButton *RadioButton22;
    QTimer *Timer1;

    void FormCreate(QObject *sender);
    void Button1Click(QObject *sender);
    void Button2Click(QObject *sender);
    void Button3Click(QObject *sender);
    void Timer1Timer(QObject *sender);
    // Ours: "Change folder…", which makes another folder the one to save into.
    void changeFolderClick(QObject *sender);
    // Ours: a volume put in or taken out, and the offer of a card taken.
    void volumesChanged(QObject *sender);
    void useCardClick(QObject *sender);

    bool isChecked(const config::OptionButton &button) const override;
    void check(const config::OptionButton &button) override;
    void setCaption(const QString &caption) override;
    QString caption() const override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    using Handler = void (TForm1::*)(QObject *);
    // Runs a handler so that no error escapes into Qt's event loop.
    std::function<void()> guarded(Handler handler, QObject *sender);

    // The builders of the window, in the order the constructor calls them.
    void setUpWindow();
    // The scroll area filling the window, and in it the canvas the controls go on.
    QWidget *addCanvas();
    void addHeadings(QWidget *canvas);
    void addButtons(QWidget *canvas, QStyle *focusRingStyle);
    void addClockBox(QWidget *canvas);
    void addOptionGroups(QWidget *canvas);
    void addFolderLine(QWidget *canvas, QStyle *focusRingStyle);
    void startClock();
    void connectHandlers();
    QRadioButton *addRadioButton(QGroupBox *group, const config::OptionButton &button,
                                 QRect geometry);
    // What the two files are to hold.
    struct FileContents {
        QByteArray setting;
        QByteArray savedSelection;
    };
    void save(const std::function<FileContents()> &texts);
    // Nothing where both files were saved; else what the box is to say.
    QStringList savedOrWhyNot(const std::function<FileContents()> &texts);
    QStringList openFolderForSaving();
    // Makes the folder that opening gives (the one at path, on card if on
    // one) the one to save into, as if the program had been started there;
    // false, and said, where it cannot be.
    bool takeFolder(const std::function<config::Folder()> &opening, const QString &path,
                    const std::optional<ui::Volume> &card);
    void workIn(config::Folder folder);
    // Names the folder in the line below the buttons, and in the writing
    // buttons' tooltips and accessible descriptions.
    void showFolder();
    void fitOuterBounds();

    ui::ErrorReporter m_reportError;
    config::Folder m_folder;
    Clock m_clock;
    ui::FolderChooser m_chooseFolder;
    ui::RemovableVolumes &m_volumes;
    ui::FolderLine *m_line = nullptr;
    QScrollArea *m_scrollArea;
    // As restoring left it: until the user changes it, another folder's saved
    // selection may take its place.
    config::Selection m_shownSelection{};
    // While a save waits for another program to let go of the folder, the
    // buttons that write start nothing, and a close waits for the save.
    bool m_saving = false;
    bool m_closeWhenSaved = false;
    QHash<const config::OptionButton *, QRadioButton *> m_radioButtons;
    // The designed outer bounds, or those that fit the screen's free area.
    QRect m_outerBounds;
    QSize m_fittedFrame;
};
