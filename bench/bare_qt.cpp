// The least a Qt Core program costs: it loads Qt Core, makes its
// application object and ends. The one-record run of kkm-report is timed
// beside it.
#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    return 0;
}
