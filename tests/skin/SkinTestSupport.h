#pragma once

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <filesystem>
#include <string>

namespace zep::test {

// Shows a window and waits until the platform has it on screen, so clicks go through the window
// system to whatever child lies under the point.
inline bool ShowAndWait(QWidget& window) {
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

inline void PressAt(QWidget& window, QPoint at) {
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, at);
}
inline void ReleaseAt(QWidget& window, QPoint at) {
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, at);
}
inline void ClickAt(QWidget& window, QPoint at) {
    PressAt(window, at);
    ReleaseAt(window, at);
}

inline QImage Pixels(QWidget& window) {
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Keeps a screenshot for a reviewer beside the build.
inline std::filesystem::path SaveArtifact(QWidget& window, const std::string& name) {
    const auto folder = std::filesystem::path(ZEP_BUILD_DIR) / "artifacts";
    std::filesystem::create_directories(folder);
    const auto file = folder / name;
    window.grab().save(QString::fromStdString(file.string()), "PNG");
    return file;
}

} // namespace zep::test
