/*
 * Ties a drawing to a block of lines in a file on disk and works out what a save would write. Read
 * or StartNew fills the held block; Plan reads the file anew, finds the block in it, builds the
 * whole new file in memory and reads the block back out as a test. Planning is const and writes
 * nothing, so a plan can be dropped without trace. Saved moves the held block and digest on to a
 * plan's bytes, so it belongs after those have been written.
 */
#include "document/blocksource.h"

#include "document/textfile.h"
#include "framework/filelocation.h"
#include "framework/filestamp.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Larger than any text file kept beside source code; a bigger one is not read.
constexpr qint64 kLargestFile = 64 * 1024 * 1024;

bool ReadAll(const QString &path, QByteArray &bytes)
{
    QFile file;
    if (!textfile::OpenRegularFile(path, file) || file.size() > kLargestFile)
        return false;
    bytes = file.readAll();
    // readAll hands back what it got even when a read fails partway, so the error state is what
    // tells.
    return file.error() == QFileDevice::NoError;
}

QByteArray DigestOf(const QByteArray &bytes)
{
    CFileDigest digest;
    digest.Add(bytes.constData(), bytes.size());
    return digest.Result();
}

} // namespace

bool CBlockSource::ParseLocation(const QString &text, QString &file, int &line)
{
    return SplitFileLocation(text, file, line);
}

QString CBlockSource::ErrorText(ReadResult result, const QString &file, int line)
{
    const QString where = QStringLiteral("%1:%2").arg(QFileInfo(file).fileName()).arg(line);
    switch (result) {
    case ReadResult::Ok:
        return QString();
    case ReadResult::ReadFailed:
        return QStringLiteral("%1 cannot be read").arg(QFileInfo(file).fileName());
    case ReadResult::NotInBlock:
        return QStringLiteral("%1 is not inside a code block or a comment block").arg(where);
    case ReadResult::TabIndent:
        return QStringLiteral("%1: the block's lines are indented with tabs unlike its fence, so it cannot be "
                              "written back as it was")
            .arg(where);
    case ReadResult::NotText:
        return QStringLiteral("%1 is not a text file").arg(QFileInfo(file).fileName());
    case ReadResult::NoPlaceForNew:
        return QStringLiteral("%1 is inside a code block or past the end of the file: a new block cannot go after it")
            .arg(where);
    }
    return QString();
}

CBlockSource::ReadResult CBlockSource::Read(const QString &file, int line)
{
    QByteArray bytes;
    if (!ReadAll(file, bytes))
        return ReadResult::ReadFailed;
    return ReadBytes(file, bytes, line);
}

CBlockSource::ReadResult CBlockSource::ReadBytes(const QString &file, const QByteArray &bytes, int line)
{
    const codeblock::CSyntax syntax = codeblock::SyntaxFor(file);
    int at = line - 1;
    const QString full = QFileInfo(file).absoluteFilePath();
    if (full == m_file) {
        const codeblock::CRelocated again = codeblock::Relocate(bytes, m_block, syntax);
        if (again.how == codeblock::Relocation::Same || again.how == codeblock::Relocation::Moved)
            at = again.block.first;
    }
    codeblock::CFound found = codeblock::FindBlock(bytes, at, syntax);
    switch (found.error) {
    case codeblock::FindError::None:
        break;
    case codeblock::FindError::NotInBlock:
        return ReadResult::NotInBlock;
    case codeblock::FindError::TabIndent:
        return ReadResult::TabIndent;
    case codeblock::FindError::NotText:
        return ReadResult::NotText;
    }
    // Each failure has returned by now, so a failed read leaves the held path, block and digest as
    // they were.
    m_file = full;
    m_block = std::move(found.block);
    m_digest = DigestOf(bytes);
    return ReadResult::Ok;
}

CBlockSource::ReadResult CBlockSource::StartNew(const QString &file, int line)
{
    QByteArray bytes;
    if (!ReadAll(file, bytes))
        return ReadResult::ReadFailed;
    // A line counted from 1 equals the number of lines above the new block: 12 puts it after the
    // twelfth line, 0 at the top.
    codeblock::CFound found = codeblock::NewBlockAfter(bytes, line, file);
    if (found.error == codeblock::FindError::NotText)
        return ReadResult::NotText;
    if (found.error != codeblock::FindError::None)
        return ReadResult::NoPlaceForNew;
    const std::vector<codeblock::CLine> lines = codeblock::SplitLines(bytes);
    m_file = QFileInfo(file).absoluteFilePath();
    m_block = std::move(found.block);
    m_new = true;
    m_after = line;
    // NewBlockAfter has refused a line past the end, so the index is in range. PlanNew compares
    // this text to find the spot again.
    m_anchor = line > 0 ? bytes.mid(lines[size_t(line - 1)].start, lines[size_t(line - 1)].length) : QByteArray();
    return ReadResult::Ok;
}

QString CBlockSource::Title() const
{
    if (m_new)
        return QStringLiteral("%1:%2").arg(QFileInfo(m_file).fileName()).arg(m_after + 1);
    const QString name = QFileInfo(m_file).fileName();
    const int first = m_block.first + 1;
    if (m_block.Count() <= 1)
        return QStringLiteral("%1:%2").arg(name).arg(first);
    return QStringLiteral("%1:%2-%3").arg(name).arg(first).arg(first + m_block.Count() - 1);
}

QString CBlockSource::Location() const
{
    if (m_new)
        return QString();
    return QStringLiteral("%1:%2").arg(m_file).arg(m_block.first + 1);
}

CBlockSource::CPlan CBlockSource::Plan(const QByteArrayList &rows) const
{
    QByteArray now;
    // A default CPlan carries Fit::ReadFailed, so it is the failure answer.
    if (!ReadAll(m_file, now))
        return CPlan();
    return PlanOver(now, rows);
}

CBlockSource::CPlan CBlockSource::PlanOver(const QByteArray &now, const QByteArrayList &rows) const
{
    if (m_new)
        return PlanNew(now, rows);
    CPlan plan;
    plan.endingRow = codeblock::EndingRow(m_block, rows);
    if (plan.endingRow >= 0) {
        plan.fit = Fit::EndsBlock;
        return plan;
    }
    const codeblock::CRelocated found = codeblock::Relocate(now, m_block, codeblock::SyntaxFor(m_file));
    switch (found.how) {
    case codeblock::Relocation::Same:
        plan.fit = Fit::Same;
        break;
    case codeblock::Relocation::Moved:
        plan.fit = Fit::Moved;
        break;
    // Changed still goes on to build bytes, which put the drawing over what now stands in the
    // block; fit is how the caller learns of it.
    case codeblock::Relocation::Changed:
        plan.fit = Fit::Changed;
        break;
    case codeblock::Relocation::Lost:
        plan.fit = Fit::Lost;
        return plan;
    }
    plan.at = found.block;
    // Unedited rows keep the bytes they were read with; against a block that
    // changed on disk, the lines read at the open are the ones compared.
    codeblock::CBlock shape = plan.at;
    shape.lines = m_block.lines;
    const QByteArrayList lines = codeblock::BlockLines(shape, rows);
    plan.bytes = codeblock::Splice(now, plan.at, lines);
    plan.lineCount = int(lines.size());
    return Checked(plan, rows);
}

// The line a new block goes after, found again by its text when the file
// changed above it; more than one such line elsewhere is a guess.
CBlockSource::CPlan CBlockSource::PlanNew(const QByteArray &now, const QByteArrayList &rows) const
{
    CPlan plan;
    plan.endingRow = codeblock::EndingRow(m_block, rows);
    if (plan.endingRow >= 0) {
        plan.fit = Fit::EndsBlock;
        return plan;
    }
    const std::vector<codeblock::CLine> lines = codeblock::SplitLines(now);
    const auto text = [&](int i) { return now.mid(lines[size_t(i)].start, lines[size_t(i)].length); };
    int after = -1;
    // The line keeps its old place if its text is still there, even when the same text occurs
    // elsewhere. The size test comes first so that text() stays in range; at the top no text is
    // compared.
    if (m_after == 0 || (m_after <= int(lines.size()) && text(m_after - 1) == m_anchor)) {
        after = m_after;
    } else {
        for (int i = 0; i < int(lines.size()); ++i) {
            if (text(i) != m_anchor)
                continue;
            if (after >= 0) {
                plan.fit = Fit::Lost;
                return plan;
            }
            // after is a count of lines, one more than the index: m_after 10 with three lines
            // added above finds i = 12 and gives 13, so the fit is Moved.
            after = i + 1;
        }
    }
    if (after < 0) {
        plan.fit = Fit::Lost;
        return plan;
    }
    plan.fit = after == m_after ? Fit::Same : Fit::Moved;
    plan.bytes = codeblock::InsertBlock(now, m_block, after, rows);
    plan.at = m_block;
    // A fence's content starts one line below its opening line: after 10, the fence has index 10
    // and the first row 11.
    plan.at.first = m_block.kind == codeblock::Kind::Fence ? after + 1 : after;
    // BlockLines writes a bare marker for a comment without rows, so its count is at least 1.
    plan.lineCount = m_block.kind == codeblock::Kind::Comment ? std::max<int>(1, int(rows.size())) : int(rows.size());
    return Checked(plan, rows);
}

// The block read back from what would be written must be the drawing: a row
// that would end the block, join its marker or change how its lines are read
// is refused before anything is written. A new comment may join the comment
// around it: its rows are then a part of that block.
CBlockSource::CPlan CBlockSource::Checked(CPlan plan, const QByteArrayList &rows) const
{
    if (plan.fit == Fit::Lost)
        return plan;
    const codeblock::CFound back = codeblock::FindBlock(plan.bytes, ReadBackLine(plan), codeblock::SyntaxFor(m_file));
    QByteArrayList want = rows;
    // That bare marker line reads back as one empty row, so no rows and one empty row count as
    // equal here.
    if (want.isEmpty() && plan.at.kind == codeblock::Kind::Comment)
        want.append(QByteArray());
    QByteArrayList got;
    if (back.error == codeblock::FindError::None) {
        // The lines of a surrounding comment above the new rows: a run starting at index 7 with
        // the rows at 10 gives 3. Without joining, everything read back is compared, so a surplus
        // row fails.
        const int skip = plan.at.first - back.block.first;
        const bool joined = m_new && plan.at.kind == codeblock::Kind::Comment;
        if (skip == 0 || (joined && skip > 0))
            got = codeblock::TrimmedText(back.block).mid(skip, joined ? want.size() : -1);
    }
    if (got != want) {
        qsizetype row = 0;
        while (row < want.size() && row < got.size() && got[row] == want[row])
            ++row;
        plan.fit = Fit::EndsBlock;
        // When got only has rows too many, row equals want.size() and the last row is named; an
        // empty fence leaves -1. bytes stays filled, so fit alone marks the plan as refused.
        plan.endingRow = int(std::min(row, want.size() - 1));
    }
    return plan;
}

int CBlockSource::ReadBackLine(const CPlan &plan)
{
    // The line the block starts on; an empty fenced block is found at its fence.
    return plan.lineCount > 0 ? plan.at.first : plan.at.first - 1;
}

void CBlockSource::Saved(const CPlan &plan)
{
    // The block as the file now holds it.
    const codeblock::CFound found = codeblock::FindBlock(plan.bytes, ReadBackLine(plan), codeblock::SyntaxFor(m_file));
    if (found.error == codeblock::FindError::None)
        m_block = found.block;
    m_new = false;
    m_digest = DigestOf(plan.bytes);
}
