#pragma once

#include "document/blockmove.h"
#include "document/typingrun.h"

#include <QObject>
#include <QPoint>
#include <optional>

class COrvendalDoc;
class CTypingHost;
class QKeyEvent;

// The view's keyboard: with an insertion point the printable keys, Backspace,
// Enter, the arrows, Home and End type and move it; without one the arrows
// move the cursor and make it the insertion point. Shift+arrows stretch the
// selection, Enter draws a box around a selected rectangle, and with Draw
// with Keys on the arrows draw and Space lifts and lowers the pen. With a
// selected block Ctrl+arrows move the block (Ctrl+Shift+arrows
// transparently). Every other key keeps its meaning. A run of typing, and a run of block moves, is one
// undo step; anything else the user does in the program between two keys
// (another key, a command, a pointer press anywhere) ends the run, so it
// watches the application's input.
class CTypingKeys : public QObject
{
public:
    explicit CTypingKeys(CTypingHost &host);
    ~CTypingKeys() override;

    // A key pressed in the view; true when it was one of ours and is used up.
    bool KeyPress(const QKeyEvent *event);
    // Text an input method or a compose sequence has finished, typed at the
    // insertion point like the keys' characters.
    void Commit(const QString &text);
    // The next key starts new runs.
    void Break();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Key { Other, Modifier, Text, Backspace, Enter, Left, Right, Up, Down, Home, End, Block, Stretch };

    static Key Classify(const QKeyEvent *event);
    static QPoint Direction(const QKeyEvent *event);
    CTypingRun *Typing(COrvendalDoc &doc);
    bool Type(COrvendalDoc &doc, Key key, const QKeyEvent *event);
    static bool TypeText(CTypingRun &run, const QString &text);
    void ShowPoint(COrvendalDoc &doc, int column, int row);
    bool MoveBlock(COrvendalDoc &doc, QPoint step, Blanks blanks);
    bool CursorKey(COrvendalDoc &doc, Key key, const QKeyEvent *event);
    void ReportEdge();

    CTypingHost &m_host;
    COrvendalDoc *m_runDoc = nullptr;
    std::optional<CTypingRun> m_typing;
    CBlockMove m_blockMove;
};
