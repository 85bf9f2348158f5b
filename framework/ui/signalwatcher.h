#pragma once

#include <QObject>
#include <initializer_list>

class QSocketNotifier;

// Turns SIGTERM, SIGHUP and SIGINT into an ordinary event of the event loop.
// The handler does nothing but write the signal's number into a pipe (the
// one thing a signal handler may safely do); a socket notifier reads it on
// the user-interface thread and emits `received`. After the first signal the
// default handling comes back, so a program stuck in its own work can still
// be ended with a second one.
class CSignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit CSignalWatcher(std::initializer_list<int> signalNumbers, QObject *parent = nullptr);
    ~CSignalWatcher() override;

Q_SIGNALS:
    void received(int signalNumber);

private:
    void OnReadable();

    QSocketNotifier *m_notifier = nullptr;
    QList<int> m_signals;
};
