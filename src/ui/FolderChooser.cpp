#include "FolderChooser.h"

#include "AnswersInTime.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListView>
#include <QSettings>
#include <QSignalBlocker>
#include <QUrl>
#include <QWindow>

#include <algorithm>

namespace ui {
namespace {

using namespace Qt::Literals::StringLiterals;

// Whether each volume can be entered: one that does not answer at once is
// left out, for Qt's chooser would ask it again from the window's thread.
constexpr int volumeAnswerMilliseconds = 300;

struct Asked {
    QList<Volume> usable;
    QList<Volume> silent;
};

Asked ask(const QList<Volume> &volumes)
{
    std::vector<std::function<bool()>> questions;
    for (const Volume &volume : volumes)
        questions.push_back([path = volume.path] {
            // isDir() may be answered from the attributes the kernel keeps of
            // the mount's root, even while its driver is stopped;
            // isExecutable() asks with access(), which reaches the driver
            // every time: it is the call that finds out whether the volume
            // answers.
            const QFileInfo place(path);
            return place.isDir() && place.isExecutable();
        });
    const std::vector<std::optional<bool>> answers =
        answersInTime(volumeAnswerMilliseconds, questions);
    Asked asked;
    for (qsizetype i = 0; i < volumes.size(); ++i) {
        if (!answers[std::size_t(i)])
            asked.silent.append(volumes[i]);
        else if (*answers[std::size_t(i)])
            asked.usable.append(volumes[i]);
    }
    return asked;
}

// Qt's chooser keeps its history, side panel and layout for every Qt program
// at once (QSettings' "QtProject", in the native format): read when one is
// made, written when it goes. The utility keeps no configuration, so on Unix
// they go where no file can be made, and nothing another program left there
// is read either. (Windows keeps the native format in the registry, where no
// path leads it away.)
void keepNoChooserSettings()
{
#ifdef Q_OS_UNIX
    static const bool kept = [] {
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(QSettings::NativeFormat, scope, u"/dev/null"_s);
        return true;
    }();
    Q_UNUSED(kept);
#endif
}

// Qt's side panel goes to a place as soon as it becomes current, and then
// forgets which one is current: the next arrow key would start again from the
// top, so that only the first place could be reached from the keyboard. Before
// each key, the place it shows selected becomes current again, quietly.
class SidePanelKeys : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        QItemSelectionModel *selection =
            static_cast<QAbstractItemView *>(watched)->selectionModel();
        const QModelIndexList selected = selection->selectedIndexes();
        if (!selection->currentIndex().isValid() && !selected.isEmpty()) {
            const QSignalBlocker quiet(selection);
            selection->setCurrentIndex(selected.first(), QItemSelectionModel::NoUpdate);
        }
        return false;
    }
};

// A chooser that was browsed into the folder of a volume that does not answer
// waits, as it goes, for the thread that listed it: such a one is kept, hidden
// and unused, for as long as the program runs, rather than let the window
// wait with it. The others go at once.
void letGo(QFileDialog *dialog, const QList<Volume> &volumes)
{
    if (ask(volumes).silent.isEmpty()) {
        delete dialog;
        return;
    }
    // The list that completes a name typed is a window of its own, which
    // would go on taking the keys.
    for (QCompleter *completer : dialog->findChildren<QCompleter *>())
        completer->popup()->hide();
    static auto *const kept = new QList<QFileDialog *>;
    kept->append(dialog);
}

} // namespace

QString chooseFolder(QWidget *parent, const QString &start, const QList<Volume> &volumes)
{
    keepNoChooserSettings();
    const Asked asked = ask(volumes);
    // Qt's own chooser lists the folder it shows from a thread of its own,
    // which a volume that does not answer holds up, so that the chooser would
    // show nothing: it never starts in or beside one.
    const QString startFolder = QDir::cleanPath(QDir::fromNativeSeparators(start));
    const bool nearSilent =
        std::any_of(asked.silent.begin(), asked.silent.end(), [&](const Volume &v) {
            return startFolder == v.path.section(u'/', 0, -2) || startFolder == v.path ||
                   startFolder.startsWith(v.path + u'/');
        });
    // Without a parent, which would take it along when the window goes (see
    // letGo), but over the window as if it had one.
    auto *dialog = new QFileDialog(nullptr, u"Choose the folder to save into"_s,
                                   nearSilent ? QDir::homePath() : start);
    dialog->winId();
    dialog->windowHandle()->setTransientParent(parent->window()->windowHandle());
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    // Where the model may be written, each entry it paints asks the system
    // for the user's rights on it, from the window's thread: a card that does
    // not answer would freeze the window as soon as it is listed.
    dialog->setOption(QFileDialog::ReadOnly);
    // A native chooser lists the volumes itself; Qt's own lists only the
    // computer and the home folder.
    if (auto *sidePanel = dialog->findChild<QListView *>(u"sidebar"_s)) {
        QList<QUrl> places = dialog->sidebarUrls();
        for (const Volume &volume : asked.usable)
            if (const QUrl place = QUrl::fromLocalFile(volume.path); !places.contains(place))
                places.append(place);
        dialog->setSidebarUrls(places);
        sidePanel->installEventFilter(new SidePanelKeys(sidePanel));
        // Wide enough for the longest name, which it would cut otherwise.
        sidePanel->setMinimumWidth(sidePanel->sizeHintForColumn(0) + 2 * sidePanel->frameWidth());
    }
    const bool chosen = dialog->exec() == QDialog::Accepted;
    QString folder = chosen ? dialog->selectedFiles().value(0) : QString();
    letGo(dialog, volumes);
    return folder;
}

} // namespace ui
