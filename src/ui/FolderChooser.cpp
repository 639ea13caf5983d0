#include "FolderChooser.h"

#include "AnswersInTime.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListView>
#include <QSettings>
#include <QSignalBlocker>
#include <QUrl>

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
            // isDir() is answered from attributes the system may keep at
            // hand; isExecutable() is the call that reaches the card's driver.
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
