#pragma once

#include <QString>

// What an update handler may say about one command: whether it is enabled,
// whether it is checked, and (for a status pane) its text. The widget layer
// gives each menu item, toolbar button and pane its own CCmdUI; tests use the
// plain CCmdUIState.
class CCmdUI
{
public:
    explicit CCmdUI(int id) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(bool on = true) = 0;
    virtual void SetCheck(int check = 1) = 0;
    virtual void SetText(const QString &text) = 0;
    // Only the recent-file entries use this: entries past the list's end hide.
    virtual void SetVisible(bool) {}

    const int m_nID;
};

// A CCmdUI that only remembers what it was told.
class CCmdUIState : public CCmdUI
{
public:
    explicit CCmdUIState(int id) : CCmdUI(id) {}
    void Enable(bool on = true) override { enabled = on; }
    void SetCheck(int check = 1) override { checked = check; }
    void SetText(const QString &t) override { text = t; textSet = true; }

    bool enabled = true;
    int checked = 0;
    QString text;
    bool textSet = false;
};
