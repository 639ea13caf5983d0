#include "Unit1.h"

#include "AnswersInTime.h"
#include "Artwork.h"
#include "Controls.h"
#include "DateTimeStamp.h"
#include "DialogFont.h"
#include "ErrorTexts.h"
#include "FileTexts.h"
#include "FolderLine.h"
#include "FolderWords.h"
#include "SaveConfiguration.h"
#include "ScreenFit.h"
#include "widgets/ClassicRadioButton.h"
#include "widgets/FocusRing.h"
#include "widgets/PlainGroupBox.h"
#include "widgets/SunkenEditStyle.h"
#include "widgets/WholeControlScrollArea.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QThread>
#include <QTimer>

#include <array>
#include <string_view>

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor skyBlue(166, 202, 240);
const QPoint designPosition(181, 142);
// The right and bottom edges of the controls, the folder's line included:
// below that, the content scrolls.
const QSize controlsExtent(857, 561);
// A folder or card that does not answer within this is said not to.
constexpr int folderAnswerMilliseconds = 1500;
const QString designCaption = u"MTX-472L Action DVR Setup Ver1.0"_s;
const QString clockIndent(7, u' ');

// Qt reads "[*]" in a window title as the place of its modified mark and drops
// it; a doubled "[*][*]" shows as one "[*]". These turn a caption into the
// title that shows it exactly as it is, and back.
const QString placeholder = u"[*]"_s;
const QString doubledPlaceholder = u"[*][*]"_s;

QString titleShowing(const QString &caption)
{
    return QString(caption).replace(placeholder, doubledPlaceholder);
}

QString captionShownBy(const QString &title)
{
    return QString(title).replace(doubledPlaceholder, placeholder);
}

// Headings size themselves to their text, straight from the font's metrics
// (the label's size hint costs a layout pass), and are painted opaque.
// textFlags: Qt::TextShowMnemonic for a heading that gets a buddy.
QLabel *addLabel(QWidget *parent, QLatin1StringView name, QPoint topLeft, const QString &text,
                 int fontPixelSize, int textFlags = 0)
{
    auto *label = ui::place(new QLabel(text, parent), name, QRect(topLeft, QSize()), fontPixelSize);
    label->setAutoFillBackground(true);
    label->resize(label->fontMetrics().size(textFlags, text));
    return label;
}

// A hint for the mouse and, in the same words, for a screen reader.
void describe(QWidget *control, const QStringList &lines)
{
    control->setToolTip(lines.join(u'\n'));
    control->setAccessibleDescription(lines.join(u' '));
}

// A line edit lays its text out as it is made, in the application's font and
// then in its parent's, and only later takes its own: each font size costs the
// start its own font engine, about as much as the rest of the box. Made
// without a parent while its own font is the application's, it lays out in no
// font that it does not show.
QLineEdit *newLineEdit(const QFont &font)
{
    const QFont applicationFont = QApplication::font();
    QApplication::setFont(font);
    auto *edit = new QLineEdit;
    edit->setFont(font);
    QApplication::setFont(applicationFont);
    return edit;
}

// Its classic sunken border leaves no pixel of the box to what lies below, so
// that the clock's tick every second repaints the box alone.
QLineEdit *addEditBox(QWidget *parent, QLatin1StringView name, QRect geometry, const QString &text)
{
    constexpr int fontPixelSize = 24;
    QLineEdit *edit = newLineEdit(ui::dialogFont(fontPixelSize));
    edit->setParent(parent);
    edit->setText(text);
    ui::place(edit, name, geometry, fontPixelSize);
    auto *style = new ui::SunkenEditStyle;
    style->setParent(edit);
    edit->setStyle(style);
    edit->setAttribute(Qt::WA_OpaquePaintEvent);
    return edit;
}

// While another program holds the folder, the window lives on between two
// tries: its clock ticks and it repaints.
void waitAWhile()
{
    const QDeadlineTimer deadline(20);
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    // An event loop that is quitting returns at once.
    if (const qint64 left = deadline.remainingTime(); left > 0)
        QThread::msleep(static_cast<unsigned long>(left));
}

// A card by the bytes of its mount point, which need not be valid in any
// encoding: decoded and encoded again, they would name no folder.
config::Folder openCard(const ui::Volume &card)
{
#ifdef Q_OS_UNIX
    if (!card.mountPoint.isEmpty())
        return config::Folder::open(card.mountPoint);
#endif
    return config::Folder::open(card.path);
}

QGroupBox *addGroupBox(QWidget *parent, const config::OptionGroup &group, QRect geometry)
{
    auto *box = new ui::PlainGroupBox(parent);
    box->setObjectName(group.member);
    box->setGeometry(geometry);
    box->setAccessibleName(group.heading);
    return box;
}

// Where the option table's group boxes and radio buttons sit, found by the
// object name the table gives each, and which designed member each one is.
template <typename Control> struct Placement {
    QLatin1StringView name;
    Control *TForm1::*member;
    QRect geometry;
};

constexpr std::array groupPlacements{
    Placement<QGroupBox>{"GroupBox7"_L1, &TForm1::GroupBox7, {472, 328, 385, 49}},
    Placement<QGroupBox>{"GroupBox9"_L1, &TForm1::GroupBox9, {40, 328, 385, 49}},
    Placement<QGroupBox>{"GroupBox8"_L1, &TForm1::GroupBox8, {472, 160, 385, 49}},
};

constexpr std::array radioButtonPlacements{
    Placement<QRadioButton>{"RadioButton19"_L1, &TForm1::RadioButton19, {56, 19, 113, 17}},
    Placement<QRadioButton>{"RadioButton20"_L1, &TForm1::RadioButton20, {256, 19, 113, 17}},
    Placement<QRadioButton>{"RadioButton23"_L1, &TForm1::RadioButton23, {24, 19, 113, 17}},
    Placement<QRadioButton>{"RadioButton24"_L1, &TForm1::RadioButton24, {168, 19, 113, 17}},
    Placement<QRadioButton>{"RadioButton25"_L1, &TForm1::RadioButton25, {304, 19, 80, 17}},
    Placement<QRadioButton>{"RadioButton21"_L1, &TForm1::RadioButton21, {56, 19, 113, 17}},
    Placement<QRadioButton>{"RadioButton22"_L1, &TForm1::RadioButton22, {264, 19, 113, 17}},
};

template <typename Control, std::size_t count>
constexpr const Placement<Control> *
placementOf(const std::array<Placement<Control>, count> &placements, QLatin1StringView name)
{
    const std::string_view wanted(name.data(), std::size_t(name.size()));
    for (const Placement<Control> &placement : placements)
        if (std::string_view(placement.name.data(), std::size_t(placement.name.size())) == wanted)
            return &placement;
    return nullptr;
}

constexpr bool everyOptionControlIsPlaced()
{
    for (const config::OptionGroup &group : config::optionGroups) {
        if (!placementOf(groupPlacements, group.member))
            return false;
        for (const config::OptionButton &button : group.buttons)
            if (!placementOf(radioButtonPlacements, button.member))
                return false;
    }
    return true;
}
static_assert(everyOptionControlIsPlaced(),
              "a group box or radio button of the option table has no place in the window");

} // namespace

TForm1::TForm1(ui::ErrorReporter reportError, config::Folder folder, Clock clock,
               ui::FolderChooser chooseFolder, ui::RemovableVolumes &volumes, QWidget *parent)
    : QWidget(parent), m_reportError(std::move(reportError)), m_folder(std::move(folder)),
      m_clock(std::move(clock)), m_chooseFolder(std::move(chooseFolder)), m_volumes(volumes)
{
    setUpWindow();
    QWidget *canvas = addCanvas();
    auto *focusRingStyle = new ui::FocusRingButtonStyle;
    focusRingStyle->setParent(this);
    // In the designed order, which Tab follows.
    addHeadings(canvas);
    addButtons(canvas, focusRingStyle);
    addClockBox(canvas);
    addOptionGroups(canvas);
    // Made after the designed controls, so that Tab reaches them last.
    addFolderLine(canvas, focusRingStyle);
    startClock();
    connectHandlers();
    // Return right after the start creates the file: the first of the tab
    // chain would have the focus anyway, but not if the order ever changed.
    Button1->setFocus();

    guarded(&TForm1::FormCreate, this)();
    m_folder.letGo();
}

void TForm1::setUpWindow()
{
    setObjectName(u"Form1"_s);
    setCaption(designCaption);
    setWindowIcon(artwork::programIcon());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, skyBlue);
    setPalette(palette);
    setFont(ui::dialogFont(11));
    m_outerBounds = ui::fittedOuterBounds(QRect(designPosition, ui::designedWindowSize),
                                          screen()->availableGeometry());
    move(m_outerBounds.topLeft());
    resize(m_outerBounds.size());
}

QWidget *TForm1::addCanvas()
{
    m_scrollArea = new ui::WholeControlScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->viewport()->setBackgroundRole(QPalette::Window);
    auto *canvas = new QWidget;
    canvas->setMinimumSize(controlsExtent);
    m_scrollArea->setWidget(canvas);
    return canvas;
}

void TForm1::addHeadings(QWidget *canvas)
{
    const auto &[motion, frameSize, frequency] = config::optionGroups;
    Label1 =
        addLabel(canvas, "Label1"_L1, {152, 40}, u"Configuration Utility for Action DVR"_s, 32);
    Image1 = new QLabel(canvas);
    Image1->setObjectName("Image1"_L1);
    Image1->setGeometry(704, 24, 73, 57);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(artwork::gearWheelsPicture(devicePixelRatioF()));
    Image1->setAccessibleName(u"Two gear wheels"_s);
    Image1->setAccessibleDescription(u"Two blue gear wheels, the utility's emblem"_s);
    Label3 =
        addLabel(canvas, "Label3"_L1, {48, 128}, u"Date&&Time Sync."_s, 19, Qt::TextShowMnemonic);
    Label10 = addLabel(canvas, "Label10"_L1, {472, 288}, motion.heading, 19);
    Label11 = addLabel(canvas, "Label11"_L1, {472, 128}, frequency.heading, 19);
    Label12 = addLabel(canvas, "Label12"_L1, {40, 288}, frameSize.heading, 19);
}

void TForm1::addButtons(QWidget *canvas, QStyle *focusRingStyle)
{
    Button1 = ui::addButton(canvas, "Button1"_L1, {96, 488, 225, 33},
                            u"Create configuration file"_s, focusRingStyle);
    Button2 = ui::addButton(canvas, "Button2"_L1, {384, 488, 137, 33}, u"Exit"_s, focusRingStyle);
    Button3 = ui::addButton(canvas, "Button3"_L1, {584, 488, 225, 33}, u"Default setting"_s,
                            focusRingStyle);
}

void TForm1::addClockBox(QWidget *canvas)
{
    Edit1 = addEditBox(canvas, "Edit1"_L1, {56, 168, 337, 37}, u"   "_s);
    describe(Edit1, {u"The recorder sets its clock to this date and time from setting.txt:"_s,
                     u"put the card into the recorder soon after saving."_s});
    // With the clock box as its buddy, the heading names the box for a screen
    // reader and shows "&&" as one ampersand.
    Label3->setBuddy(Edit1);
}

// In the order of the option table, which is the tab order; each control where
// its placement puts it, as the designed member its placement names.
void TForm1::addOptionGroups(QWidget *canvas)
{
    for (const config::OptionGroup &group : config::optionGroups) {
        const auto *boxPlacement = placementOf(groupPlacements, group.member);
        QGroupBox *box = addGroupBox(canvas, group, boxPlacement->geometry);
        this->*boxPlacement->member = box;
        for (const config::OptionButton &button : group.buttons) {
            const auto *buttonPlacement = placementOf(radioButtonPlacements, button.member);
            this->*buttonPlacement->member = addRadioButton(box, button, buttonPlacement->geometry);
        }
    }
    for (QRadioButton *radio : {RadioButton21, RadioButton22})
        describe(radio, {u"Choose the mains frequency where the recorder films, so that lights"_s,
                         u"do not flicker in the video: 50 Hz in most of Europe, Africa, Asia"_s,
                         u"and Australia, 60 Hz in most of the Americas."_s});
}

void TForm1::addFolderLine(QWidget *canvas, QStyle *focusRingStyle)
{
    m_line = new ui::FolderLine(canvas, focusRingStyle, m_volumes, this);
    showFolder();
}

void TForm1::startClock()
{
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1"_L1);
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, guarded(&TForm1::Timer1Timer, Timer1));
    Timer1->start();
}

void TForm1::connectHandlers()
{
    connect(Button1, &QPushButton::clicked, this, guarded(&TForm1::Button1Click, Button1));
    connect(Button2, &QPushButton::clicked, this, guarded(&TForm1::Button2Click, Button2));
    connect(Button3, &QPushButton::clicked, this, guarded(&TForm1::Button3Click, Button3));
    QPushButton *changeFolder = m_line->changeFolderButton();
    connect(changeFolder, &QPushButton::clicked, this,
            guarded(&TForm1::changeFolderClick, changeFolder));
    connect(&m_volumes, &ui::RemovableVolumes::changed, this,
            guarded(&TForm1::volumesChanged, &m_volumes));
    connect(m_line, &ui::FolderLine::cardTaken, this,
            [this](QObject *offer) { guarded(&TForm1::useCardClick, offer)(); });
}

QRadioButton *TForm1::addRadioButton(QGroupBox *group, const config::OptionButton &button,
                                     QRect geometry)
{
    auto *radio =
        ui::place(new ui::ClassicRadioButton(button.caption, group), button.member, geometry, 16);
    // Tab enters a group at its checked button, so only that one is a tab stop.
    radio->setFocusPolicy(Qt::ClickFocus);
    connect(radio, &QRadioButton::toggled, radio, [radio](bool checked) {
        radio->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
    });
    m_radioButtons.insert(&button, radio);
    return radio;
}

std::function<void()> TForm1::guarded(Handler handler, QObject *sender)
{
    return [this, handler, sender] {
        try {
            (this->*handler)(sender);
        } catch (...) {
            ui::reportError(m_reportError, {ui::currentExceptionMessage()});
        }
    };
}

void TForm1::FormCreate(QObject *)
{
    // What restoring leaves checked is what the window shows, an error or not.
    const auto remember =
        qScopeGuard([this] { m_shownSelection = config::checkedSelection(*this); });
    config::restoreSelection(*this, m_folder);
}

void TForm1::Button1Click(QObject *)
{
    const config::Selection selection = config::checkedSelection(*this);
    save([this, selection] {
        return FileContents{config::settingText(selection, m_clock()),
                            config::savedSelectionText(selection)};
    });
}

void TForm1::Button2Click(QObject *)
{
    close();
}

void TForm1::Button3Click(QObject *)
{
    save([this] {
        config::checkDefaults(*this);
        return FileContents{config::defaultSettingText(m_clock()),
                            config::savedSelectionText(config::defaultSelection())};
    });
}

void TForm1::Timer1Timer(QObject *)
{
    Edit1->setText(clockIndent + QString::fromLatin1(config::dateTimeStamp(m_clock())));
}

void TForm1::changeFolderClick(QObject *)
{
    if (m_saving)
        return;
    const QString chosen = m_chooseFolder(this, m_folder.wholeName(), m_line->volumes());
    if (!chosen.isEmpty())
        takeFolder([chosen] { return config::Folder::open(chosen); }, chosen,
                   ui::RemovableVolumes::holding(m_line->volumes(), chosen));
}

void TForm1::volumesChanged(QObject *)
{
    m_line->follow();
}

void TForm1::useCardClick(QObject *sender)
{
    const std::optional<ui::Volume> card = m_line->offeredBy(sender);
    if (m_saving || !card)
        return;
    // The next press writes there.
    if (takeFolder([card = *card] { return openCard(card); }, card->path, card))
        Button1->setFocus(Qt::OtherFocusReason);
}

// The folder is asked off the window's thread, where it may not answer;
// once it has, it is worked in as if the program had been started there.
bool TForm1::takeFolder(const std::function<config::Folder()> &opening, const QString &path,
                        const std::optional<ui::Volume> &card)
{
    std::optional<config::Folder> folder = ui::answerInTime(folderAnswerMilliseconds, opening);
    if (!folder) {
        ui::reportError(m_reportError, ui::noAnswerText(path, card));
        return false;
    }
    if (!folder->isOpen()) {
        ui::reportError(m_reportError, ui::folderNotOpenedText(*folder, card.has_value()));
        return false;
    }
    const auto letGo = qScopeGuard([this] { m_folder.letGo(); });
    workIn(std::move(*folder));
    return true;
}

// Its saved selection is shown, unless the user has changed the options.
void TForm1::workIn(config::Folder folder)
{
    const bool untouched = config::checkedSelection(*this) == m_shownSelection;
    m_folder = std::move(folder);
    showFolder();
    if (untouched) {
        setCaption(designCaption);
        FormCreate(this);
    }
}

void TForm1::showFolder()
{
    m_line->showFolder(m_folder.wholeName());
    ui::nameFolder(Button1,
                   {u"Writes this selection to setting.txt and Save Config.txt,"_s,
                    u"then closes. The folder:"_s},
                   m_folder.displayName());
    ui::nameFolder(Button3,
                   {u"Writes the defaults (Enable, 50Hz, 2160P) to setting.txt,"_s,
                    u"without the logo line, and to Save Config.txt, then closes."_s,
                    u"The folder:"_s},
                   m_folder.displayName());
}

// Both buttons that write save here. A file that could not be saved keeps the
// window open, so that the user can mend the cause and press again; the
// folder is let go whatever happens, so that the card can be ejected.
void TForm1::save(const std::function<FileContents()> &texts)
{
    if (m_saving)
        return;
    QStringList whyNot;
    {
        m_saving = true;
        const auto done = qScopeGuard([this] {
            m_saving = false;
            m_folder.letGo();
        });
        whyNot = savedOrWhyNot(texts);
    }
    if (!whyNot.isEmpty()) {
        ui::reportError(m_reportError, whyNot);
        if (!m_closeWhenSaved)
            return;
    }
    close();
}

// The texts are made only once the folder has answered, from the selection
// the window shows: nothing that happens meanwhile changes it.
QStringList TForm1::savedOrWhyNot(const std::function<FileContents()> &texts)
{
    if (QStringList whyNot = openFolderForSaving(); !whyNot.isEmpty())
        return whyNot;
    const auto [settingBytes, savedSelectionBytes] = texts();
    const config::SaveOutcome outcome =
        config::saveConfiguration(m_folder, settingBytes, savedSelectionBytes, waitAWhile);
    if (outcome.allSaved())
        return {};
    return ui::saveOutcomeText(outcome, m_folder, m_line->card().has_value());
}

// The folder that the line names is looked up anew at each press, by its
// name: a card pulled out and put back is written, not the one that went
// away, and never a folder left behind at the card's place.
QStringList TForm1::openFolderForSaving()
{
    m_line->follow();
    const std::optional<ui::Volume> card = m_line->card();
    if (card && !m_line->cardIsIn())
        return ui::cardNotInText(*card);
    std::optional<config::Folder> folder =
        ui::answerInTime(folderAnswerMilliseconds, m_folder.reopening());
    if (!folder)
        return ui::noAnswerText(m_folder.displayName(), card);
    if (!folder->isOpen())
        return ui::folderNotReachedText(*folder, card.has_value());
    if (card && card->mountId && folder->mountId() && *folder->mountId() != card->mountId)
        return ui::cardNotInText(*card);
    m_folder = std::move(*folder);
    return {};
}

bool TForm1::isChecked(const config::OptionButton &button) const
{
    return m_radioButtons.value(&button)->isChecked();
}

void TForm1::check(const config::OptionButton &button)
{
    m_radioButtons.value(&button)->setChecked(true);
}

void TForm1::setCaption(const QString &caption)
{
    setWindowTitle(titleShowing(caption));
}

QString TForm1::caption() const
{
    return captionShownBy(windowTitle());
}

// The scroll area fills the window; a layout would give the window a minimum
// size, and ask the area for size hints it has no use for.
void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scrollArea->resize(size());
}

// Closed (Exit, the close box) while a save waits for the folder, the window
// closes once the save is done, so that it is never lost unsaid.
void TForm1::closeEvent(QCloseEvent *event)
{
    if (m_saving) {
        m_closeWhenSaved = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TForm1::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    fitOuterBounds();
}

// The designed bounds are the frame's, borders included, and the frame is
// known only once the window is on screen. A frame that changes fits the
// window again; a move or a resize by the user stays.
void TForm1::fitOuterBounds()
{
    const QMargins frame = ui::outerFrame(*this);
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    if (frameSize.isNull() || frameSize == m_fittedFrame)
        return;
    m_fittedFrame = frameSize;
    resize(m_outerBounds.size() - frameSize);
    // Qt places its own frame, which on Windows lies inside the borders.
    const QPoint outerTopLeft = geometry().topLeft() - QPoint(frame.left(), frame.top());
    if (outerTopLeft != m_outerBounds.topLeft())
        move(pos() + m_outerBounds.topLeft() - outerTopLeft);
    // Qt's pixels round at every step; where Windows places the window, it is
    // then put right in Windows' own, once Qt has done with showing it.
    QTimer::singleShot(0, this, [this] {
        ui::placeOuterBoundsNatively(*this, QRect(designPosition, ui::designedWindowSize));
    });
}
