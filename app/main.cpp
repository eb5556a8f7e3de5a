#include "app/ComposerApp.h"
#include "app/QtFileDialogs.h"
#include "app/QtMessageSink.h"
#include "compose/run/ComposerHooks.h"
#include "platform/Platform.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    zep::QtMessageSink boxes;
    zep::QtFileDialogs dialogs;
    zep::InstallComposerHooks();
    zep::InstallPlatform(zep::Platform{&boxes, nullptr, &dialogs, {}});
    // Qt has taken its own options out of argv; the rest are the program's, as bytes.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    zep::ComposerApp composer;
    return composer.Run(arguments);
}
