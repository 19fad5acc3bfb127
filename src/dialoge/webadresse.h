// The safe form of opening an entry's web address: which texts are handed to the desktop's
// opener, in which form, and the message for every text that is not. The main window's button
// "zur Webseite" and the viewer both open addresses through it.
#pragma once

#include <QString>
#include <QUrl>

namespace dialoge {

struct ZuOeffnen
{
    QUrl adresse;    // what to open; empty when refused
    QString meldung; // why the text is not opened; empty when it may be opened
    bool ok() const { return meldung.isEmpty(); }
};

// Only web pages (http, https, ftp) and mail addresses (mailto) are opened; the scheme is
// compared without regard to case. A text without a scheme ("www.bank.de", "bank.de/login",
// "bank.de:8080") is taken as a web page and gets "http://" in front. Everything else — another
// scheme (file:, javascript:, data:), a path ("/etc/passwd", "~/x"), a text starting with "-",
// a web address without host or with a host starting with "-", "mailto:" with nothing after it
// or with fields other than to, cc, bcc, subject and body (an "attach=" would hand a file to the
// mail program), whitespace or control characters inside — is refused with a message naming the
// address. The text is trimmed first; the characters a browser percent-encodes itself
// (" < > ^ ` { | }) are encoded.
ZuOeffnen webadresseZumOeffnen(const QString& text);

} // namespace dialoge
