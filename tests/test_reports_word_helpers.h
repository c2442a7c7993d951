#pragma once
// A program folder with the built protocol-sheet templates, a temporary folder
// of its own for the documents the export writes, and surveys to export.
#include "common/OfficeApp.h"
#include "common/modCommon.h"
#include "data/DataSource.h"
#include "office/Zip.h"
#include "reports/ErhebungJoin.h"
#include "reports/ExportWord.h"
#include "tests/fixtures/DocxReader.h"
#include "tests/fixtures/TestFixture.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

class WordFixture : public Fixture {
public:
    WordFixture()
    {
        for (const char* k : {"d", "f"}) {
            const QString name = QStringLiteral("Protokollblatt_def_%1.dotx").arg(k);
            QFile::copy(QStringLiteral(ORVELA_VORLAGEN "/") + name, folder() + "/" + name);
        }
        m_altTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", ausgabe.path().toLocal8Bit());
        gSprache = "de";
        gAusgabeSprache = "de";
        fortschritt = [this](qint32 exportiert, qint32 von) { berichte.append({exportiert, von}); };
        anna = addWorker("Anna", "Muster");
        gew = addGewaesser("Thur", 1200, 17, "SG-10");
        gewKt = scalar("SELECT GewKtID FROM tblGewKt WHERE GewID = ?1", {gew}).toInt();
    }
    ~WordFixture()
    {
        if (m_altTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_altTmp);
    }

    QString vorlage(const char* kennung) const { return folder() + QStringLiteral("/Protokollblatt_def_%1.dotx").arg(kennung); }

    // A survey of a new site `usNr` with the given survey columns.
    int erhebung(const QString& usNr, const QVariantMap& spalten = {}, const QDate& datum = QDate(2004, 7, 5))
    {
        const int us = addSite(gewKt, usNr, "Wil", 720000.5, 255000);
        const int id = addSurvey(us, datum, anna, 2);
        for (auto it = spalten.begin(); it != spalten.end(); ++it)
            exec(QStringLiteral("UPDATE tblErhebung SET %1 = ?1 WHERE ErhebungID = ?2").arg(it.key()), {it.value(), id});
        return id;
    }

    // Exports the canton's surveys (in the query form's order) in the output
    // language `sprache`, reporting to `fortschritt`, and reads the document
    // written; an invalid reader when none was written.
    DocxReader exportieren()
    {
        DataSource ds;
        ErhebungJoin::Oeffnen(ds, dbPath(), {ErhebungJoin::AbfrageSql("*", 17, "", "", ""), {}});
        const int vorher = gWordApp ? int(gWordApp->Documents().size()) : 0;
        ExportWord(ds, sprache, fortschritt);
        if (!gWordApp || gWordApp->Documents().size() == vorher)
            return DocxReader(QByteArray());
        letztesDokument = gWordApp->Documents().last();
        return DocxReader(letztesDokument);
    }

    // Every file in the export's temporary folder.
    QStringList ausgaben() const
    {
        QStringList l;
        QDirIterator it(ausgabe.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            l << it.next();
        return l;
    }

    // Rewrites the main text of a template in place.
    static void vorlageAendern(const QString& pfad, const std::function<void(std::string&)>& aendern)
    {
        try {
            std::vector<Zip::Eintrag> teile = Zip::Leser::AusDatei(pfad).AlleLesen();
            Zip::Schreiber zip;
            for (Zip::Eintrag& t : teile) {
                if (t.name == "word/document.xml")
                    aendern(t.daten);
                zip.Hinzufuegen(t.name, t.daten);
            }
            zip.Speichern(pfad);
        } catch (const Zip::Fehler& e) {
            QFAIL(e.what());
        }
    }

    // In a template's main text: replaces the first `alt` after the field `name`.
    static void nachFeldErsetzen(std::string& text, const std::string& name, const std::string& alt,
                                 const std::string& neu)
    {
        const size_t feld = text.find("w:val=\"" + name + "\"");
        QVERIFY(feld != std::string::npos);
        const size_t stelle = text.find(alt, feld);
        QVERIFY(stelle != std::string::npos);
        text.replace(stelle, alt.size(), neu);
    }

    QTemporaryDir ausgabe;
    QString sprache = QStringLiteral("de");
    QList<QVariantList> berichte;  // (exportiert, von) of each progress report
    Ausgabe::Fortschritt fortschritt;  // notes each report in `berichte`
    QString letztesDokument;
    int anna = 0, gew = 0, gewKt = 0;

private:
    QByteArray m_altTmp;
};

// Five en spaces: the empty text field of the templates.
inline const QString LeeresFeld = QString(5, QChar(0x2002));
