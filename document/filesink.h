#pragma once

#include <QByteArray>

namespace textfile {

// Where a save goes. The real ones replace the file through a temporary file
// and a rename (CReplaceSink) or rewrite it in place from a backup
// (CInPlaceSink); tests put in one that fails on cue.
class CFileSink
{
public:
    virtual ~CFileSink() = default;
    virtual bool Open() = 0;
    // Writes every byte in one go; false when the write failed or fell short.
    virtual bool WriteAll(const QByteArray &bytes) = 0;
    virtual bool Commit() = 0;
    // Gives up the new file; the old one stays as it was.
    virtual void Cancel() = 0;
};

} // namespace textfile
