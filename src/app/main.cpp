#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName("Ruvududor");
    QMainWindow window;
    window.setWindowTitle("Ruvududor");
    window.resize(540, 960);
    window.show();
    return app.exec();
}
