// The toolkit floor for the main job: the floor's window alone.
#include "FloorWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    bench::FloorWindow window;
    window.show();
    return app.exec();
}
