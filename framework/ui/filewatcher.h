#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

// Watches the document's file for changes made by other programs. A change
// is handed on when the window is active: at once if it already is,
// otherwise when it next becomes active, once however many changes came in
// between. The watch is re-armed after the file is replaced by a rename (how
// many editors save), and the folder is watched too, so a file that comes
// back under its name is seen. What counts as a change is up to the
// callback, which compares what is on disk with what it knows.
class CFileWatcher : public QObject
{
public:
    CFileWatcher(QWidget *window, std::function<void()> changed);

    // An empty path watches nothing.
    void Watch(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OnChange();
    void Deliver();

    QPointer<QWidget> m_window;
    std::function<void()> m_changed;
    QFileSystemWatcher m_watcher;
    QString m_path;
    bool m_pending = false;
    bool m_queued = false;
    bool m_delivering = false;
};
