#include "FolderChooser.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListView>
#include <QSettings>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>

namespace ui {
namespace {

using namespace Qt::Literals::StringLiterals;

// A volume whose driver hangs (a stopped FUSE daemon, a dying stick) would
// hang whoever asks it anything.
constexpr int volumeAnswerMilliseconds = 300;

struct Asked {
    QList<Volume> usable;
    QList<Volume> silent;
};

// Each volume is asked, in a thread of its own, whether it can be entered:
// one that does not answer in time keeps its thread, never the window, which
// meanwhile lives on (its clock ticks, it repaints) but takes no input.
Asked ask(const QList<Volume> &volumes)
{
    struct Answers {
        std::mutex mutex;
        QList<bool> answered;
        QList<bool> usable;
        qsizetype pending;
    };
    auto answers = std::make_shared<Answers>();
    answers->answered.fill(false, volumes.size());
    answers->usable.fill(false, volumes.size());
    answers->pending = volumes.size();
    for (qsizetype i = 0; i < volumes.size(); ++i)
        std::thread([answers, i, path = volumes[i].path] {
            const QFileInfo place(path);
            // isDir() may be answered from the attributes the kernel keeps of
            // the mount's root, even while its driver is stopped;
            // isExecutable() asks with access(), which reaches the driver
            // every time: it is the call that finds out whether the volume
            // answers.
            const bool usable = place.isDir() && place.isExecutable();
            const std::lock_guard lock(answers->mutex);
            answers->answered[i] = true;
            answers->usable[i] = usable;
            --answers->pending;
        }).detach();

    const QDeadlineTimer deadline(volumeAnswerMilliseconds);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        const std::lock_guard lock(answers->mutex);
        if (answers->pending == 0 || deadline.hasExpired())
            loop.quit();
    });
    poll.start(2);
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    Asked asked;
    const std::lock_guard lock(answers->mutex);
    for (qsizetype i = 0; i < volumes.size(); ++i) {
        if (!answers->answered[i])
            asked.silent.append(volumes[i]);
        else if (answers->usable[i])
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

} // namespace

QString chooseFolder(QWidget *parent, const QString &start, const QList<Volume> &volumes)
{
    keepNoChooserSettings();
    const Asked asked = ask(volumes);
    // Qt's own chooser lists the folder it shows from a thread of its own, and
    // waits for that thread when it closes: it never starts in or beside a
    // volume that did not answer.
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(start));
    const bool nearSilent =
        std::any_of(asked.silent.begin(), asked.silent.end(), [&](const Volume &v) {
            return folder == v.path.section(u'/', 0, -2) || folder == v.path ||
                   folder.startsWith(v.path + u'/');
        });
    QFileDialog dialog(parent, u"Choose the folder to save into"_s,
                       nearSilent ? QDir::homePath() : start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // A native chooser lists the volumes itself; Qt's own lists only the
    // computer and the home folder.
    if (auto *sidePanel = dialog.findChild<QListView *>(u"sidebar"_s)) {
        QList<QUrl> places = dialog.sidebarUrls();
        for (const Volume &volume : asked.usable)
            if (const QUrl place = QUrl::fromLocalFile(volume.path); !places.contains(place))
                places.append(place);
        dialog.setSidebarUrls(places);
        sidePanel->installEventFilter(new SidePanelKeys(sidePanel));
        // Wide enough for the longest name, which it would cut otherwise.
        sidePanel->setMinimumWidth(sidePanel->sizeHintForColumn(0) + 2 * sidePanel->frameWidth());
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace ui
