// A drag source as a file manager is one: a press in its window drags the file given, offering a copy
// or a move and proposing the move. It prints each answer the target sends while the drag goes on
// ("told: accepts" or "told: refuses", so that a driver lets go only once the target has spoken), then
// the action the drag ended with; after a move it deletes the file, as a file manager does. It ends
// once the target says it is done with the drop (it reads the file's name from here until then), or
// at once when nothing was dropped.
//
//     zep_file_drag_source FILE
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* ActionName(Qt::DropAction action) {
    switch (action) {
    case Qt::CopyAction:
        return "CopyAction";
    case Qt::MoveAction:
        return "MoveAction";
    case Qt::LinkAction:
        return "LinkAction";
    case Qt::IgnoreAction:
        return "IgnoreAction";
    default:
        return "another action";
    }
}

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (reply == nullptr) {
        std::fprintf(stderr, "the X server does not name %s\n", name);
        std::exit(2);
    }
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// The target's XdndStatus and XdndFinished messages, as the X server hands them to this program.
class TargetWatch : public QAbstractNativeEventFilter {
public:
    explicit TargetWatch(xcb_connection_t* connection)
        : status_(Atom(connection, "XdndStatus")), finished_(Atom(connection, "XdndFinished")) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        if (client->type == status_) {
            Say(client->data.data32[1] & 1 ? "told: accepts" : "told: refuses");
        } else if (client->type == finished_) {
            Say("finished");
            QApplication::quit();
        }
        return false;
    }

private:
    xcb_atom_t status_;
    xcb_atom_t finished_;
};

class Source : public QWidget {
public:
    explicit Source(QString file) : file_(std::move(file)) {
        setWindowTitle("file drag source");
        resize(120, 80);
    }

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(file_)});
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        Say("dragging");
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        const bool moved = action == Qt::MoveAction;
        std::printf("answered %s, %s\n", ActionName(action), moved ? "deletes the file" : "keeps the file");
        std::fflush(stdout);
        if (moved)
            QFile::remove(file_);
        if (action == Qt::IgnoreAction)
            QApplication::quit();
    }

private:
    QString file_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zep_file_drag_source FILE\n");
        return 2;
    }
    auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) {
        std::fprintf(stderr, "zep_file_drag_source drags on X only\n");
        return 2;
    }
    TargetWatch watch(x11->connection());
    app.installNativeEventFilter(&watch);
    Source source(QString::fromLocal8Bit(argv[1]));
    source.move(0, 0);
    source.show();
    return app.exec();
}
