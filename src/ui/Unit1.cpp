#include "Unit1.h"

#include "Artwork.h"
#include "DateTimeStamp.h"
#include "DialogFont.h"
#include "ErrorTexts.h"
#include "FileTexts.h"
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
const QSize designOuterSize(929, 606);
// The right and bottom edges of the controls, the folder's line included:
// below that, the content scrolls.
const QSize controlsExtent(857, 561);
// Below the designed buttons, from the left edge of the first to the right
// edge of the last, in the buttons' font. "Change folder…" has the size of
// "Default setting" above it, whose painted face the style draws from its cache.
const QRect folderLineGeometry(96, 528, 472, 33);
const QRect changeFolderGeometry(584, 528, 225, 33);
// The offer of a card put in takes the right end of the folder's line.
const QRect useCardGeometry(416, 528, 152, 33);
constexpr int useCardGap = 8;
constexpr int folderLineFontPixels = 19;
const QString savesTo = u"Saves to: "_s;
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

template <typename Widget>
Widget *place(Widget *widget, QLatin1StringView name, QRect geometry, int fontPixelSize)
{
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    widget->setFont(ui::dialogFont(fontPixelSize));
    return widget;
}

// Headings size themselves to their text, straight from the font's metrics
// (the label's size hint costs a layout pass), and are painted opaque.
// textFlags: Qt::TextShowMnemonic for a heading that gets a buddy.
QLabel *addLabel(QWidget *parent, QLatin1StringView name, QPoint topLeft, const QString &text,
                 int fontPixelSize, int textFlags = 0)
{
    auto *label = place(new QLabel(text, parent), name, QRect(topLeft, QSize()), fontPixelSize);
    label->setAutoFillBackground(true);
    label->resize(label->fontMetrics().size(textFlags, text));
    return label;
}

QPushButton *addButton(QWidget *parent, QLatin1StringView name, QRect geometry, const QString &text,
                       QStyle *focusRingStyle, int fontPixelSize = 19)
{
    auto *button = place(new QPushButton(text, parent), name, geometry, fontPixelSize);
    // Outside a dialog, Enter presses the focused button only when it is auto-default.
    button->setAutoDefault(true);
    button->setStyle(focusRingStyle);
    return button;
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
    place(edit, name, geometry, fontPixelSize);
    auto *style = new ui::SunkenEditStyle;
    style->setParent(edit);
    edit->setStyle(style);
    edit->setAttribute(Qt::WA_OpaquePaintEvent);
    return edit;
}

// A folder's path in lines of at most 60 characters, each broken after a
// separator, as a reader splits a path; a longer name keeps a line of its own.
QStringList pathLines(const QString &path)
{
    constexpr qsizetype lineLength = 60;
    QStringList lines{QString()};
    for (qsizetype start = 0; start < path.size();) {
        const qsizetype separator = path.indexOf(QDir::separator(), start);
        const qsizetype end = separator < 0 ? path.size() : separator + 1;
        if (!lines.last().isEmpty() && lines.last().size() + end - start > lineLength)
            lines.append(QString());
        lines.last() += QStringView(path).sliced(start, end - start);
        start = end;
    }
    return lines;
}

// A tooltip shows its lines as they are, never as markup, and is broken only
// where they are: left to itself, it would break a path at any space or hyphen.
QString plainToolTip(QStringList lines)
{
    for (QString &line : lines)
        line = line.toHtmlEscaped();
    return u"<p style=\"white-space:pre\">"_s + lines.join(u"<br>"_s) + u"</p>"_s;
}

// The buttons that write say what they do and where the files go, in their
// tooltip and to a screen reader.
void nameFolder(QPushButton *button, const QStringList &sentences, const QString &folderPath)
{
    button->setToolTip(plainToolTip(sentences + pathLines(folderPath)));
    button->setAccessibleDescription(sentences.join(u' ') + u' ' + folderPath);
}

// The folder in the words of a file manager: a card by its name, the home
// folder as such, any other by its path alone (no words). Asks nothing of the
// folder itself.
QString folderWords(const QString &path, const std::optional<ui::Volume> &volume)
{
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(path));
    if (volume) {
        QString card = volume->name.isEmpty() ? u"the card"_s : u"the card "_s + volume->name;
        if (folder == QDir::cleanPath(volume->path))
            return card;
        return u"the folder %1 on %2"_s.arg(folder.section(u'/', -1), card);
    }
    if (folder == QDir::homePath())
        return u"your home folder"_s;
    return {};
}

// head, path and tail in one line of width pixels: the path shortened in the
// middle where they do not fit, and everything after "Saves to: " where even
// a shortened path would not. Advances do not add up at every scale: the
// whole line is measured, and cut shorter by what still sticks out.
QString fitted(const QFontMetrics &metrics, int width, const QString &head, const QString &path,
               const QString &tail)
{
    const auto fit = [&](const QString &before, const QString &text, const QString &after) {
        QString line = before + text + after;
        for (int room = width - metrics.horizontalAdvance(before + after);
             metrics.horizontalAdvance(line) > width && room > 0;
             room -= metrics.horizontalAdvance(line) - width)
            line = before + metrics.elidedText(text, Qt::ElideMiddle, room) + after;
        return line;
    };
    QString line = fit(head, path, tail);
    if (metrics.horizontalAdvance(line) <= width)
        return line;
    return fit(savesTo, QString(head + path + tail).sliced(savesTo.size()), QString());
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
      m_clock(std::move(clock)), m_chooseFolder(std::move(chooseFolder)), m_volumes(volumes),
      m_knownVolumes(volumes.list())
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
    m_outerBounds = ui::fittedOuterBounds(QRect(designPosition, designOuterSize),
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
    Button1 = addButton(canvas, "Button1"_L1, {96, 488, 225, 33}, u"Create configuration file"_s,
                        focusRingStyle);
    Button2 = addButton(canvas, "Button2"_L1, {384, 488, 137, 33}, u"Exit"_s, focusRingStyle);
    Button3 =
        addButton(canvas, "Button3"_L1, {584, 488, 225, 33}, u"Default setting"_s, focusRingStyle);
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
    m_folderLine =
        place(new QLabel(canvas), "FolderLine"_L1, folderLineGeometry, folderLineFontPixels);
    m_folderLine->setTextFormat(Qt::PlainText);
    m_folderLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_changeFolder = addButton(canvas, "ChangeFolder"_L1, changeFolderGeometry,
                               u"Change folder\u2026"_s, focusRingStyle, folderLineFontPixels);
    describe(m_changeFolder, {u"Choose another folder to save into, such as a memory card."_s});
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
    connect(m_changeFolder, &QPushButton::clicked, this,
            guarded(&TForm1::changeFolderClick, m_changeFolder));
    connect(&m_volumes, &ui::RemovableVolumes::changed, this,
            guarded(&TForm1::volumesChanged, &m_volumes));
}

QRadioButton *TForm1::addRadioButton(QGroupBox *group, const config::OptionButton &button,
                                     QRect geometry)
{
    auto *radio =
        place(new ui::ClassicRadioButton(button.caption, group), button.member, geometry, 16);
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
    if (m_saving)
        return;
    const auto letGo = qScopeGuard([this] { m_folder.letGo(); });
    if (!openFolderForSaving())
        return;
    const config::Selection selection = config::checkedSelection(*this);
    saveAndClose(config::settingText(selection, m_clock()), config::savedSelectionText(selection));
}

void TForm1::Button2Click(QObject *)
{
    close();
}

void TForm1::Button3Click(QObject *)
{
    if (m_saving)
        return;
    const auto letGo = qScopeGuard([this] { m_folder.letGo(); });
    if (!openFolderForSaving())
        return;
    config::checkDefaults(*this);
    saveAndClose(config::defaultSettingText(m_clock()),
                 config::savedSelectionText(config::defaultSelection()));
}

void TForm1::Timer1Timer(QObject *)
{
    Edit1->setText(clockIndent + QString::fromLatin1(config::dateTimeStamp(m_clock())));
}

void TForm1::changeFolderClick(QObject *)
{
    if (m_saving)
        return;
    const QString chosen = m_chooseFolder(this, m_folder.wholeName(), m_knownVolumes);
    if (!chosen.isEmpty())
        takeFolder(chosen);
}

void TForm1::takeFolder(const QString &path)
{
    config::Folder folder = config::Folder::open(path);
    if (!folder.isOpen()) {
        ui::reportError(m_reportError, ui::folderNotOpenedText(folder));
        return;
    }
    const auto letGo = qScopeGuard([this] { m_folder.letGo(); });
    workIn(std::move(folder));
}

// The folder is worked in as if the program had been started there: its
// saved selection is shown, unless the user has changed the options.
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

// The folder that the line names is looked up anew at each press: a card
// pulled out and put back is written, not the one that went away, and where
// the name now leads to another folder, that one is worked in as if chosen.
bool TForm1::openFolderForSaving()
{
    config::Folder folder = m_folder.reopened();
    if (!folder.isOpen()) {
        ui::reportError(m_reportError, ui::folderNotReachedText(folder));
        return false;
    }
    if (folder.isSameDirectoryAs(m_folder))
        m_folder = std::move(folder);
    else
        workIn(std::move(folder));
    return true;
}

// A card put in while the window is open is offered, never taken: nothing
// changes until the user takes it. Without one, the window stays as it is.
void TForm1::volumesChanged(QObject *)
{
    const QList<ui::Volume> volumes = m_volumes.list();
    for (const ui::Volume &volume : volumes)
        if (!m_knownVolumes.contains(volume))
            m_offered = volume;
    if (m_offered && !volumes.contains(*m_offered))
        m_offered.reset();
    const bool offerChanges = m_useCard && m_useCard->isVisible() != m_offered.has_value();
    m_knownVolumes = volumes;
    if (m_offered || offerChanges)
        showFolder();
}

void TForm1::useCardClick(QObject *)
{
    if (m_saving || !m_offered)
        return;
    takeFolder(m_offered->path);
    // The next press writes there.
    if (!m_useCard->isVisible())
        Button1->setFocus(Qt::OtherFocusReason);
}

void TForm1::showFolder()
{
    const QString &path = m_folder.wholeName();
    const std::optional<ui::Volume> holder = ui::RemovableVolumes::holding(m_knownVolumes, path);
    if (m_offered && holder == m_offered)
        m_offered.reset();
    if (m_offered) {
        showOffer(*m_offered);
    } else if (m_useCard) {
        m_useCard->hide();
        m_folderLine->setGeometry(folderLineGeometry);
    }
    const QString words = folderWords(path, holder);
    const QString head = words.isEmpty() ? savesTo : savesTo + words + u" ("_s;
    const QString tail = words.isEmpty() ? QString() : u")"_s;
    m_folderLine->setText(
        fitted(m_folderLine->fontMetrics(), m_folderLine->width(), head, path, tail));
    m_folderLine->setToolTip(plainToolTip(pathLines(path)));
    m_folderLine->setAccessibleName(head + path + tail);
    m_folderLine->setAccessibleDescription(path);
    nameFolder(Button1,
               {u"Writes this selection to setting.txt and Save Config.txt,"_s,
                u"then closes. The folder:"_s},
               m_folder.displayName());
    nameFolder(Button3,
               {u"Writes the defaults (Enable, 50Hz, 2160P) to setting.txt,"_s,
                u"without the logo line, and to Save Config.txt, then closes."_s, u"The folder:"_s},
               m_folder.displayName());
}

// The offer sits below the designed controls, made only when a card comes.
void TForm1::showOffer(const ui::Volume &card)
{
    if (!m_useCard) {
        m_useCard = addButton(m_folderLine->parentWidget(), "UseCard"_L1, useCardGeometry,
                              QString(), m_changeFolder->style(), folderLineFontPixels);
        // Before "Change folder…", as it stands on the screen.
        setTabOrder(m_useCard, m_changeFolder);
        connect(m_useCard, &QPushButton::clicked, this, guarded(&TForm1::useCardClick, m_useCard));
    }
    const ui::Volume named =
        ui::RemovableVolumes::holding(m_knownVolumes, card.path).value_or(card);
    const QString words = folderWords(card.path, named);
    const QString use = u"Use "_s;
    const QFontMetrics metrics = m_useCard->fontMetrics();
    const int room =
        m_useCard->width() - 2 * metrics.averageCharWidth() - metrics.horizontalAdvance(use);
    const QString native = QDir::toNativeSeparators(card.path);
    const QString name = named.name.isEmpty() ? native : named.name;
    // "&" marks a shortcut on a button; "&&" shows one "&".
    m_useCard->setText(use +
                       metrics.elidedText(name, Qt::ElideMiddle, room).replace(u'&', u"&&"_s));
    m_useCard->setAccessibleName(use + words);
    const QStringList sentences{u"Save to "_s + words + u" from the next press on."_s,
                                u"Nothing is written before that."_s};
    m_useCard->setToolTip(plainToolTip(sentences + pathLines(native)));
    m_useCard->setAccessibleDescription(sentences.join(u' ') + u' ' + native);
    m_folderLine->setGeometry(folderLineGeometry.adjusted(
        0, 0, useCardGeometry.left() - useCardGap - folderLineGeometry.right() - 1, 0));
    m_useCard->show();
}

// A file that could not be saved keeps the window open, so that the user can
// mend the cause and press again.
void TForm1::saveAndClose(const QByteArray &settingBytes, const QByteArray &savedSelectionBytes)
{
    config::SaveOutcome outcome;
    {
        m_saving = true;
        const auto done = qScopeGuard([this] { m_saving = false; });
        outcome =
            config::saveConfiguration(m_folder, settingBytes, savedSelectionBytes, waitAWhile);
    }
    if (!outcome.allSaved()) {
        ui::reportError(m_reportError, ui::saveOutcomeText(outcome, m_folder));
        if (!m_closeWhenSaved)
            return;
    }
    close();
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
        ui::placeOuterBoundsNatively(*this, QRect(designPosition, designOuterSize));
    });
}
