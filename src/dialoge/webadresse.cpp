#include "webadresse.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace dialoge {

namespace {

// Characters that break a line or do not show: control and format characters (among them the
// direction overrides, which would make the address opened differ from the address the user reads).
bool steuerzeichen(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// Characters that must not be inside an address: whitespace and the characters above.
bool unzulaessig(QChar c)
{
    return c.isSpace() || steuerzeichen(c);
}

// The address as the message quotes it: characters that would not show as themselves replaced by
// a replacement mark.
QString lesbar(QString text)
{
    std::replace_if(text.begin(), text.end(), steuerzeichen, QChar(QChar::ReplacementCharacter));
    return text;
}

ZuOeffnen abgelehnt(const QString& text, const char16_t* grund)
{
    return {QUrl(), u"Die Adresse „%1“ wird nicht geöffnet: %2"_s.arg(lesbar(text), QString::fromUtf16(grund))};
}

constexpr const char16_t* NurWebUndMail =
    u"nur Webseiten (http, https, ftp) und E-Mail-Adressen (mailto) können geöffnet werden.";
constexpr const char16_t* EnthaeltLeerzeichen = u"sie enthält Leerzeichen oder Steuerzeichen.";
constexpr const char16_t* Unvollstaendig = u"sie ist unvollständig oder fehlerhaft.";
constexpr const char16_t* MailFelder =
    u"eine E-Mail-Adresse darf nur Empfänger, Betreff und Text angeben, keinen Dateianhang oder andere Felder.";

bool webSchema(const QString& schema)
{
    return schema == u"http" || schema == u"https" || schema == u"ftp";
}

// Characters a browser takes in an address and percent-encodes itself, but that a strictly read
// URL may not hold as they are ("wiki/{team}", "q=a|b"). Encoded before the address is read, so
// that such an address opens; inside the host they still make it invalid.
QString browserKodiert(const QString& text)
{
    QString ergebnis;
    ergebnis.reserve(text.size());
    for (const QChar c : text) {
        if (QStringView(u"\"<>^`{|}").contains(c))
            ergebnis += u'%' + QString::number(c.unicode(), 16).toUpper();
        else
            ergebnis += c;
    }
    return ergebnis;
}

// The fields of a mail address that only fill in the new mail. Anything else is refused: some
// mail programs take "attach=PATH" and would attach a file of the user's to the mail.
bool nurMailFelder(const QUrl& adresse)
{
    static const QStringList erlaubt = {u"to"_s, u"cc"_s, u"bcc"_s, u"subject"_s, u"body"_s};
    const QList<std::pair<QString, QString>> felder = QUrlQuery(adresse).queryItems(QUrl::FullyDecoded);
    return std::all_of(felder.begin(), felder.end(), [](const std::pair<QString, QString>& feld) {
        return erlaubt.contains(feld.first, Qt::CaseInsensitive);
    });
}

} // namespace

ZuOeffnen webadresseZumOeffnen(const QString& eingabe)
{
    const QString text = eingabe.trimmed();
    if (text.isEmpty())
        return abgelehnt(text, Unvollstaendig);
    if (std::any_of(text.begin(), text.end(), unzulaessig))
        return abgelehnt(text, EnthaeltLeerzeichen);
    // Would be read as an option by whatever the address is handed to.
    if (text.startsWith(u'-'))
        return abgelehnt(text, NurWebUndMail);

    // A scheme is letters, digits, "+", "-" and "." before the first ":" — unless what follows is
    // a port number ("bank.de:8080/login"), for a name that is not an allowed scheme.
    static const QRegularExpression schemaMuster(u"^([A-Za-z][A-Za-z0-9+.\\-]*):(.*)$"_s,
                                                 QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression portMuster(u"^[0-9]+([/?#].*)?$"_s, QRegularExpression::DotMatchesEverythingOption);
    QString kandidat = text;
    const QRegularExpressionMatch schemaTreffer = schemaMuster.match(text);
    const QString schema = schemaTreffer.captured(1).toLower();
    const bool erlaubt = webSchema(schema) || schema == u"mailto";
    if (schemaTreffer.hasMatch() && !erlaubt && !portMuster.match(schemaTreffer.captured(2)).hasMatch())
        return abgelehnt(text, NurWebUndMail);
    if (!schemaTreffer.hasMatch() || !erlaubt) {
        // No scheme: a path is refused, anything else is taken as a web page.
        if (text.startsWith(u'/') || text.startsWith(u'\\') || text.startsWith(u'~') || text.startsWith(u'.'))
            return abgelehnt(text, NurWebUndMail);
        kandidat = u"http://"_s + text;
    }

    const QUrl adresse(browserKodiert(kandidat), QUrl::StrictMode);
    if (!adresse.isValid())
        return abgelehnt(text, Unvollstaendig);
    if (webSchema(adresse.scheme())) {
        if (adresse.host().isEmpty() || adresse.host().startsWith(u'-'))
            return abgelehnt(text, Unvollstaendig);
    } else if (adresse.scheme() != u"mailto" || adresse.path().isEmpty()) {
        return abgelehnt(text, Unvollstaendig);
    }
    if (adresse.scheme() == u"mailto" && !nurMailFelder(adresse))
        return abgelehnt(text, MailFelder);
    return {adresse, QString()};
}

} // namespace dialoge
