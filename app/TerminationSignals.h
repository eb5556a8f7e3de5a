#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

namespace zep {

// Turns SIGTERM and SIGINT into a Qt signal on the UI thread, so that a terminated program still
// ends through its normal shut-down and saves its settings. A second signal before the shut-down
// is done ends the program at once. One object at a time; the previous handlers come back when it
// goes.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void Received(int signalNumber);

private:
    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
};

} // namespace zep
