#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow w;
  w.setObjectName("WinMain");
  w.setWindowTitle("Brindlemorrow");
  w.resize(820, 570);
  w.show();
  return app.exec();
}
