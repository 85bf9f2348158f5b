#include "framework/ui/filewatcher.h"

#include <QEvent>
#include <QFileInfo>
#include <QWidget>

CFileWatcher::CFileWatcher(QWidget *window, std::function<void()> changed)
    : m_window(window), m_changed(std::move(changed))
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &CFileWatcher::OnChange);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &CFileWatcher::OnChange);
    if (m_window)
        m_window->installEventFilter(this);
}

void CFileWatcher::Watch(const QString &path)
{
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
    m_path = path;
    m_pending = false;
    if (path.isEmpty())
        return;
    QStringList paths{QFileInfo(path).absolutePath()};
    // Through a symlink, the folder of the file it points to is where a
    // replacing rename happens.
    const QString target = QFileInfo(path).canonicalFilePath();
    if (!target.isEmpty() && QFileInfo(target).absolutePath() != paths.first())
        paths << QFileInfo(target).absolutePath();
    if (QFileInfo::exists(path))
        paths << path;
    m_watcher.addPaths(paths);
}

void CFileWatcher::OnChange()
{
    if (m_path.isEmpty())
        return;
    // A file replaced by a rename, or gone and back, has dropped out of the
    // watch; the folder's change tells when it is there again.
    if (!m_watcher.files().contains(m_path) && QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
    m_pending = true;
    if (m_window && m_window->isActiveWindow() && !m_queued) {
        // After the signal has returned, so the question never runs inside
        // the watcher's own notification.
        m_queued = true;
        QMetaObject::invokeMethod(this, [this] { m_queued = false; Deliver(); }, Qt::QueuedConnection);
    }
}

bool CFileWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowActivate && m_pending && !m_queued) {
        m_queued = true;
        QMetaObject::invokeMethod(this, [this] { m_queued = false; Deliver(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void CFileWatcher::Deliver()
{
    // A question on screen takes the activation away and gives it back; what
    // changed meanwhile is looked at after it.
    if (!m_pending || m_delivering || !m_window || !m_window->isActiveWindow())
        return;
    m_pending = false;
    m_delivering = true;
    m_changed();
    m_delivering = false;
    if (m_pending && m_window && m_window->isActiveWindow() && !m_queued) {
        m_queued = true;
        QMetaObject::invokeMethod(this, [this] { m_queued = false; Deliver(); }, Qt::QueuedConnection);
    }
}
