#pragma once

// The toolkit floor's window: the least a Qt Widgets program shows for the
// utility's main job. A plain window of the utility's size with one focused
// push button at the place and size of "Create configuration file", which
// writes the same two files and closes the window.
#include <QFile>
#include <QPushButton>
#include <QWidget>

namespace bench {

inline void write(const char *name, const QByteArray &bytes)
{
    QFile file(QString::fromLatin1(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

class FloorWindow : public QWidget
{
public:
    FloorWindow()
    {
        resize(929, 606);
        auto *button = new QPushButton(QStringLiteral("Create configuration file"), this);
        button->setGeometry(96, 488, 225, 33);
        button->setAutoDefault(true);
        button->setFocus();
        connect(button, &QPushButton::clicked, this, [this] {
            write("setting.txt", "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1\r\n"
                                 "DateTime=2024-03-05@14:07:09\r\nTimeStampLogoTXT=@");
            write("Save Config.txt", "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1");
            close();
        });
    }
};

} // namespace bench
