// Saving keeps the file what it was: owner and group, mode bits with setgid,
// extended attributes and POSIX ACLs, hard links and symlinks, and it still
// saves a writable file in a folder where no new file can be made. Every case
// is a real file on a real file system; a case the machine cannot make skips
// with the reason.

#include "common/docchecks.h"
#include "common/tmpfs.h"
#include "document/inplacesink.h"
#include "document/textfile.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// What a save must keep; the inode may change, the contents do.
struct Facts
{
    // These defaults are what FactsOf() returns when stat fails. A file reachable by name has at
    // least one link, so such a result never equals the facts of a real file.
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
    nlink_t links = 0;
    QMap<QByteArray, QByteArray> attributes;

    // Compares every member, so a field added here joins the test's check by itself, but
    // Describe() has to be extended by hand to show it.
    bool operator==(const Facts &) const = default;
};

QByteArray Name(const QString &path)
{
    return QFile::encodeName(path);
}

Facts FactsOf(const QString &path)
{
    Facts facts;
    struct stat st{};
    // stat follows symlinks, so the facts are those of the target.
    if (::stat(Name(path).constData(), &st) != 0)
        return facts;
    facts.uid = st.st_uid;
    facts.gid = st.st_gid;
    // Drops the file type and keeps the permissions with setuid, setgid and sticky: 0102664
    // becomes 02664.
    facts.mode = st.st_mode & 07777;
    facts.links = st.st_nlink;
    char names[4096];
    const ssize_t size = ::listxattr(Name(path).constData(), names, sizeof names);
    // The names lie back to back, each ended by a zero byte. For "user.a" and "user.bc" size is 15
    // and name moves from 0 to 7 to 15, where the loop ends. A failed listxattr gives -1, and the
    // size check then stops the loop before the first name is read.
    for (const char *name = names; size > 0 && name < names + size; name += std::strlen(name) + 1) {
        char value[4096];
        const ssize_t length = ::getxattr(Name(path).constData(), name, value, sizeof value);
        facts.attributes.insert(name, QByteArray(value, length > 0 ? int(length) : 0));
    }
    return facts;
}

QString Describe(const Facts &f)
{
    QStringList attributes;
    // QMap iterates in key order, so two descriptions list equal attributes in the same order.
    // Values are shown in hex because an ACL is binary.
    for (auto it = f.attributes.cbegin(); it != f.attributes.cend(); ++it)
        attributes << QString::fromLatin1(it.key()) + QLatin1Char('=') + QString::fromLatin1(it.value().toHex());
    return QStringLiteral("uid %1 gid %2 mode %3 links %4 [%5]")
        .arg(f.uid).arg(f.gid).arg(f.mode, 0, 8).arg(f.links).arg(attributes.join(QLatin1Char(' ')));
}

// An access ACL in the kernel's extended-attribute form: user 1234 may read
// and write beside the owner, group and others.
QByteArray AccessAcl()
{
    // The result is 44 bytes: a 4-byte header and five entries of 8 bytes. The kernel wants the
    // entries in this order, and a mask as soon as a named user is present.
    QByteArray acl;
    // Writes the low byte first whatever the host's byte order: 2 becomes 02 00 00 00.
    const auto put32 = [&acl](quint32 v) { for (int i = 0; i < 4; ++i) acl.append(char(v >> (8 * i))); };
    const auto put16 = [&acl](quint16 v) { acl.append(char(v)); acl.append(char(v >> 8)); };
    const auto entry = [&](quint16 tag, quint16 perm, quint32 id) { put16(tag); put16(perm); put32(id); };
    put32(2);                         // version
    // 0xFFFFFFFF stands for "no id"; only the entry for a named user carries a real one.
    entry(0x01, 6, 0xFFFFFFFF);       // owner rw
    entry(0x02, 6, 1234);             // user 1234 rw
    entry(0x04, 4, 0xFFFFFFFF);       // group r
    entry(0x10, 6, 0xFFFFFFFF);       // mask rw
    entry(0x20, 4, 0xFFFFFFFF);       // others r
    return acl;
}

// Sets or clears the immutable flag of a folder: nothing can be made in it,
// not even by root, while the files already in it stay writable.
bool SetImmutable(const QString &folder, bool on)
{
    const int fd = ::open(Name(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    // The flags are read first so that the folder's other flags survive the change. If reading
    // fails, the && below keeps a made-up value from being written.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

} // namespace

class tst_SaveKeepsFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keeps_data();
    void keeps();

private:
    QTemporaryDir m_tmp;
    QString m_dir;
    std::optional<TmpfsMount> m_mount;
    // Empty unless keeps() has set the immutable flag, so cleanup() knows whether there is one to
    // clear.
    QString m_immutable;
};

void tst_SaveKeepsFile::init()
{
    // Counts across rows, so each gets a fresh folder: case1, case2 and so on.
    static int n = 0;
    m_dir = m_tmp.filePath(QStringLiteral("case%1").arg(++n));
    QVERIFY(QDir().mkpath(m_dir));
}

// Qt Test also runs this after a row that failed or skipped, so keeps() can return early without
// undoing its setup. An immutable folder left as it is could not be deleted with m_tmp.
void tst_SaveKeepsFile::cleanup()
{
    if (!m_immutable.isEmpty())
        SetImmutable(m_immutable, false);
    m_immutable.clear();
    m_mount.reset();
}

void tst_SaveKeepsFile::keeps_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("another user's owner and group") << "owner";
    QTest::newRow("setgid with its group") << "setgid";
    QTest::newRow("a user attribute") << "xattr";
    QTest::newRow("a POSIX ACL") << "acl";
    QTest::newRow("a second hard link") << "hardlink";
    QTest::newRow("through a symlink") << "symlink";
    QTest::newRow("a folder with no room for another file") << "noroom";
    QTest::newRow("an immutable folder") << "immutable";
}

void tst_SaveKeepsFile::keeps()
{
    QFETCH(QString, kind);

    const QByteArray previous = "old drawing\r\n";
    const QByteArray drawing = QByteArray("+--+\r\n|  |\r\n+--+\r\n").repeated(20);
    QString folder = m_dir;
    if (kind == QLatin1String("noroom")) {
        // Two inodes: the folder and the drawing.
        folder = m_dir + QStringLiteral("/mnt");
        QVERIFY(QDir().mkpath(folder));
        // The mount object lives in the member, not in this function, so it lasts through the
        // checks until cleanup() resets it.
        if (!m_mount.emplace().Mount(folder, "size=256k,nr_inodes=2"))
            QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(std::strerror(errno))));
    }
    const QString path = folder + QStringLiteral("/drawing.txt");
    QVERIFY(WriteBytes(path, previous));
    QString saveAt = path;

    if (kind == QLatin1String("owner")) {
        if (::chown(Name(path).constData(), 1234, 1234) != 0 || ::chmod(Name(path).constData(), 0640) != 0)
            QSKIP("cannot give a file to another user here");
    } else if (kind == QLatin1String("setgid")) {
        // chown can clear setgid, so the mode is set after it.
        if (::chown(Name(path).constData(), 1234, 1234) != 0 || ::chmod(Name(path).constData(), 02664) != 0)
            QSKIP("cannot give a file to another user here");
    } else if (kind == QLatin1String("xattr")) {
        if (::setxattr(Name(path).constData(), "user.orvendal.note", "kept", 4, 0) != 0)
            QSKIP(qPrintable(QStringLiteral("no user attributes here: ") + QString::fromLocal8Bit(std::strerror(errno))));
    } else if (kind == QLatin1String("acl")) {
        const QByteArray acl = AccessAcl();
        if (::setxattr(Name(path).constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) != 0)
            QSKIP(qPrintable(QStringLiteral("no POSIX ACLs here: ") + QString::fromLocal8Bit(std::strerror(errno))));
    } else if (kind == QLatin1String("hardlink")) {
        // From here the link count is 2. A save that renamed a new file over the path would bring
        // it down to 1 and leave the old drawing under the other name.
        QCOMPARE(::link(Name(path).constData(), Name(m_dir + QStringLiteral("/other-name.txt")).constData()), 0);
    } else if (kind == QLatin1String("symlink")) {
        saveAt = m_dir + QStringLiteral("/pointer.txt");
        QVERIFY(QFile::link(path, saveAt));
    } else if (kind == QLatin1String("noroom")) {
        // Proves the setup: if a second file could be made here, the row would not test what it
        // names.
        QVERIFY(!WriteBytes(folder + QStringLiteral("/probe"), "x"));
    } else if (kind == QLatin1String("immutable")) {
        if (!SetImmutable(folder, true))
            QSKIP(qPrintable(QStringLiteral("cannot make a folder immutable here: ")
                             + QString::fromLocal8Bit(std::strerror(errno))));
        // Recorded before the next check, which returns on failure; cleanup() must know of the
        // flag by then.
        m_immutable = folder;
        QVERIFY(!WriteBytes(folder + QStringLiteral("/probe"), "x"));
    }
    // Taken after the setup, so it holds the changed owner, mode, attributes or link count the
    // save has to keep.
    const Facts before = FactsOf(path);
    const QStringList entries = QDir(m_dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

    QCOMPARE(textfile::SaveFile(saveAt, drawing), textfile::SaveResult::Ok);
    // Read through the real path, not saveAt: had the save replaced the symlink by a file, the old
    // drawing would still be here.
    QCOMPARE(ReadAll(path), drawing);
    const Facts after = FactsOf(path);
    QVERIFY2(after == before, qPrintable(Describe(before) + QStringLiteral(" became ") + Describe(after)));
    QCOMPARE(QDir(m_dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), entries);
    if (kind == QLatin1String("hardlink"))
        QCOMPARE(ReadAll(m_dir + QStringLiteral("/other-name.txt")), drawing);
    if (kind == QLatin1String("symlink"))
        QVERIFY(QFileInfo(saveAt).isSymLink());
    QCOMPARE(QDir(textfile::CInPlaceSink::BackupFolder()).entryList(QDir::Files), QStringList());
}

QTEST_APPLESS_MAIN(tst_SaveKeepsFile)
#include "tst_savekeepsfile.moc"
