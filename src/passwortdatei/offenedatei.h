// One open password file: its path, the key of an encrypted file (derived once at the login, by
// entsperren or anlegen), the last decrypted image with the identity of the file it came from, the
// header last read and the file's state the rows in memory were loaded from. Every operation of
// the engine on the file is a member; each takes the file's lock for a change
// (plattform::DateiSperre) and reads the file again, so another program's change is seen. Without
// a key an encrypted file answers Status::Verschluesselt.
//
// The key lives and dies with the object: its destructor and schliessen() free the key and the
// image (guarded memory, zeroed when freed) and wipe the header's copy of the master password. Two
// objects for two files, or for the same file, share nothing.
#pragma once

#include "passwortdatei.h"

namespace passwortdatei {

// What identifies the file an image was decrypted from: device, inode, size, modification time.
struct Dateikennung
{
    quint64 geraet = 0;
    quint64 inode = 0;
    qint64 groesse = -1;
    qint64 geaendertNs = 0;
    friend bool operator==(const Dateikennung&, const Dateikennung&) = default;
};

// The key of an unlocked file and the image it decrypted last.
struct Schluesselablage
{
    std::shared_ptr<const container::Schluessel> schluessel;
    std::shared_ptr<const container::GeschuetzterPuffer> bild; // only while there is a key
    Dateikennung kennung;                                      // of the file bild came from

    void schluesselSetzen(std::shared_ptr<const container::Schluessel> neu)
    {
        schluessel = std::move(neu);
        if (!schluessel)
            bild.reset();
    }
    void bildMerken(const Dateikennung& k, std::shared_ptr<const container::GeschuetzterPuffer> neu)
    {
        if (!schluessel)
            return;
        bild = std::move(neu);
        kennung = k;
    }
    std::shared_ptr<const container::GeschuetzterPuffer> bildFinden(const Dateikennung& k) const
    {
        return bild && kennung == k ? bild : nullptr;
    }
};

class OffeneDatei final
{
public:
    explicit OffeneDatei(QString pfad) : m_pfad(std::move(pfad)) {}
    ~OffeneDatei() { schliessen(); }
    OffeneDatei(OffeneDatei&& andere) noexcept;
    OffeneDatei& operator=(OffeneDatei&& andere) noexcept;
    OffeneDatei(const OffeneDatei&) = delete;
    OffeneDatei& operator=(const OffeneDatei&) = delete;

    const QString& pfad() const { return m_pfad; }
    // Frees key and image and wipes the header kept; the file can be unlocked again.
    void schliessen();
    // A key is held (the file was unlocked or created encrypted).
    bool hatSchluessel() const { return m_ablage.schluessel != nullptr; }

    // DateiPruefen: exists, is at least 822 bytes long and readable; an encrypted file with a sound
    // header passes without a key.
    Ergebnis pruefen();
    // The header (kept in kopf() as well).
    KopfErgebnis kopfLesen();
    const Kopfsatz& kopf() const { return m_kopf; }
    // Reads only the container header (no password needed).
    Verschluesselung verschluesselungLesen() const;

    // Derives the key from the master password and keeps it when it decrypts the file.
    // Status::ZugangVerweigert for a wrong password, Status::Beschaedigt for a damaged file, a
    // header that asks for more than hoechstens: Status::HoheKosten, nothing derived. A plain
    // file: Ok, nothing kept.
    Ergebnis entsperren(QStringView kennwort, const container::KdfKosten& hoechstens = container::StandardKosten);
    // The same with a key derived already (from the file's salt and cost).
    Ergebnis entsperren(std::shared_ptr<const container::Schluessel> schluessel);
    // The same with the key andere holds, without a derivation: a sync service's conflict copy of
    // an encrypted file carries the file's salt and cost until the master password changes. The
    // two share the key until one of them is closed. Status::ZugangVerweigert when it does not fit
    // or andere holds none.
    Ergebnis entsperrenWie(const OffeneDatei& andere) { return entsperren(andere.m_ablage.schluessel); }

    // DateiAnlegen: writes the header of a new, empty file (mode 0600). An existing file is
    // replaced only with ueberschreiben; without it, a file that appears at the path meanwhile
    // stays and the creation fails. datenbankId: the database number 0..31999; none: drawn from
    // the second of daten.erstellt. An encrypted new file keeps its key here.
    Ergebnis anlegen(const NeueDatei& daten, bool ueberschreiben,
                     std::optional<std::int16_t> datenbankId = std::nullopt);

    // EintraegeLaden without the window: all records in file order. A record whose DatenbankID
    // differs from datenbankId becomes the tampered row, which keeps the record's bytes. Bytes
    // after the last whole record are no entry; they make the load not error free and every save
    // keeps them as they are.
    Ladung eintraegeLesen(std::int16_t datenbankId, const DatumsFormat& format = DatumsFormat());
    // The same with the header's own database number.
    Ladung laden(const DatumsFormat& format = DatumsFormat());
    // The rows of eintraegeLesen in file order, handed one by one to besuch instead of being
    // kept: listings of huge files then need neither the memory nor the allocations of every row.
    Durchlauf eintraegeDurchlaufen(std::int16_t datenbankId, const DatumsFormat& format,
                                   const std::function<void(const ZeilenAnsicht&)>& besuch);
    // The state of the file now; unknown (groesse -1) when it cannot be read.
    Dateistand dateistandLesen();

    // EintraegeSpeichern: rewrites all entries from the rows, keeping the header byte for byte,
    // the bytes of tampered rows and any bytes after the last whole record. A row with a cell
    // longer than its field or a character the file cannot hold is refused before anything is
    // written.
    Ergebnis eintraegeSpeichern(const std::vector<Zeile>& zeilen);
    // EinstellungenSpeichern: options 0..10 and the auto-logout minutes into the header. A minutes
    // text that is no whole number from -32768 to 32767 keeps the stored minutes
    // (Status::Teilweise).
    Ergebnis einstellungenSpeichern(const std::array<bool, OptionenAnzahl>& optionen, const QString& autoLogoutText);
    // ZugangsdatenAendern: rewrites label, user name and master password; entries stay unchanged.
    // An encrypted result gets a new salt and key from the new password, kept here.
    Ergebnis zugangsdatenAendern(const Zugangsdaten& daten);
    // Writes the file's image, unchanged byte for byte, encrypted under a new salt and key from
    // the master password with the given cost, or plain (kosten none). kennwort must be the file's.
    Ergebnis verschluesselungAendern(QStringView kennwort, std::optional<container::KdfKosten> kosten);

    // The state the rows in memory were loaded from or last written as (the change check).
    const Dateistand& stand() const { return m_stand; }
    void standMerken(const Dateistand& stand) { m_stand = stand; }

private:
    QString m_pfad;
    Schluesselablage m_ablage;
    Kopfsatz m_kopf;
    Dateistand m_stand;
};

} // namespace passwortdatei
