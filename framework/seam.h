#pragma once

#include <functional>
#include <utility>

// A boundary where the program hands a question to the user: a message box, a
// dialog, a file chooser, a print dialog, the desktop's URL opener. The program
// calls the seam; the real widget answers unless a presenter is installed, as
// the tests do to read what was asked and answer it.
template <typename Signature>
class CSeam
{
public:
    using Presenter = std::function<Signature>;

    // Installs a presenter (none: back to the real widget) and returns the one
    // it replaces, so a caller can put it back.
    Presenter Install(Presenter presenter)
    {
        Presenter old = std::move(m_presenter);
        m_presenter = std::move(presenter);
        return old;
    }

    // The installed presenter's answer, or the real one's when none is.
    template <typename Real, typename... Args>
    auto Ask(Real &&real, Args &&...args) const
    {
        return m_presenter ? m_presenter(std::forward<Args>(args)...)
                           : std::forward<Real>(real)(std::forward<Args>(args)...);
    }

private:
    Presenter m_presenter;
};
