/*
 * Fills one sheet of the template per record and has them all written as a single document.
 * ExportWord loads and checks the template, fills the first sheet itself and passes a callback to
 * the save, which fills the later ones. The current record of the data source is shared by both: a
 * sheet is filled from it first, then the source moves on. Errors from the template are told by
 * fehlerMelden, while errors from writing travel back as a text through Ausgabe::Schreiben. Only a
 * non-empty path from there puts the document into gWordApp.
 */
#include "reports/ExportWord.h"
#include "OrvelaConfig.h"
#include "common/OfficeApp.h"
#include "common/modCommon.h"
#include "data/DataSource.h"
#include "office/WordDokument.h"
#include "reports/Ausgabe.h"
#include "reports/WordFelder.h"
#include <QDate>

namespace {

bool deutsch(const QString& sprache) { return sprache == QLatin1String("de"); }

// What a document that cannot be written is told.
const char* const NichtSchreibbarDe = "Das Word-Dokument kann nicht geschrieben werden:";
const char* const NichtSchreibbarFr = "Le document Word ne peut pas être écrit :";

// Both languages are filled in, since KeinDokument takes the pair. The switch has no default: a
// new kind of error without a case here would be told with empty texts.
void fehlerMelden(const Word::Fehler& f)
{
    QString de, fr;
    switch (f.art) {
    case Word::Fehler::Fehlt:
        de = QString::fromUtf8("Die Vorlage des Protokollblatts fehlt:");
        fr = QString::fromUtf8("Le modèle du formulaire est introuvable :");
        break;
    case Word::Fehler::Unlesbar:
        de = QString::fromUtf8("Die Vorlage des Protokollblatts kann nicht gelesen werden:");
        fr = QString::fromUtf8("Le modèle du formulaire ne peut pas être lu :");
        break;
    case Word::Fehler::Beschaedigt:
        de = QString::fromUtf8("Die Vorlage des Protokollblatts ist beschädigt:");
        fr = QString::fromUtf8("Le modèle du formulaire est endommagé :");
        break;
    case Word::Fehler::NichtSchreibbar:
        de = QString::fromUtf8(NichtSchreibbarDe);
        fr = QString::fromUtf8(NichtSchreibbarFr);
        break;
    }
    Ausgabe::KeinDokument(de, fr, f.datei, f.einzelheit);
}

// The template read and checked: every field the export writes, of its kind.
std::shared_ptr<const Word::Vorlage> vorlageLaden(const QString& pfad)
{
    auto vorlage = Word::Vorlage::Laden(pfad);
    QStringList fehlend;
    // All failing names are gathered before anything is thrown, so one message lists them
    // together. A field that exists but is of the other kind, such as a check box called txtBem,
    // counts like a missing one.
    for (const QString& name : WordFelder::Namen()) {
        const auto it = vorlage->Felder().find(name);
        if (it == vorlage->Felder().end() || *it != WordFelder::Art(name))
            fehlend << name;
    }
    if (!fehlend.isEmpty())
        throw Word::Fehler(Word::Fehler::Beschaedigt, pfad,
                           QStringLiteral("form fields missing or of another kind: ") + fehlend.join(QStringLiteral(", ")));
    return vorlage;
}

QString dateiName(const QString& sprache)
{
    return (deutsch(sprache) ? QStringLiteral("Protokollblatt_") : QStringLiteral("Formulaire_")) +
           QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".docx");
}

} // namespace

QString WordVorlagePfad(const QString& sprache)
{
    return ProgrammOrdner() +
           (deutsch(sprache) ? QStringLiteral("/Protokollblatt_def_d.dotx") : QStringLiteral("/Protokollblatt_def_f.dotx"));
}

QString WordKopfzeile(const QString& sprache)
{
    const QString version =
        QStringLiteral("%1.%2.%3").arg(OrvelaConfig::Major).arg(OrvelaConfig::Minor).arg(OrvelaConfig::Revision);
    const QString datum = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (deutsch(sprache))
        return QStringLiteral("Kadrimethode - Valdrum \tExport aus Kadri Orvela v") + version + QStringLiteral(" - ") + datum;
    return QString::fromUtf8("Méthode Kadru - Valdrume\tExport de Kadru Orvele v") + version + QStringLiteral(" - ") +
           datum;
}

void ExportWord(DataSource& ds, const QString& sprache, const Ausgabe::Fortschritt& fortschritt)
{
    // The caller's data source may stand on any record, so the export rewinds it; Eof straight
    // after that means there are no records.
    ds.MoveFirst();
    if (ds.Eof())
        return;  // no record: no word processor, nothing written
    // Attach to the word processor the program already uses, or start one.
    if (!gWordApp)
        gWordApp = std::make_shared<OfficeApp>();
    // Kept hidden during the export; the calling window makes it visible once it has closed
    // itself.
    gWordApp->SetVisible(false);

    const qint32 n = ds.RecordCount();
    Ausgabe::Melden(fortschritt, 1, ds.RecordCount());
    std::shared_ptr<const Word::Vorlage> vorlage;
    try {
        vorlage = vorlageLaden(WordVorlagePfad(sprache));
    } catch (const Word::Fehler& f) {
        fehlerMelden(f);
        return;
    }
    Word::Dokument erstes(vorlage);
    erstes.KopfzeileSchreiben(WordKopfzeile(sprache));
    WordFelder::Fuellen(erstes, ds);
    // The callback fills before it moves, so the source must already stand on the second record
    // when saving begins.
    ds.MoveNext();
    // The later sheets are filled one by one while the document is written,
    // each record reported before its sheet is made.
    qint32 i = 1;
    // Captures locals by reference, so it is valid only within this call. The counter starts at 1
    // for the first sheet and is raised before reporting: the first call reports 2.
    const Word::Dokument::Blatt blatt = [&](Word::Dokument& seite) {
        Ausgabe::Melden(fortschritt, ++i, ds.RecordCount());
        WordFelder::Fuellen(seite, ds);
        seite.KopfzeileSchreiben(WordKopfzeile(sprache));
        ds.MoveNext();
    };

    const QString pfad = Ausgabe::Schreiben(
        dateiName(sprache), QString::fromUtf8(NichtSchreibbarDe), QString::fromUtf8(NichtSchreibbarFr),
        [&](const QString& datei) {
            // Turns the exception into the text that Ausgabe::Schreiben expects; an empty text
            // means success. The first sheet is already filled, so five records ask for n - 1 = 4
            // further sheets.
            try {
                erstes.Speichern(datei, n - 1, blatt);
                return QString();
            } catch (const Word::Fehler& f) {
                return f.einzelheit;
            }
        });
    if (!pfad.isEmpty())
        gWordApp->AddDocument(pfad);
}
