#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The window and its controls come next; until then the program only opens.
    QWidget window;
    window.show();
    return app.exec();
}
