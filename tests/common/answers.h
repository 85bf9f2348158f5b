#pragma once

// Message boxes answered the way a test scripts them: every box's text is
// recorded, a box with OK alone is answered OK, and a question takes the next
// answer of the queue, or the fallback's once the queue is empty. The
// presenter that was there before comes back at the end.

#include "framework/message.h"

#include <QStringList>

#include <deque>
#include <utility>

struct CAnswers
{
    using Fallback = MsgAnswer (*)(MsgButtons);
    static MsgAnswer No(MsgButtons) { return MsgAnswer::No; }

    explicit CAnswers(Fallback whenEmpty = No)
    {
        previous = SetMessagePresenter([this, whenEmpty](const MsgRequest &r) {
            texts << r.text;
            if (r.buttons == MsgButtons::Ok)
                return MsgAnswer::Ok;
            if (queue.empty())
                return whenEmpty(r.buttons);
            const MsgAnswer a = queue.front();
            queue.pop_front();
            return a;
        });
    }
    ~CAnswers() { SetMessagePresenter(std::move(previous)); }
    CAnswers(const CAnswers &) = delete;
    CAnswers &operator=(const CAnswers &) = delete;

    QStringList texts;
    std::deque<MsgAnswer> queue;
    MsgPresenter previous;
};
