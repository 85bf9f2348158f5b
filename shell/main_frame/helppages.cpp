/*
 * Turns a help page into a checked web address and passes it to a replaceable opener. HelpAddress
 * does all the filtering, so an installed opener sees the same accepted addresses as the browser
 * would.
 */
#include "shell/main_frame/helppages.h"

#include "framework/seam.h"
#include "framework/settingsstore.h"
#include "shell/main_frame/shellsettings.h"

#include <QDesktopServices>

namespace {

// Built on first use, and the one instance that both OpenHelpPage and SetUrlOpener work on.
CSeam<void(const QUrl &)> &Seam()
{
    static CSeam<void(const QUrl &)> seam;
    return seam;
}

void OpenInBrowser(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

} // namespace

QUrl HelpAddress(HelpPage page)
{
    const bool online = page == HelpPage::Online;
    const QString value = CSettingsStore::GetProfileString(
        settingskeys::kDefault, online ? settingskeys::kHelpUrl : settingskeys::kHomeUrl,
        online ? QStringLiteral("https://orvendal.org/free/orvendalhelp.htm")
               : QStringLiteral("https://orvendal.org/free/orvendal.htm"));
    // A stored value is handed to the desktop's opener, which would as gladly
    // run a file or a script: accept web addresses only.
    const QUrl url(value.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    return url;
}

void OpenHelpPage(HelpPage page)
{
    const QUrl url = HelpAddress(page);
    // A rejected address arrives as an empty QUrl and ends here without a call.
    if (!url.isEmpty())
        Seam().Ask(OpenInBrowser, url);
}

UrlOpener SetUrlOpener(UrlOpener opener)
{
    return Seam().Install(std::move(opener));
}
