#pragma once
// Zip archives, as the document and workbook layers and their readers use
// them: an archive opened for reading, its entries listed and read whole or in
// pieces; an archive written entry by entry, each from bytes or from a
// callback that produces it as the zip reads it, kept in memory or written
// straight to a file, whole or not at all.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

typedef struct zip zip_t;
typedef struct zip_source zip_source_t;

namespace Zip {

// An archive that cannot be read or written. what() says why (for a file that
// cannot be written, the system's reason).
class Fehler : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Eintrag {
    std::string name;
    std::string daten;
};

// How closely an archive is checked when it is opened.
enum class Pruefung {
    Verzeichnis,  // the central directory only
    Streng,       // every entry's own header against the directory too: for files from outside
};

class Leser {
public:
    // Throws Fehler: not a zip archive (libzip's reason).
    static Leser AusDaten(const QByteArray& daten, Pruefung pruefung = Pruefung::Streng);
    // Reads the file as its entries are read.
    static Leser AusDatei(const QString& pfad, Pruefung pruefung = Pruefung::Streng);
    ~Leser();
    Leser(Leser&&) noexcept;
    Leser& operator=(Leser&&) noexcept;

    int Anzahl() const;
    // Name and unpacked size of entry `i` (0-based, in the archive's order).
    std::string Name(int i) const;
    std::uint64_t Groesse(int i) const;
    // The index of the entry of that name; -1 when there is none.
    int Index(const std::string& name) const;

    // Entry `i` whole. Throws Fehler when it cannot be read (its checksum too).
    std::string Lesen(int i) const;
    // Entry `i` in pieces as it is unpacked, for an entry too large to hold.
    void Lesen(int i, const std::function<void(std::string_view stueck)>& stueck) const;
    // Every entry whole, in the archive's order.
    std::vector<Eintrag> AlleLesen() const;

private:
    Leser() = default;
    void oeffnen(zip_source_t* quelle, Pruefung pruefung);
    QByteArray m_daten;  // what a reader of bytes reads from
    zip_t* m_za = nullptr;
};

class Schreiber {
public:
    // `stufe`: deflate level, 1 (fastest) to 9; 0 is libzip's own.
    explicit Schreiber(int stufe = 0);
    ~Schreiber();
    Schreiber(const Schreiber&) = delete;
    Schreiber& operator=(const Schreiber&) = delete;

    // Fills at most `platz` bytes at `ziel` and says how many; 0 ends the entry.
    // An exception it throws ends the writing and comes out of Inhalt or
    // Speichern as it was thrown.
    using Erzeuger = std::function<std::size_t(char* ziel, std::size_t platz)>;

    // An entry from bytes that stay as they are until the archive is written.
    // A later entry of the same name replaces the earlier.
    void Hinzufuegen(const std::string& name, std::string_view daten);
    // An entry the callback produces while the archive is written. Its size,
    // or a bound on it, if known beforehand, spares it the large-file form,
    // which some readers of office documents refuse; the size the callback
    // produces is the one the archive records.
    void Hinzufuegen(const std::string& name, Erzeuger erzeuger, std::optional<std::uint64_t> hoechstens = {});
    // The largest bound with which an entry keeps the small form.
    static constexpr std::uint64_t KleinformGrenze = 0xF0000000u;

    // Writes the archive and gives its bytes. Once only. Throws Fehler.
    QByteArray Inhalt();
    // Writes the archive to `pfad` as it is made, so that no more than an
    // entry's piece is held, whole or not at all: the file appears only when
    // every byte is on the disk, an older one stays until then. Once only.
    // Throws Fehler, with the system's reason when the file cannot be written.
    void Speichern(const QString& pfad);

private:
    struct Quelle;
    struct Datei;
    void eintragen(const std::string& name, std::unique_ptr<Quelle> quelle);
    // Writes every entry into the archive's destination `ziel` (which the
    // archive takes over); `dateiFehler` gives the reason of a file that failed.
    void schreiben(zip_source_t* ziel, const std::function<QString()>& dateiFehler);
    int m_stufe;
    bool m_geschrieben = false;
    std::vector<std::pair<std::string, std::unique_ptr<Quelle>>> m_eintraege;
    std::exception_ptr m_erzeugerFehler;
};

} // namespace Zip
