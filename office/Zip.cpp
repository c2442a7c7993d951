/*
 * Reads and writes zip archives through libzip and turns its failures into Fehler exceptions. A
 * reader opens a source over bytes or a file and owns the open archive until it is destroyed or
 * moved from. A writer first only collects entries; their bytes are fetched when closing the
 * archive makes libzip call back into Quelle for content and, when saving to a file, into Datei
 * for the destination. libzip holds bare pointers to these states, so they must outlive the
 * archive. A callback's exception is parked in the writer and rethrown once the archive is
 * discarded.
 */
#include "office/Zip.h"
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cstring>
#include <utility>
#include <zip.h>

namespace Zip {

namespace {

// A zip_error_t that is always finished.
struct ZipFehler {
    zip_error_t ze;
    ZipFehler() { zip_error_init(&ze); }
    ~ZipFehler() { zip_error_fini(&ze); }
    // Returns a copy: libzip's text belongs to `ze` and is gone after the destructor's fini.
    std::string text() { return zip_error_strerror(&ze); }
};

// Closes the entry on every way out, also when a caller's callback throws in the middle of
// reading. A null `f` is allowed and means nothing was opened.
struct OffenerEintrag {
    zip_file_t* f;
    ~OffenerEintrag()
    {
        if (f)
            zip_fclose(f);
    }
};

std::string unlesbar(const char* name) { return std::string("entry ") + (name ? name : "?") + " cannot be read"; }

} // namespace

// ---- reading ------------------------------------------------------------------------

void Leser::oeffnen(zip_source_t* quelle, Pruefung pruefung)
{
    ZipFehler ze;
    m_za = zip_open_from_source(quelle, ZIP_RDONLY | (pruefung == Pruefung::Streng ? ZIP_CHECKCONS : 0), &ze.ze);
    if (!m_za) {
        // A failed open leaves the source with the caller, so it is freed here; after a successful
        // one, discarding the archive frees it.
        zip_source_free(quelle);
        throw Fehler(ze.text());
    }
    // the archive owns the source now
}

Leser Leser::AusDaten(const QByteArray& daten, Pruefung pruefung)
{
    Leser l;
    // The copy comes before the source, because the source neither copies nor frees the bytes it
    // is given. It points into the block `m_daten` shares, and moving the Leser out hands on that
    // same block, so the pointer stays valid.
    l.m_daten = daten;
    ZipFehler ze;
    zip_source_t* q = zip_source_buffer_create(l.m_daten.constData(), zip_uint64_t(l.m_daten.size()), 0, &ze.ze);
    if (!q)
        throw Fehler(ze.text());
    l.oeffnen(q, pruefung);
    return l;
}

Leser Leser::AusDatei(const QString& pfad, Pruefung pruefung)
{
    Leser l;
    ZipFehler ze;
    // Start 0 and length -1 take in the whole file.
    zip_source_t* q = zip_source_file_create(QFile::encodeName(pfad).constData(), 0, -1, &ze.ze);
    if (!q)
        throw Fehler(ze.text());
    l.oeffnen(q, pruefung);
    return l;
}

Leser::~Leser()
{
    // Discard instead of close, as a reader has nothing to write back. It runs before `m_daten` is
    // destroyed, which the archive's source may still point into.
    if (m_za)
        zip_discard(m_za);
}

// The source object's pointer must become null, or both destructors would discard the same
// archive.
Leser::Leser(Leser&& o) noexcept : m_daten(std::move(o.m_daten)), m_za(o.m_za) { o.m_za = nullptr; }

Leser& Leser::operator=(Leser&& o) noexcept
{
    if (this != &o) {
        // The old archive goes first: its source may read from the old `m_daten`, which the next
        // step replaces.
        if (m_za)
            zip_discard(m_za);
        m_daten = std::move(o.m_daten);
        m_za = o.m_za;
        o.m_za = nullptr;
    }
    return *this;
}

int Leser::Anzahl() const { return int(zip_get_num_entries(m_za, 0)); }

std::string Leser::Name(int i) const
{
    // With flags 0 libzip gives the name as UTF-8, converting it when needed. The pointer belongs
    // to the archive; the returned string is a copy.
    const char* name = zip_get_name(m_za, zip_uint64_t(i), 0);
    if (!name)
        throw Fehler(zip_strerror(m_za));
    return name;
}

std::uint64_t Leser::Groesse(int i) const
{
    // Taken from the archive's directory without unpacking anything.
    zip_stat_t st;
    if (zip_stat_index(m_za, zip_uint64_t(i), 0, &st) != 0)
        throw Fehler(zip_strerror(m_za));
    return st.size;
}

int Leser::Index(const std::string& name) const { return int(zip_name_locate(m_za, name.c_str(), 0)); }

std::string Leser::Lesen(int i) const
{
    zip_stat_t st;
    OffenerEintrag f{nullptr};
    // The order matters: `st` supplies the buffer's length and the name for the error text, so it
    // must be filled before the entry is opened and read.
    if (zip_stat_index(m_za, zip_uint64_t(i), 0, &st) != 0 || !(f.f = zip_fopen_index(m_za, zip_uint64_t(i), 0)))
        throw Fehler(zip_strerror(m_za));
    std::string inhalt(size_t(st.size), '\0');
    const zip_int64_t gelesen = zip_fread(f.f, inhalt.data(), st.size);
    // Only the read that finds the end compares the checksum.
    char weiter;
    // For a size of 5 the first read must give exactly 5 bytes and the one-byte read after it 0. A
    // short entry, one longer than its stated size and a wrong checksum all end here. For an empty
    // entry the second read alone does the check.
    if (gelesen < 0 || zip_uint64_t(gelesen) != st.size || zip_fread(f.f, &weiter, 1) != 0)
        throw Fehler(unlesbar(st.name));
    return inhalt;
}

void Leser::Lesen(int i, const std::function<void(std::string_view)>& stueck) const
{
    OffenerEintrag f{zip_fopen_index(m_za, zip_uint64_t(i), 0)};
    if (!f.f)
        throw Fehler(zip_strerror(m_za));
    // Pieces of up to 262144 bytes share this buffer, so a view is valid only during its call of
    // `stueck`. The checksum is compared at the end: the callback may already have received pieces
    // when Fehler is thrown, and must be able to drop them.
    std::vector<char> puffer(1 << 18);
    zip_int64_t gelesen;
    while ((gelesen = zip_fread(f.f, puffer.data(), puffer.size())) > 0)
        stueck(std::string_view(puffer.data(), size_t(gelesen)));
    if (gelesen < 0)  // unreadable, or its checksum does not match
        throw Fehler(unlesbar(zip_get_name(m_za, zip_uint64_t(i), 0)));
}

std::vector<Eintrag> Leser::AlleLesen() const
{
    std::vector<Eintrag> alle;
    const int n = Anzahl();
    alle.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        // The first entry that cannot be read throws and ends the whole call; no partial list is
        // returned.
        std::string daten = Lesen(i);
        alle.push_back({Name(i), std::move(daten)});
    }
    return alle;
}

// ---- writing ------------------------------------------------------------------------

// One entry as the zip reads it: bytes from a place, or what a callback makes.
struct Schreiber::Quelle {
    std::string_view daten;
    size_t stelle = 0;
    Erzeuger erzeuger;
    std::optional<std::uint64_t> groesse;
    // Points to the writer's `m_erzeugerFehler` for callback entries; stays null for entries from
    // bytes, which run no callback.
    std::exception_ptr* fehler = nullptr;  // where the callback's exception is kept
    bool begonnen = false;                 // a callback's bytes can be read only once
    zip_error_t ze;
    Quelle() { zip_error_init(&ze); }
    ~Quelle() { zip_error_fini(&ze); }

    zip_int64_t lesen(char* ziel, zip_uint64_t laenge)
    {
        if (!erzeuger) {
            // Ten bytes asked for in fours give 4, 4, 2 and then 0, which tells libzip that the
            // entry has ended.
            const size_t n = std::min<size_t>(size_t(laenge), daten.size() - stelle);
            std::memcpy(ziel, daten.data() + stelle, n);
            stelle += n;
            return zip_int64_t(n);
        }
        // No exception may pass through libzip: it is kept and thrown again
        // once the zip has given up.
        try {
            return zip_int64_t(erzeuger(ziel, size_t(laenge)));
        } catch (...) {
            *fehler = std::current_exception();
            // The -1 makes libzip fetch the reason through ZIP_SOURCE_ERROR, so `ze` must be set
            // before returning.
            zip_error_set(&ze, ZIP_ER_READ, 0);
            return -1;
        }
    }

    static zip_int64_t befehl(void* zustand, void* daten, zip_uint64_t laenge, zip_source_cmd_t cmd)
    {
        Quelle& q = *static_cast<Quelle*>(zustand);
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            // The first open sets `begonnen` and passes; a second is refused, since the callback's
            // bytes are already used up. Entries from bytes simply start again at 0.
            if (q.erzeuger && std::exchange(q.begonnen, true)) {
                zip_error_set(&q.ze, ZIP_ER_OPNOTSUPP, 0);
                return -1;
            }
            q.stelle = 0;
            return 0;
        case ZIP_SOURCE_READ:
            return q.lesen(static_cast<char*>(daten), laenge);
        case ZIP_SOURCE_CLOSE:
        // Nothing is deleted here: the state belongs to the writer's `m_eintraege`, not to libzip.
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT: {
            zip_stat_t* st = static_cast<zip_stat_t*>(daten);
            zip_stat_init(st);
            // Without ZIP_STAT_SIZE libzip takes the size as unknown; for a callback entry the
            // value may be just an upper bound.
            if (q.groesse) {
                st->size = *q.groesse;
                st->valid |= ZIP_STAT_SIZE;
            }
            return sizeof(*st);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&q.ze, daten, laenge);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&q.ze, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

// The archive's destination when it is written to a file: the bytes go
// straight into a QSaveFile as the zip writes them (it goes back only to
// complete an entry's header), and the file takes its place only when every
// byte is on the disk.
struct Schreiber::Datei {
    QSaveFile datei;
    qint64 ende = 0;  // the bytes written so far
    bool offen = false;
    QString grund;  // the system's reason when the file failed
    zip_error_t ze;
    explicit Datei(const QString& pfad) : datei(pfad) { zip_error_init(&ze); }
    ~Datei() { zip_error_fini(&ze); }

    zip_int64_t fehlschlag(int code)
    {
        // The reason is taken at the moment of failure, before later calls on the file can change
        // its error text. Speichern's caller gets it by way of `dateiFehler`.
        grund = datei.errorString();
        zip_error_set(&ze, code, 0);
        return -1;
    }

    zip_int64_t schreiben(const char* daten, zip_uint64_t laenge)
    {
        // A disk that takes part of the bytes reports no error for that part;
        // the rest written again fails at once and says why.
        for (zip_uint64_t geschrieben = 0; geschrieben < laenge;) {
            const qint64 w = datei.write(daten + geschrieben, qint64(laenge - geschrieben));
            if (w <= 0)
                return fehlschlag(ZIP_ER_WRITE);
            geschrieben += zip_uint64_t(w);
        }
        // Rewriting a header must not shrink the end: after 1000 bytes, going back to 100 and
        // writing 20 leaves the position at 120 and `ende` at 1000.
        ende = std::max(ende, datei.pos());
        return zip_int64_t(laenge);
    }

    static zip_int64_t befehl(void* zustand, void* daten, zip_uint64_t laenge, zip_source_cmd_t cmd)
    {
        Datei& d = *static_cast<Datei*>(zustand);
        switch (cmd) {
        // Reading: a new file, empty; nothing of it is read.
        case ZIP_SOURCE_STAT: {
            zip_stat_t* st = static_cast<zip_stat_t*>(daten);
            zip_stat_init(st);
            st->size = 0;
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(*st);
        }
        case ZIP_SOURCE_OPEN:
        case ZIP_SOURCE_READ:
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_TELL:
        case ZIP_SOURCE_FREE:
        case ZIP_SOURCE_REMOVE:
            return 0;
        case ZIP_SOURCE_SEEK:
            // Position and length are both 0, so only a seek to 0 succeeds.
            return zip_source_seek_compute_offset(0, 0, daten, laenge, &d.ze) < 0 ? -1 : 0;
        // Writing.
        case ZIP_SOURCE_BEGIN_WRITE:
            // Unbuffered: a write that the disk refuses only when the buffer
            // is flushed at the commit would still be committed, the file cut short.
            if (!d.datei.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                return d.fehlschlag(ZIP_ER_OPEN);
            d.offen = true;
            return 0;
        case ZIP_SOURCE_WRITE:
            return d.schreiben(static_cast<const char*>(daten), laenge);
        case ZIP_SOURCE_SEEK_WRITE: {
            // Relative seeks count from the current position or from `ende`; a target outside 0 to
            // `ende` is refused, with the error put into `d.ze`.
            const zip_int64_t stelle = zip_source_seek_compute_offset(zip_uint64_t(d.datei.pos()), zip_uint64_t(d.ende),
                                                                      daten, laenge, &d.ze);
            if (stelle < 0)
                return -1;
            return d.datei.seek(stelle) ? 0 : d.fehlschlag(ZIP_ER_SEEK);
        }
        case ZIP_SOURCE_TELL_WRITE:
            return d.datei.pos();
        case ZIP_SOURCE_COMMIT_WRITE:
            // Cleared whether or not the commit succeeds, so a rollback that follows has nothing
            // left to cancel.
            d.offen = false;
            return d.datei.commit() ? 0 : d.fehlschlag(ZIP_ER_WRITE);
        case ZIP_SOURCE_ROLLBACK_WRITE:
            // Cancels only a file that was opened and not yet committed; whatever stood at the
            // path before stays.
            if (std::exchange(d.offen, false))
                d.datei.cancelWriting();
            return 0;
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&d.ze, daten, laenge);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(
                ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE,
                ZIP_SOURCE_REMOVE, ZIP_SOURCE_SUPPORTS, -1);
        default:
            zip_error_set(&d.ze, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

Schreiber::Schreiber(int stufe) : m_stufe(stufe) {}

// Defined here because destroying the entries needs the complete type Quelle, which the header
// only declares.
Schreiber::~Schreiber() = default;

void Schreiber::Hinzufuegen(const std::string& name, std::string_view daten)
{
    auto q = std::make_unique<Quelle>();
    q->daten = daten;
    q->groesse = daten.size();
    eintragen(name, std::move(q));
}

void Schreiber::Hinzufuegen(const std::string& name, Erzeuger erzeuger, std::optional<std::uint64_t> hoechstens)
{
    auto q = std::make_unique<Quelle>();
    q->erzeuger = std::move(erzeuger);
    q->groesse = hoechstens;
    // The address stays valid because a writer can be neither copied nor moved.
    q->fehler = &m_erzeugerFehler;
    eintragen(name, std::move(q));
}

void Schreiber::eintragen(const std::string& name, std::unique_ptr<Quelle> quelle)
{
    if (m_geschrieben)
        throw Fehler("the archive is written already");
    m_eintraege.emplace_back(name, std::move(quelle));
}

void Schreiber::schreiben(zip_source_t* ziel, const std::function<QString()>& dateiFehler)
{
    if (m_geschrieben || m_eintraege.empty()) {
        // `ziel` is taken over even when the call is refused, so callers never free it after
        // handing it in.
        zip_source_free(ziel);
        throw Fehler(m_geschrieben ? "the archive is written already" : "an archive without entries");
    }
    // Set before anything can fail: a failed attempt counts too, as callbacks may have given up
    // their bytes and could not produce them again.
    m_geschrieben = true;
    ZipFehler ze;
    zip_t* za = zip_open_from_source(ziel, ZIP_TRUNCATE, &ze.ze);
    if (!za) {
        zip_source_free(ziel);
        throw Fehler(ze.text());
    }
    // the archive owns the destination now
    auto aufgeben = [&](const char* was) {
        // Copied before the discard, since the message belongs to the archive.
        const std::string text = std::string(was) + ": " + zip_strerror(za);
        zip_discard(za);  // before the entries' states, which it still tells to free
        // A callback's own exception comes first, then the file's reason, then libzip's text.
        if (m_erzeugerFehler)
            std::rethrow_exception(std::exchange(m_erzeugerFehler, nullptr));
        const QString grund = dateiFehler ? dateiFehler() : QString();
        throw Fehler(grund.isEmpty() ? text : grund.toStdString());
    };
    for (auto& [name, quelle] : m_eintraege) {
        zip_source_t* s = zip_source_function(za, &Quelle::befehl, quelle.get());
        // Two entries of one name end as one: the later source replaces the earlier, and `i` is
        // then the existing entry's index.
        const zip_int64_t i = s ? zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (i < 0) {
            if (s)
                zip_source_free(s);
            aufgeben("add");
        }
        if (m_stufe > 0)
            zip_set_file_compression(za, zip_uint64_t(i), ZIP_CM_DEFLATE, zip_uint32_t(m_stufe));
    }
    // Only now are the entries read, compressed and written, so callbacks run inside this call. A
    // failed close leaves the archive open, which is why `aufgeben` can still ask for its error
    // and discard it.
    if (zip_close(za) != 0)
        aufgeben("close");
}

QByteArray Schreiber::Inhalt()
{
    ZipFehler ze;
    zip_source_t* ziel = zip_source_buffer_create(nullptr, 0, 0, &ze.ze);
    if (!ziel)
        throw Fehler(ze.text());
    // Two references exist from here: `schreiben` uses up one, even when it throws, and `behalten`
    // releases the other.
    zip_source_keep(ziel);  // outlives the archive: its bytes are read afterwards
    const std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> behalten(ziel, zip_source_free);
    schreiben(ziel, {});
    QByteArray out;
    zip_stat_t st;
    if (zip_source_open(ziel) == 0) {
        if (zip_source_stat(ziel, &st) == 0) {
            out.resize(qsizetype(st.size));
            const zip_int64_t n = zip_source_read(ziel, out.data(), st.size);
            if (n < 0 || zip_uint64_t(n) != st.size)
                out.clear();
        }
        zip_source_close(ziel);
    }
    // Empty stands for a failed open, stat or read alike; an archive that was written has at least
    // one entry and so is never empty.
    if (out.isEmpty())
        throw Fehler("the archive cannot be read back");
    return out;
}

void Schreiber::Speichern(const QString& pfad)
{
    // Kept until the archive is gone: the zip tells it to free itself last.
    const auto datei = std::make_unique<Datei>(pfad);
    ZipFehler ze;
    zip_source_t* ziel = zip_source_function_create(&Datei::befehl, datei.get(), &ze.ze);
    if (!ziel)
        throw Fehler(ze.text());
    // The lambda is called only after a failure, so it reads the reason that `fehlschlag` has
    // stored by then.
    schreiben(ziel, [&] { return datei->grund; });
}

} // namespace Zip
