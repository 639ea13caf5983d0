// The toolkit floor: the least a Qt Widgets program can do for the same job,
// a window with one focused push button that writes the same two files.
#include <QApplication>
#include <QFile>
#include <QPushButton>

namespace {

void write(const char *name, const QByteArray &bytes)
{
    QFile file(QString::fromLatin1(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QPushButton button(QStringLiteral("Create configuration file"));
    button.setAutoDefault(true);
    QObject::connect(&button, &QPushButton::clicked, &button, [&button] {
        write("setting.txt", "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1\r\n"
                             "DateTime=2024-03-05@14:07:09\r\nTimeStampLogoTXT=@");
        write("Save Config.txt", "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1");
        button.close();
    });
    button.resize(929, 606);
    button.show();
    return app.exec();
}
