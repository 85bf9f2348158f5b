/*
 * Splits text such as "notes.txt:12" into a file and a line, writing to neither output unless all
 * the checks pass.
 */
#include "framework/filelocation.h"

#include <QFileInfo>
#include <QRegularExpression>

bool SplitFileLocation(const QString &text, QString &file, int &line)
{
    // The first group is greedy, so the last colon splits: "a:3:7" gives "a:3" and 7.
    static const QRegularExpression form(QStringLiteral("^(.+):([0-9]{1,9})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch() || QFileInfo::exists(text))
        return false;
    const int number = match.captured(2).toInt();
    if (number < 1 || !QFileInfo(match.captured(1)).isFile())
        return false;
    file = match.captured(1);
    line = number;
    return true;
}
