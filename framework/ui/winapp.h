#pragma once

#include "framework/cmdtarget.h"

#include <QString>
#include <QStringList>
#include <memory>

class CSingleDocTemplate;
class CFrameWnd;

// The recent-file list: newest first, full paths, at most m_size entries.
// Once read from the settings store, every change is written back at once.
class CRecentFileList
{
public:
    explicit CRecentFileList(int size = 4) : m_size(size) {}
    void Add(const QString &path);
    void Remove(int index);
    const QStringList &Entries() const { return m_entries; }
    // Section "Recent File List", values "File1" to "File4".
    void ReadList();
    void WriteList() const;
    // Changes stay in memory from now on.
    void StopWriting() { m_kept = false; }
    // Changes wait in memory until Release, which writes them if any came.
    void Hold() { m_held = true; }
    bool Held() const { return m_held; }
    void Release();

private:
    void Changed() const;

    int m_size;
    QStringList m_entries;
    bool m_kept = false;
    bool m_held = false;
    mutable bool m_pending = false;
};

// The framework's application: one per run. The program's application derives
// from it and supplies InitInstance. It handles New, Open, Print Setup, Exit
// and the recent-file entries, and writes the recent-file list and the
// preview page count the moment they change.
class CWinApp : public CCmdTarget
{
public:
    CWinApp();
    ~CWinApp() override;

    static CWinApp *Instance();

    // Runs InitInstance, then the event loop when it succeeded; ExitInstance
    // runs in every case. Returns the process exit code.
    int Run();
    virtual bool InitInstance() = 0;
    virtual int ExitInstance();

    void AddDocTemplate(CSingleDocTemplate *docTemplate);
    CSingleDocTemplate *GetDocTemplate() const { return m_template.get(); }
    CFrameWnd *GetMainWnd() const;

    // Reads the recent-file list (of `mruCount` entries) and the preview page
    // count.
    void LoadStdProfileSettings(int mruCount = 4);
    CRecentFileList &RecentFiles() { return m_recent; }
    // Pages side by side in the print preview: 0 (never chosen), 1 or 2.
    int PreviewPages() const { return m_previewPages; }
    void SetPreviewPages(int pages);

    // File > New and File > Open as the framework does them.
    void OnFileNew();
    void OnFileOpen();
    bool OpenDocumentFile(const QString &path);
    // A recent-file entry (0 is the newest); an entry whose file cannot be
    // read is dropped from the list.
    void OnOpenRecentFile(int index);
    void OnFilePrintSetup();

    // The Unregister switch: nothing is written from now on.
    void SkipSaveSettings();
    // The process exit code when the program ends; 0 unless set.
    void SetExitCode(int code) { m_exitCode = code; }
    // Gives up the document, its frame and view. Run does it after
    // ExitInstance; a derived application whose members the document uses
    // calls it in its destructor.
    void CloseAllDocuments();

protected:
    // Registers the framework's handlers of the three commands the program's
    // application routes to it.
    void RegisterStdCommands();

private:
    std::unique_ptr<CSingleDocTemplate> m_template;
    CRecentFileList m_recent;
    int m_previewPages = 0;
    int m_exitCode = 0;
    bool m_skipSave = false;
};
