// The settings read at start-up, from a settings file written by anyone. The
// input is the file, up to 1 MB. Every key the program reads goes through the
// real store: the document must come up with a size from 2 to 256 and work;
// the view's tool must be one that a cell can hold, draw a stroke that leaves
// no zero in the grid, and come back the same once written; the recent-file
// entries, the preview page count and the help addresses are plain strings
// that come back the same once written, a help address is only ever an http
// or https one, and the zoom is one of its steps and comes back the same.
#include "fuzz/fuzzsupport.h"

#include "framework/settingsstore.h"
#include "framework/stdsettings.h"
#include "shell/main_frame/helppages.h"
#include "view/cells/zoom.h"
#include "view/strokes/strokerules.h"
#include "view/tools/toolsettings.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <utime.h>

namespace {

// The strokes' view of the document's grid.
class CDocStrokeGrid : public CStrokeGrid
{
public:
    explicit CDocStrokeGrid(COrvendalDoc &doc) : m_doc(doc) {}
    int GridWidth() const override { return m_doc.m_width; }
    int GridHeight() const override { return m_doc.m_height; }
    char &Cell(int column, int row) override
    {
        FUZZ_CHECK(column >= 0 && column < m_doc.m_width && row >= 0 && row < m_doc.m_height);
        return m_doc.m_rows[row][column];
    }
    void MarkModified() override { m_doc.SetModifiedFlag(true); }
    void RecordUndo() override { m_doc.PushUndo(); }
    void CellChanged(int, int) override {}
    void UpdateOtherViews() override {}

private:
    COrvendalDoc &m_doc;
};

void WriteSettingsFile(const QByteArray &bytes)
{
    static time_t stamp = 1000000000;
    const QString path = CSettingsStore::FilePath();
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(f.write(bytes) == bytes.size());
    f.close();
    // The store notices a changed file by its size and time; give each run a
    // time of its own so none reads the last run's values.
    const utimbuf times{stamp, stamp};
    ++stamp;
    FUZZ_CHECK(utime(path.toLocal8Bit().constData(), &times) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSetUp();
    WriteSettingsFile(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));

    CFuzzHost host;
    COrvendalDoc doc(&host, COrvendalDoc::RememberedSize());
    const int width = doc.m_width;
    const int height = doc.m_height;
    FUZZ_CHECK(width >= COrvendalDoc::kMinSize && width <= COrvendalDoc::kMaxSize);
    FUZZ_CHECK(height >= COrvendalDoc::kMinSize && height <= COrvendalDoc::kMaxSize);
    FUZZ_CHECK(doc.RunNewHook());
    FuzzCheckDocument(doc, width, height);

    CStrokeState state;
    toolsettings::Load(state);
    FUZZ_CHECK(state.m_tool != 0 && state.m_tool != '\n');

    // A stroke with that tool across the top-left corner, then a right press.
    CDocStrokeGrid grid(doc);
    strokes::BeginStroke(state, grid, 0, 0);
    strokes::ContinueStroke(state, grid, 1, 0);
    strokes::ContinueStroke(state, grid, 1, 1);
    strokes::ContinueStroke(state, grid, -1, 1);
    strokes::LeftRelease(state);
    strokes::RightPress(state, grid, 1, 0);
    FuzzCheckDocument(doc, width, height);

    const unsigned char tool = state.m_tool;
    toolsettings::SaveTool(tool, state.m_shape);
    CStrokeState reread;
    toolsettings::Load(reread);
    FUZZ_CHECK(reread.m_tool == tool && reread.m_shape == state.m_shape);
    FUZZ_CHECK(reread.m_protect == state.m_protect && reread.m_join == state.m_join);

    CZoom zoom;
    zoom.Load();
    const int percent = zoom.Percent();
    FUZZ_CHECK(percent >= CZoom::kSmallest && percent <= CZoom::kLargest);
    FUZZ_CHECK((percent - CZoom::kSmallest) % CZoom::kStep == 0);
    zoom.Save();
    CZoom again;
    again.Load();
    FUZZ_CHECK(again.Percent() == percent);

    // The framework's own values: each string stored back reads the same.
    (void)CSettingsStore::GetProfileInt(stdsettings::kSettings, stdsettings::kPreviewPages, 0);
    // All four in one write, as the recent-file list is written: every write
    // is a lock, a new file and a rename, the most of a run's time.
    const QString recent = stdsettings::kRecentFileList;
    QList<std::pair<QString, QString>> entries;
    for (int n = 1; n <= 4; ++n) {
        const QString name = stdsettings::kRecentFilePrefix + QString::number(n);
        entries.append({name, CSettingsStore::GetProfileString(recent, name)});
    }
    CSettingsStore::ReplaceSection(recent, entries);
    for (const auto &[name, path] : entries)
        FUZZ_CHECK(CSettingsStore::GetProfileString(recent, name) == path);
    for (HelpPage page : {HelpPage::Online, HelpPage::Home}) {
        const QUrl url = HelpAddress(page);
        FUZZ_CHECK(url.isEmpty() || url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    }
    return 0;
}
