#pragma once

#include "FolderChooser.h"
#include "TestSupport.h"
#include "Unit1.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <memory>

// What the window's tests share: the window as the program shows it, over a
// folder of its own.
namespace testsupport {

inline const QDateTime march5th(QDate(2024, 3, 5), QTime(14, 7, 9));
inline const QString setting = QStringLiteral("setting.txt");
inline const QString saved = QStringLiteral("Save Config.txt");

// A window over a folder of its own, with a fixed clock, whose error boxes are recorded.
struct Session {
    explicit Session(const QByteArray *savedSelection = nullptr, const QString &folderPath = {})
        : path(folderPath.isEmpty() ? folder.path() : folderPath)
    {
        if (savedSelection)
            writeFile(path + u'/' + saved, *savedSelection);
    }
    TForm1 &start()
    {
        form = std::make_unique<TForm1>(
            [this](const QString &text) {
                errors.append(text);
                if (whileReporting)
                    whileReporting();
            },
            testsupport::openFolder(path), clock, chooser, removableVolumes);
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the window did not become active");
        return *form;
    }
    template <typename Widget = QWidget> Widget *find(const QString &name) const
    {
        return form->findChild<Widget *>(name);
    }
    QStringList checked() const
    {
        QStringList names;
        for (const QRadioButton *radio : form->findChildren<QRadioButton *>())
            if (radio->isChecked())
                names.append(radio->objectName());
        return names;
    }
    QString fileIn(const QString &name) const { return path + u'/' + name; }

    QTemporaryDir folder;
    QString path;
    QStringList errors;
    // Runs while an error is shown, as a modal box would run the event loop.
    std::function<void()> whileReporting;
    TForm1::Clock clock = [] { return march5th; };
    ui::FolderChooser chooser = ui::chooseFolder;
    // Those put in, in the place of the machine's: none unless a test puts one
    // in, and then emits removableVolumes.changed().
    QList<ui::Volume> volumes;
    ui::RemovableVolumes removableVolumes{[this] { return volumes; }};
    std::unique_ptr<TForm1> form;
};

// A volume at path, put in as the system names it by name; one on no mount of
// its own (a folder of a test's) has no mount number.
inline ui::Volume volume(const QString &path, const QString &name, quint64 mountId = 0)
{
    return {path, name, QFile::encodeName(path), mountId};
}

// A tooltip's text as the tooltip shows it: rich text rendered, with no
// breaks between its lines.
inline QString shownToolTip(const QWidget *widget)
{
    QString tip = widget->toolTip();
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText().remove(QChar::LineSeparator).remove(u'\n');
}

// Answers the next folder chooser that opens, as a user would, through
// answer, while the chooser runs.
inline void answerFolderChooser(const std::function<void(QFileDialog *)> &answer)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->deleteLater();
        answer(dialog);
    });
    poll->start();
}

// Browses into folder, then chooses it, or cancels.
inline void answerFolderChooser(const QString &folder, bool cancel = false)
{
    answerFolderChooser([folder, cancel](QFileDialog *dialog) {
        dialog->setDirectory(folder);
        if (cancel)
            dialog->reject();
        else
            static_cast<QDialog *>(dialog)->accept();
    });
}

} // namespace testsupport
