// The yardstick of AppFootprintBench: a minimal Qt 6 widget application, one small window with a
// label, built with the benchmarks. Its start-up, memory and idle CPU are what any Qt widget
// program on this machine costs at least.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window("Minimal Qt");
    window.setWindowTitle("Minimal Qt");
    window.setAlignment(Qt::AlignCenter);
    window.resize(360, 80);
    window.show();
    return app.exec();
}
