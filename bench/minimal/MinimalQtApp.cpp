// The yardstick of AppFootprintBench: a bare Qt 6 widget application, one empty QWidget window,
// built with the benchmarks. Its start-up, memory and idle CPU are what any Qt widget program on
// this machine costs at least.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Minimal Qt");
    window.resize(360, 80);
    window.show();
    return app.exec();
}
