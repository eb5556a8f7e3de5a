#include "app/QtMessageSink.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    zep::QtMessageSink boxes;
    zep::InstallPlatform(zep::Platform{&boxes, nullptr, nullptr, {}});

    QWidget panel;
    panel.setWindowTitle(QStringLiteral("ZEP"));
    panel.resize(400, 240);
    panel.show();
    return app.exec();
}
