/*
 * Finds a drawing's block of lines in a source or Markdown file, turns it into plain rows and puts
 * edited rows back, leaving the bytes outside it as they were. SplitLines gives byte ranges, from
 * which Locate picks a fence or a run of comment lines; FindBlock adds its place among equal
 * blocks, which Relocate uses to find it in later bytes. On the way back EndingRow checks the
 * rows, BlockLines adds their prefix and Splice replaces the range. No state is kept between
 * calls: CBlock carries it, and its line indexes count from 0 and hold only for the bytes they
 * were found in.
 */
#include "document/codeblock.h"

#include <QFileInfo>

#include <algorithm>

namespace codeblock {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray LeadingBlanks(QByteArrayView text)
{
    qsizetype n = 0;
    while (n < text.size() && IsBlank(text[n]))
        ++n;
    return text.first(n).toByteArray();
}

bool AllBlank(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), IsBlank);
}

// Blanks only, as a drawing's saved rows are trimmed.
QByteArray RightTrimmed(QByteArray text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    text.truncate(n);
    return text;
}

// The run of c at the start of text.
qsizetype RunOf(QByteArrayView text, char c)
{
    qsizetype n = 0;
    while (n < text.size() && text[n] == c)
        ++n;
    return n;
}

struct CFenceLine
{
    QByteArray indent;
    char fenceChar = 0;
    qsizetype length = 0;
    QByteArrayView rest;
};

// Any depth of indentation is accepted. fence is filled in even when the run is shorter than
// three, so it means something only after true.
bool ReadFence(QByteArrayView text, CFenceLine &fence)
{
    fence.indent = LeadingBlanks(text);
    const QByteArrayView body = text.sliced(fence.indent.size());
    if (body.isEmpty() || (body[0] != '`' && body[0] != '~'))
        return false;
    fence.fenceChar = body[0];
    fence.length = RunOf(body, fence.fenceChar);
    fence.rest = body.sliced(fence.length);
    return fence.length >= 3;
}

// A backtick fence with another backtick further on, such as ```x```, is inline code and opens
// nothing; tildes have no such limit.
bool Opens(QByteArrayView text, CFenceLine &fence)
{
    return ReadFence(text, fence) && !(fence.fenceChar == '`' && fence.rest.contains('`'));
}

// The closing run may be longer but not shorter, with nothing but blanks after it: a fence of four
// is not closed by three, nor by four followed by a word.
bool Closes(QByteArrayView text, const CFenceLine &open)
{
    CFenceLine fence;
    return ReadFence(text, fence) && fence.fenceChar == open.fenceChar && fence.length >= open.length
           && AllBlank(fence.rest);
}

QByteArrayView LineText(const QByteArray &bytes, const CLine &line)
{
    return QByteArrayView(bytes).sliced(line.start, line.length);
}

QByteArray LineEnd(const QByteArray &bytes, const CLine &line)
{
    return bytes.mid(line.start + line.length, line.end - line.start - line.length);
}

// The line end the block's new lines take: that of its first line, or of the
// fence before it, else the first one in the file.
QByteArray BlockEol(const QByteArray &bytes, const std::vector<CLine> &lines, int around)
{
    // around is -1 for a new block at the top, and a last line may have no line end. Both cases
    // fall through to the search.
    if (around >= 0 && around < int(lines.size())) {
        const QByteArray eol = LineEnd(bytes, lines[size_t(around)]);
        if (!eol.isEmpty())
            return eol;
    }
    for (const CLine &line : lines) {
        const QByteArray eol = LineEnd(bytes, line);
        if (!eol.isEmpty())
            return eol;
    }
    return QByteArrayLiteral("\n");
}

// The fenced blocks with the index of their opening fence line.
std::vector<std::pair<int, CBlock>> ScanFences(const QByteArray &bytes, const std::vector<CLine> &lines)
{
    std::vector<std::pair<int, CBlock>> found;
    const int n = int(lines.size());
    for (int i = 0; i < n; ++i) {
        CFenceLine open;
        if (!Opens(LineText(bytes, lines[size_t(i)]), open))
            continue;
        CBlock block;
        block.kind = Kind::Fence;
        // first is the line below the fence: a fence at index 4 with its closing line at 8 gives
        // first 5 and three lines, and first + Count() is the closing line again.
        block.first = i + 1;
        block.indent = open.indent;
        block.marker = QByteArray(open.length, open.fenceChar);
        block.opening = LineText(bytes, lines[size_t(i)]).toByteArray();
        block.eol = BlockEol(bytes, lines, i);
        int j = i + 1;
        while (j < n && !Closes(LineText(bytes, lines[size_t(j)]), open))
            block.lines.append(LineText(bytes, lines[size_t(j++)]).toByteArray());
        block.unclosed = j >= n;
        found.emplace_back(i, std::move(block));
        // The scan goes on below the closing line, which would otherwise count as the opening of
        // another block.
        i = j;
    }
    return found;
}

// The comment marker of a line, with its indentation, among the markers
// allowed; the marker is the whole run of its character ("///" is not "//").
bool CommentOf(QByteArrayView text, const CSyntax &syntax, QByteArray &indent, QByteArray &marker)
{
    indent = LeadingBlanks(text);
    const QByteArrayView body = text.sliced(indent.size());
    for (const QByteArray &m : syntax.markers) {
        if (!body.startsWith(m))
            continue;
        // A rule of five # characters has the marker #####, so it ends a run of # lines instead of
        // joining it.
        const qsizetype run = RunOf(body, m[0]);
        if (m == "*" && body.sliced(run).startsWith('/'))
            return false;
        marker = body.first(run).toByteArray();
        return true;
    }
    return false;
}

// With spaces alone, a line indented less than the fence can simply lose its own blanks. Once tabs
// are mixed in, its columns cannot be matched to the fence's, so Locate refuses the block. For a
// fence indented two spaces, a bare x passes and a tab before x does not.
bool TabsDiffer(const QByteArray &indent, const QByteArray &line)
{
    if (line.startsWith(indent) || AllBlank(line))
        return false;
    return LeadingBlanks(line).contains('\t') || indent.contains('\t');
}

CFound FindComment(const QByteArray &bytes, const std::vector<CLine> &lines, int line, const CSyntax &syntax)
{
    CFound result;
    CBlock &block = result.block;
    if (!CommentOf(LineText(bytes, lines[size_t(line)]), syntax, block.indent, block.marker))
        return result;
    // Both indentation and marker must match, so a deeper line ends the run; the range test lets
    // the loops below probe one past either end of the file.
    const auto same = [&](int i) {
        QByteArray indent, marker;
        return i >= 0 && i < int(lines.size()) && CommentOf(LineText(bytes, lines[size_t(i)]), syntax, indent, marker)
               && indent == block.indent && marker == block.marker;
    };
    int first = line;
    while (same(first - 1))
        --first;
    int last = line;
    while (same(last + 1))
        ++last;
    // A star line belongs to a comment only below its /*.
    if (block.marker.startsWith('*')
        && (first == 0 || !LineText(bytes, lines[size_t(first - 1)]).trimmed().startsWith("/*")))
        return result;
    block.kind = Kind::Comment;
    block.first = first;
    // Spaced unless a line has its text right after the marker, so that a
    // block of bare markers takes the usual blank.
    block.spaced = true;
    for (int i = first; i <= last; ++i) {
        const QByteArrayView text = LineText(bytes, lines[size_t(i)]);
        const QByteArrayView after = text.sliced(block.indent.size() + block.marker.size());
        // The lines // and // x leave it spaced; one //x clears it for the whole block, and // x
        // then keeps its blank as a cell.
        if (!after.isEmpty() && after[0] != ' ')
            block.spaced = false;
        block.lines.append(text.toByteArray());
    }
    block.eol = BlockEol(bytes, lines, first);
    result.error = FindError::None;
    return result;
}

QByteArray Stripped(const CBlock &block, const QByteArray &line)
{
    if (block.kind == Kind::Comment) {
        QByteArray text = line.mid(block.indent.size() + block.marker.size());
        // Just one blank belongs to the marker; further ones are cells of the drawing.
        if (block.spaced && text.startsWith(' '))
            text.remove(0, 1);
        return text;
    }
    if (line.startsWith(block.indent))
        return line.mid(block.indent.size());
    // Less indented than the fence: only its blanks go.
    return line.mid(LeadingBlanks(line).size());
}

// The counterpart of Stripped: what is removed there must be put back here, or saving an edited
// row would shift it.
QByteArray Prefix(const CBlock &block)
{
    if (block.kind == Kind::Fence)
        return block.indent;
    return block.indent + block.marker + (block.spaced ? " " : "");
}

bool SameRun(const CBlock &a, const CBlock &b)
{
    return a.kind == b.kind && a.indent == b.indent && a.marker == b.marker;
}

// Of several places the old text is found, the one in the same order among
// its twins is taken while their number is the same; otherwise more than
// one is a guess.
CRelocated Choose(const std::vector<CBlock> &exact, const std::vector<CBlock> &near, const CBlock &old)
{
    const auto found = [&old](const CBlock &b) {
        return CRelocated{b.first == old.first ? Relocation::Same : Relocation::Moved, b};
    };
    if (exact.size() == 1)
        return found(exact.front());
    // twin is the old block's index among its equals: with three before and twin 1, three now give
    // exact[1], while two now give Lost.
    if (!exact.empty())
        return int(exact.size()) == old.twins ? found(exact[size_t(old.twin)]) : CRelocated{Relocation::Lost, {}};
    // near is filled only when no exact match exists. A candidate at the old line wins over the
    // rest; failing that, it must be the only one.
    for (const CBlock &b : near)
        if (b.first == old.first)
            return {Relocation::Changed, b};
    if (near.size() == 1)
        return {Relocation::Changed, near.front()};
    return {Relocation::Lost, {}};
}

CFound Locate(const QByteArray &bytes, int line, const CSyntax &syntax);

// The blocks of now that hold the old one's text, with its fence or its run.
std::vector<CBlock> Twins(const QByteArray &now, const CBlock &old, const CSyntax &syntax)
{
    std::vector<CBlock> exact;
    if (old.kind == Kind::Fence) {
        for (CBlock &b : FencedBlocks(now))
            if (b.opening == old.opening && b.lines == old.lines && b.unclosed == old.unclosed)
                exact.push_back(std::move(b));
        return exact;
    }
    const std::vector<CLine> lines = SplitLines(now);
    for (int k = 0; k + old.Count() <= int(lines.size()); ++k) {
        // The first line is compared before calling Locate, which splits the whole file again each
        // time. old must have at least one line here, as blocks from FindComment do.
        if (LineText(now, lines[size_t(k)]) != old.lines.front())
            continue;
        CFound found = Locate(now, k, syntax);
        if (found.error == FindError::None && found.block.first == k && found.block.lines == old.lines
            && SameRun(found.block, old))
            exact.push_back(std::move(found.block));
    }
    return exact;
}

} // namespace

CSyntax SyntaxFor(const QString &fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    static const QStringList markdown = {"md", "markdown", "mdown", "mkd", "mkdn"};
    if (markdown.contains(ext))
        return {true, {}};
    static const QStringList slashes = {"c", "h", "cc", "cpp", "cxx", "hh", "hpp", "hxx", "java", "js", "ts",
                                        "go", "rs", "swift", "kt", "cs", "scala", "dart", "m", "mm", "php"};
    static const QStringList hashes = {"py", "sh", "bash", "zsh", "rb", "pl", "pm", "cmake", "yaml", "yml",
                                       "toml", "conf", "cfg", "mk", "r", "nim", "tcl"};
    static const QStringList dashes = {"sql", "lua", "hs", "elm", "ada", "adb", "ads", "vhd", "vhdl"};
    static const QStringList semicolons = {"lisp", "el", "clj", "scm", "ss", "asm", "s", "ini"};
    if (slashes.contains(ext))
        return {false, {"//", "*"}};
    if (hashes.contains(ext) || QFileInfo(fileName).fileName() == QLatin1String("Makefile")
        || QFileInfo(fileName).fileName() == QLatin1String("CMakeLists.txt"))
        return {false, {"#"}};
    if (dashes.contains(ext))
        return {false, {"--"}};
    if (semicolons.contains(ext))
        return {false, {";"}};
    return {false, {"//", "#", "--", ";", "*"}};
}

// A line's length leaves out its line end and end takes it in: for ab, CR, LF at the start, length
// is 2 and end is 4. A final LF starts no further line, and empty bytes give no lines.
std::vector<CLine> SplitLines(const QByteArray &bytes)
{
    std::vector<CLine> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', start);
        CLine line;
        line.start = start;
        if (lf < 0) {
            line.length = bytes.size() - start;
            line.end = bytes.size();
        } else {
            line.length = (lf > start && bytes[lf - 1] == '\r') ? lf - 1 - start : lf - start;
            line.end = lf + 1;
        }
        lines.push_back(line);
        start = line.end;
    }
    return lines;
}

QByteArray CBlock::Info() const
{
    return kind == Kind::Fence ? opening.mid(indent.size() + marker.size()).trimmed() : QByteArray();
}

namespace {

CFound Locate(const QByteArray &bytes, int line, const CSyntax &syntax)
{
    CFound result;
    if (bytes.contains('\0')) {
        result.error = FindError::NotText;
        return result;
    }
    const std::vector<CLine> lines = SplitLines(bytes);
    if (line < 0 || line >= int(lines.size()))
        return result;
    if (syntax.markdown) {
        for (auto &[fence, block] : ScanFences(bytes, lines)) {
            // Both fence lines count as inside, so a location on either one finds the block; an
            // unclosed one reaches to the last line.
            const int closing = block.unclosed ? int(lines.size()) - 1 : block.first + block.Count();
            if (line >= fence && line <= closing) {
                result.block = std::move(block);
                result.error = FindError::None;
                break;
            }
        }
    } else {
        result = FindComment(bytes, lines, line, syntax);
    }
    if (result.error != FindError::None)
        return result;
    for (const QByteArray &text : result.block.lines) {
        if (text.contains('\x1a')) {
            result.error = FindError::NotText;
            return result;
        }
        // Comment lines need no such test, since FindComment took only lines with the same
        // indentation.
        if (result.block.kind == Kind::Fence && TabsDiffer(result.block.indent, text)) {
            result.error = FindError::TabIndent;
            return result;
        }
    }
    return result;
}

} // namespace

CFound FindBlock(const QByteArray &bytes, int line, const CSyntax &syntax)
{
    CFound result = Locate(bytes, line, syntax);
    if (result.error != FindError::None)
        return result;
    const std::vector<CBlock> twins = Twins(bytes, result.block, syntax);
    result.block.twins = std::max(1, int(twins.size()));
    // For two equal blocks starting at 10 and 30, the second gets twins 2 and twin 1, which Choose
    // uses to tell them apart later.
    for (size_t i = 0; i < twins.size(); ++i)
        if (twins[i].first == result.block.first)
            result.block.twin = int(i);
    return result;
}

std::vector<CBlock> FencedBlocks(const QByteArray &bytes)
{
    std::vector<CBlock> blocks;
    for (auto &[fence, block] : ScanFences(bytes, SplitLines(bytes)))
        blocks.push_back(std::move(block));
    return blocks;
}

bool IsDiagram(const CBlock &block)
{
    // Only the first word counts, in upper or lower case; a fence without one is accepted, while
    // cpp is refused whatever its lines hold.
    const QByteArray info = block.Info().split(' ').value(0).toLower();
    if (!(info.isEmpty() || info == "text" || info == "ascii" || info == "diagram"))
        return false;
    return std::any_of(block.lines.begin(), block.lines.end(), [](const QByteArray &line) {
        return line.contains('-') || line.contains('|') || line.contains('+');
    });
}

QByteArray DrawingText(const CBlock &block)
{
    QByteArray text;
    for (const QByteArray &line : block.lines) {
        const QByteArray stripped = Stripped(block, line);
        // A CR ending the line is a cell: before a bare LF it would read as
        // part of the line end.
        text += stripped + (stripped.endsWith('\r') ? "\r\n" : "\n");
    }
    return text;
}

QByteArrayList TrimmedText(const CBlock &block)
{
    QByteArrayList rows;
    for (const QByteArray &line : block.lines)
        rows.append(RightTrimmed(Stripped(block, line)));
    return rows;
}

QByteArrayList BlockLines(const CBlock &block, const QByteArrayList &rows)
{
    QByteArrayList out;
    const QByteArray prefix = Prefix(block);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Rows and old lines are paired by index, so an unedited row keeps its trailing blanks and
        // odd indentation. A row inserted above shifts the pairing, and a row that then differs
        // from its partner is built anew from the prefix.
        if (i < block.lines.size() && RightTrimmed(Stripped(block, block.lines[i])) == rows[i]) {
            out.append(block.lines[i]);
            continue;
        }
        // An empty row gets no trailing blank: the prefix // with its blank becomes // alone.
        out.append(rows[i].isEmpty() ? RightTrimmed(prefix) : prefix + rows[i]);
    }
    // A comment block keeps one line, so that it can still be found.
    if (out.isEmpty() && block.kind == Kind::Comment)
        out.append(RightTrimmed(prefix));
    return out;
}

int EndingRow(const CBlock &block, const QByteArrayList &rows)
{
    CFenceLine open;
    const bool fenced = block.kind == Kind::Fence && Opens(block.opening, open);
    const QByteArray prefix = Prefix(block);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QByteArray &row = rows[i];
        if (fenced) {
            if (Closes(row, open))
                return int(i);
            continue;
        }
        // A row that starts with the marker's character right after an
        // unspaced marker would make another marker ("//" + "/x").
        if (block.kind == Kind::Comment && !block.spaced && row.startsWith(block.marker[0]))
            return int(i);
        // The prefix is included because its last * and a / at the start of the row would together
        // end the comment.
        if (block.marker.startsWith('*') && (prefix + row).contains("*/"))
            return int(i);
    }
    return -1;
}

QByteArray Splice(const QByteArray &bytes, const CBlock &block, const QByteArrayList &lines)
{
    const std::vector<CLine> all = SplitLines(bytes);
    const int n = int(all.size());
    const QByteArray joined = lines.join(block.eol);
    // first and Count() must describe the block in these same bytes, or the wrong range is cut
    // out.
    if (block.Count() > 0) {
        const CLine &last = all[size_t(block.first + block.Count() - 1)];
        const bool hasEnd = last.end > last.start + last.length;
        // Line ends between the block's lines become block.eol, while a block that ends the file
        // without one stays so: a, LF, b with b replaced by x and y gives a, LF, x, LF, y.
        const QByteArray middle = lines.isEmpty() ? QByteArray() : joined + (hasEnd ? block.eol : QByteArray());
        return bytes.left(all[size_t(block.first)].start) + middle + bytes.mid(last.end);
    }
    if (lines.isEmpty())
        return bytes;
    if (block.first < n)
        return bytes.left(all[size_t(block.first)].start) + joined + block.eol + bytes.mid(all[size_t(block.first)].start);
    // After the file's last line: a last line without a line end stays so.
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        return bytes + block.eol + joined;
    return bytes + joined + block.eol;
}

CFound NewBlockAfter(const QByteArray &bytes, int after, const QString &fileName)
{
    CFound result;
    if (bytes.contains('\0')) {
        result.error = FindError::NotText;
        return result;
    }
    const std::vector<CLine> lines = SplitLines(bytes);
    if (after < 0 || after > int(lines.size()))
        return result;
    const CSyntax syntax = SyntaxFor(fileName);
    CBlock &block = result.block;
    block.first = after;
    block.eol = BlockEol(bytes, lines, after - 1);
    if (syntax.markdown) {
        for (const auto &[fence, b] : ScanFences(bytes, lines)) {
            // With the fence at 4 and its closing line at 8, after 5 to 8 is refused, while 4 and
            // 9 lie just outside and are allowed. An unclosed fence refuses everything below its
            // opening line, the end of the file included.
            const int closing = b.unclosed ? int(lines.size()) : b.first + b.Count();
            if (after - 1 >= fence && after - 1 < closing)
                return result;
        }
        block.kind = Kind::Fence;
        block.marker = "```";
        block.opening = "```text";
        result.error = FindError::None;
        return result;
    }
    block.kind = Kind::Comment;
    block.spaced = true;
    // A comment line above lends its indentation, marker and spacing, so the new lines continue
    // that comment.
    const CFound around = after > 0 ? Locate(bytes, after - 1, syntax) : CFound();
    if (around.error == FindError::None) {
        block.indent = around.block.indent;
        block.marker = around.block.marker;
        block.spaced = around.block.spaced;
    } else {
        if (after > 0)
            block.indent = LeadingBlanks(LineText(bytes, lines[size_t(after - 1)]));
        const QByteArray first = syntax.markers.size() == 1 ? syntax.markers.front() : QByteArray("#");
        // The list of // and * gives //, a list of one gives that one, and the long list for
        // unknown suffixes gives #.
        block.marker = syntax.markers.contains("//") && syntax.markers.size() == 2 ? QByteArray("//") : first;
    }
    result.error = FindError::None;
    return result;
}

QByteArray InsertBlock(const QByteArray &bytes, const CBlock &shape, int at, const QByteArrayList &rows)
{
    CBlock place = shape;
    place.first = at;
    // Without lines Count() is 0, so Splice inserts instead of replacing and BlockLines puts the
    // prefix on each row.
    place.lines.clear();
    QByteArrayList lines = BlockLines(place, rows);
    if (shape.kind == Kind::Fence) {
        // opening is taken to hold no indentation of its own, as in a block from NewBlockAfter; in
        // one that was read, the indentation is already part of it.
        lines.prepend(shape.indent + shape.opening);
        lines.append(shape.indent + shape.marker);
    }
    return Splice(bytes, place, lines);
}

CRelocated Relocate(const QByteArray &now, const CBlock &old, const CSyntax &syntax)
{
    const std::vector<CBlock> exact = Twins(now, old, syntax);
    std::vector<CBlock> near;
    if (!exact.empty())
        return Choose(exact, near, old);
    if (old.kind == Kind::Fence) {
        for (CBlock &b : FencedBlocks(now))
            if (b.opening == old.opening)
                near.push_back(std::move(b));
    } else if (old.first < int(SplitLines(now).size())) {
        // A comment whose text changed is looked for only at its old line. The run found there may
        // start higher up and still counts as Changed, being the only candidate.
        CFound found = Locate(now, old.first, syntax);
        if (found.error == FindError::None && SameRun(found.block, old))
            near.push_back(std::move(found.block));
    }
    return Choose(exact, near, old);
}

} // namespace codeblock
