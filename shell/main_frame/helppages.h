#pragma once

#include <QUrl>
#include <functional>

// The two web pages of the Help menu. Their addresses can be set in the
// settings store (section "default", strings "helpurl" and "homeurl"); only an
// http or https address is ever opened.

enum class HelpPage { Online, Home };

// The page's address, from the store or the default; an empty QUrl when the
// stored value is not an http or https address with a host.
QUrl HelpAddress(HelpPage page);

// Opens the page in the user's browser. Nothing is reported either way.
void OpenHelpPage(HelpPage page);

// How an address is opened: QDesktopServices by default; tests install their
// own. Returns the opener it replaces.
using UrlOpener = std::function<void(const QUrl &)>;
UrlOpener SetUrlOpener(UrlOpener opener);
