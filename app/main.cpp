#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledora"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ledora 2022"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
