// The zip unit under the document and workbook layers: what goes in comes out
// again, a damaged archive is refused, and a write that fails leaves nothing.
#include "fixtures/FileSizeLimit.h"
#include "office/Zip.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <new>

namespace {

// Bytes that deflate cannot shrink, the same in every run.
std::string zufall(size_t laenge, std::uint32_t saat)
{
    std::string s(laenge, '\0');
    for (char& c : s) {
        saat = saat * 1664525u + 1013904223u;
        c = char(saat >> 24);
    }
    return s;
}

// A callback entry from a text, handed out at most `happen` bytes at a time.
Zip::Schreiber::Erzeuger erzeuger(const std::string& text, size_t happen)
{
    return [&text, happen, stelle = size_t(0)](char* ziel, size_t platz) mutable {
        const size_t n = std::min({platz, happen, text.size() - stelle});
        std::memcpy(ziel, text.data() + stelle, n);
        stelle += n;
        return n;
    };
}

QByteArray dateiInhalt(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The entries of an archive whose own header carries the large-file (Zip64)
// extra field, found through the central directory.
QStringList grossform(const QByteArray& zip)
{
    auto zahl = [&zip](qsizetype stelle, int bytes) {
        quint64 n = 0;
        for (int i = bytes - 1; i >= 0; --i)
            n = n << 8 | quint8(zip.at(stelle + i));
        return qsizetype(n);
    };
    const qsizetype ende = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    QStringList gross;
    qsizetype z = zahl(ende + 16, 4);
    for (qsizetype e = zahl(ende + 10, 2); e > 0; --e) {
        const qsizetype nameLaenge = zahl(z + 28, 2);
        const QString name = QString::fromUtf8(zip.mid(z + 46, nameLaenge));
        const qsizetype kopf = zahl(z + 42, 4);
        const qsizetype extra = kopf + 30 + zahl(kopf + 26, 2), extraEnde = extra + zahl(kopf + 28, 2);
        for (qsizetype x = extra; x + 4 <= extraEnde; x += 4 + zahl(x + 2, 2))
            if (zahl(x, 2) == 0x0001)
                gross << name;
        z += 46 + nameLaenge + zahl(z + 30, 2) + zahl(z + 32, 2);
    }
    return gross;
}

} // namespace

class TestZip : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString pfad(const QString& name) const { return m_dir.filePath(name); }

    // Entries of every kind: from bytes, from a callback with and without its
    // size, empty, large (beyond every buffer of the unit), a name with umlauts.
    const std::string m_gross = zufall(3 << 20, 7);
    const std::string m_xml = "<?xml version=\"1.0\"?>\r\n<w:document>" + std::string(100000, 'x') + "</w:document>";
    const std::vector<Zip::Eintrag> m_erwartet = {
        {"[Content_Types].xml", "<Types/>"},
        {"leer.xml", ""},
        {"word/document.xml", m_xml},
        {"media/gross.bin", m_gross},
        {"ohne Grösse.txt", "Grüezi\n"},
        {"leer, erzeugt", ""},
    };

    void fuellen(Zip::Schreiber& zip) const
    {
        zip.Hinzufuegen(m_erwartet[0].name, m_erwartet[0].daten);
        zip.Hinzufuegen(m_erwartet[1].name, m_erwartet[1].daten);
        zip.Hinzufuegen(m_erwartet[2].name, erzeuger(m_erwartet[2].daten, 4096), m_erwartet[2].daten.size());
        zip.Hinzufuegen(m_erwartet[3].name, m_erwartet[3].daten);
        zip.Hinzufuegen(m_erwartet[4].name, erzeuger(m_erwartet[4].daten, 3));
        zip.Hinzufuegen(m_erwartet[5].name, erzeuger(m_erwartet[5].daten, 100), 0);
    }

    void pruefen(const Zip::Leser& zip) const
    {
        QCOMPARE(zip.Anzahl(), int(m_erwartet.size()));
        const std::vector<Zip::Eintrag> alle = zip.AlleLesen();
        for (size_t i = 0; i < m_erwartet.size(); ++i) {
            QCOMPARE(alle[i].name, m_erwartet[i].name);
            QCOMPARE(zip.Name(int(i)), m_erwartet[i].name);
            QCOMPARE(zip.Index(m_erwartet[i].name), int(i));
            QCOMPARE(zip.Groesse(int(i)), std::uint64_t(m_erwartet[i].daten.size()));
            QVERIFY2(alle[i].daten == m_erwartet[i].daten, m_erwartet[i].name.c_str());
        }
        QCOMPARE(zip.Index("fehlt.xml"), -1);
        // In pieces, none larger than the unit's buffer, together the whole entry.
        std::string stuecke;
        int anzahl = 0;
        zip.Lesen(zip.Index("media/gross.bin"), [&](std::string_view s) {
            stuecke.append(s);
            ++anzahl;
        });
        QVERIFY(anzahl > 1);
        QVERIFY(stuecke == m_gross);
    }

    // An archive of the entries, as a file.
    QString archiv(const QString& name)
    {
        Zip::Schreiber zip(1);
        fuellen(zip);
        const QString p = pfad(name);
        zip.Speichern(p);
        return p;
    }

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<bool>("datei");
        QTest::addColumn<int>("stufe");
        QTest::newRow("in memory, fastest") << false << 1;
        QTest::newRow("file, libzip's level") << true << 0;
    }
    void roundTrip()
    {
        QFETCH(bool, datei);
        QFETCH(int, stufe);
        Zip::Schreiber zip(stufe);
        fuellen(zip);
        if (datei) {
            zip.Speichern(pfad("rund.zip"));
            pruefen(Zip::Leser::AusDatei(pfad("rund.zip")));
        } else {
            pruefen(Zip::Leser::AusDaten(zip.Inhalt()));
        }
    }

    // Anything short of the whole archive, or with a byte of an entry changed,
    // is refused when it is opened or when that entry is read.
    void damagedArchiveRefused_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::newRow("half") << "half";
        QTest::newRow("all but its last byte") << "last byte";
        QTest::newRow("its first bytes") << "head";
        QTest::newRow("no zip") << "no zip";
        QTest::newRow("an entry's byte changed") << "changed";
    }
    void damagedArchiveRefused()
    {
        QFETCH(QString, fall);
        QByteArray daten = dateiInhalt(archiv("ganz.zip"));
        QVERIFY(daten.size() > (3 << 20));
        if (fall == "half")
            daten.truncate(daten.size() / 2);
        else if (fall == "last byte")
            daten.chop(1);
        else if (fall == "head")
            daten.truncate(100);
        else if (fall == "no zip")
            daten = "<html>not an archive</html>";
        else
            daten[daten.size() / 2] = char(daten[daten.size() / 2] ^ 0x55);  // inside the large entry
        QFile f(pfad("kaputt.zip"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(daten);
        f.close();

        for (bool ausDatei : {false, true}) {
            bool abgelehnt = false;
            try {
                const Zip::Leser zip = ausDatei ? Zip::Leser::AusDatei(pfad("kaputt.zip"))
                                                : Zip::Leser::AusDaten(daten);
                zip.AlleLesen();
            } catch (const Zip::Fehler& e) {
                abgelehnt = true;
                QVERIFY(*e.what());
            }
            QVERIFY2(abgelehnt, ausDatei ? "from the file" : "from bytes");
        }
        bool stueckweiseAbgelehnt = fall != "changed";
        if (!stueckweiseAbgelehnt) {
            try {
                const Zip::Leser zip = Zip::Leser::AusDaten(daten);
                zip.Lesen(zip.Index("media/gross.bin"), [](std::string_view) {});
            } catch (const Zip::Fehler&) {
                stueckweiseAbgelehnt = true;
            }
        }
        QVERIFY(stueckweiseAbgelehnt);
    }

    // A callback entry given a bound on its size keeps the small form, which
    // some readers of office documents insist on; one without a bound gets the
    // large-file form. Both hold exactly what the callback produced.
    void boundKeepsTheSmallForm()
    {
        const std::string text = m_xml;
        Zip::Schreiber zip(1);
        zip.Hinzufuegen("mit Schranke.xml", erzeuger(text, 5000), Zip::Schreiber::KleinformGrenze);
        zip.Hinzufuegen("ohne.xml", erzeuger(text, 5000));
        zip.Speichern(pfad("schranke.zip"));
        const QByteArray daten = dateiInhalt(pfad("schranke.zip"));
        QCOMPARE(grossform(daten), QStringList{"ohne.xml"});
        const Zip::Leser leser = Zip::Leser::AusDaten(daten);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(leser.Groesse(i), std::uint64_t(text.size()));
            QVERIFY(leser.Lesen(i) == text);
        }
    }

    // A file that cannot be written, or a disk that fills up on the way:
    // an error saying why, and nothing at the place, or what was there before.
    void failedWriteLeavesNothing_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::newRow("the folder is a file") << "folder is a file";
        QTest::newRow("the folder is missing") << "no folder";
        QTest::newRow("the disk fills within the first write") << "full early";
        QTest::newRow("the disk fills after the first write") << "full late";
        QTest::newRow("the disk fills, an older file at the place") << "full, older file";
    }
    void failedWriteLeavesNothing()
    {
        QFETCH(QString, fall);
        QDir(pfad("aus")).removeRecursively();
        QVERIFY(QDir().mkdir(pfad("aus")));
        QString ziel = pfad("aus/paket.zip");
        QString grund;
        if (fall == "folder is a file") {
            QFile f(pfad("aus/datei"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            ziel = pfad("aus/datei/paket.zip");
            grund = qt_error_string(ENOTDIR);
        } else if (fall == "no folder") {
            ziel = pfad("aus/fehlt/paket.zip");
            grund = qt_error_string(ENOENT);
        } else {
            grund = qt_error_string(EFBIG);
        }
        const QByteArray vorher = "the package as it was";
        if (fall == "full, older file") {
            QFile f(ziel);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(vorher);
        }
        Zip::Schreiber zip(1);
        fuellen(zip);
        QString meldung;
        try {
            const FileSizeLimit grenze(fall == "full early" ? 4096 : fall.startsWith("full") ? (3 << 20) / 2 : RLIM_INFINITY);
            zip.Speichern(ziel);
        } catch (const Zip::Fehler& e) {
            meldung = QString::fromUtf8(e.what());
        }
        QCOMPARE(meldung, grund);
        QStringList uebrig = QDir(pfad("aus")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        uebrig.removeAll("datei");
        if (fall == "full, older file") {
            QCOMPARE(uebrig, QStringList{"paket.zip"});
            QCOMPARE(dateiInhalt(ziel), vorher);
        } else {
            QCOMPARE(uebrig, QStringList());
        }
    }

    // A callback that fails ends the writing with its own exception, and
    // nothing is written.
    void callbackThatThrows_data()
    {
        QTest::addColumn<bool>("speichern");
        QTest::newRow("in memory") << false;
        QTest::newRow("to a file") << true;
    }
    void callbackThatThrows()
    {
        QFETCH(bool, speichern);
        struct Abbruch {};
        Zip::Schreiber zip;
        zip.Hinzufuegen("erst.xml", "<a/>");
        int aufrufe = 0;
        zip.Hinzufuegen("dann.xml", [&](char* ziel, size_t platz) -> size_t {
            if (++aufrufe == 2)
                throw Abbruch{};
            ziel[0] = '<';
            return 1;
        });
        const QString ziel = pfad("abbruch.zip");
        bool abgebrochen = false;
        try {
            if (speichern)
                zip.Speichern(ziel);
            else
                zip.Inhalt();
        } catch (const Abbruch&) {
            abgebrochen = true;
        }
        QVERIFY(abgebrochen);
        QCOMPARE(aufrufe, 2);
        QVERIFY(!QFile::exists(ziel));
    }
};

QTEST_GUILESS_MAIN(TestZip)
#include "test_zip.moc"
