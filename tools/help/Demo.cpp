// Demo data in canton Fribourg: water bodies with and without national
// numbers, two of one name, one that canton Bern already carries, sites with
// surveys in every state, three field workers.
#include "tools/help/Demo.h"
#include "data/Database.h"
#include <QDate>
#include <stdexcept>

namespace {

// Fills a newly created database with linked rows for the guide's pictures. Each insert helper of
// Fuellen returns a new row id that later calls use as a key, so rows are created from the water
// body down: canton entry, site, survey. Workers come before the surveys that name them.
// Bilder.cpp selects and types some of these names and numbers, directly or through the constants
// in Demo.h, so a change here can alter what a picture shows.
constexpr int Fribourg = 10;
constexpr int Bern = 2;

class Fuellen {
public:
    // The tables must exist already; DatenbankAnlegen creates the file first.
    explicit Fuellen(const QString& pfad) : m_db(Database::open(pfad)) {}

    // Writes two rows, the water body and its entry for the canton, but returns only the water
    // body's id. Sites need the entry's id, which eintragVon looks up.
    int gewaesser(const QString& name, int velmar, int kanton, const QVariant& nrKt)
    {
        m_db.exec("INSERT INTO tblGewaesser (GewNrVELMAR, GewName, ErfassungKtNr) VALUES (?1, ?2, ?3)",
                  {velmar, name, kanton});
        // Read before eintrag runs, whose own insert would replace the last row id.
        const int id = neu();
        eintrag(id, kanton, nrKt);
        return id;
    }
    int eintrag(int gewId, int kanton, const QVariant& nrKt)
    {
        m_db.exec("INSERT INTO tblGewKt (GewID, GewNrKt, KtNr, GewKtStatus) VALUES (?1, ?2, ?3, 3)",
                  {gewId, nrKt, kanton});
        return neu();
    }
    int stelle(int gewKtId, const QString& nr, const QString& name, double x, double y)
    {
        m_db.exec("INSERT INTO tblUntersuchungsstelle (UsNr, UsGewKtID, UsName, UsXKoord, UsYKoord) "
                  "VALUES (?1, ?2, ?3, ?4, ?5)",
                  {nr, gewKtId, name, x, y});
        return neu();
    }
    int bearbeiter(const QString& vorname, const QString& name)
    {
        // The first name comes first in the parameters but second in the columns, so ?1 takes name
        // and ?2 vorname.
        m_db.exec("INSERT INTO tblBearbeiter (FirmaID, BearbeiterName, BearbeiterVorname) VALUES (1, ?1, ?2)",
                  {name, vorname});
        return neu();
    }
    int erhebung(int usId, const QDate& datum, int bearbeiterNr)
    {
        // Dates are stored as ISO text: 2 July 2024 becomes 2024-07-02.
        m_db.exec("INSERT INTO tblErhebung (UsID, Datum, BearbeiterNr) VALUES (?1, ?2, ?3)",
                  {usId, datum.toString(Qt::ISODate), bearbeiterNr});
        return neu();
    }
    // Column values of a survey, by name.
    void setzen(int erhebungId, const QString& zuweisungen, const QVariantList& werte = {})
    {
        // The assignments number their placeholders from ?1 in the order of werte, and the
        // survey's id takes the next number. With two values, as for offen, the condition reads
        // ErhebungID = ?3; with none it reads ?1. The assignments go into the statement as they
        // are, so values such as free text belong in werte.
        QVariantList p = werte;
        p.append(erhebungId);
        m_db.exec("UPDATE tblErhebung SET " + zuweisungen + " WHERE ErhebungID = ?" + QString::number(p.size()), p);
    }
    int eintragVon(int gewId, int kanton)
    {
        return m_db.scalar("SELECT GewKtID FROM tblGewKt WHERE GewID = ?1 AND KtNr = ?2", {gewId, kanton}).toInt();
    }

private:
    // SQLite keeps this id per connection, so it has to be read through the same m_db right after
    // the insert it belongs to.
    int neu() { return m_db.scalar("SELECT last_insert_rowid()").toInt(); }
    // A reference to what Database::open returns; this class does not close it.
    Database& m_db;
};

} // namespace

void Demo::DatenbankAnlegen(const QString& pfad)
{
    QString fehler;
    if (!Database::createFile(pfad, &fehler))
        throw std::runtime_error(("cannot create the demo database: " + fehler).toStdString());
    Fuellen d(pfad);

    const int anna = d.bearbeiter("Anna", "Muster");
    const int luc = d.bearbeiter("Luc", "Rochat");
    d.bearbeiter("Martina", "Zbinden");

    // Sense gets entries in two cantons. The sites below hang on the Fribourg one, so the lookup
    // needs the canton as well as the water body.
    const int sense = d.gewaesser("Sense", 3100, Fribourg, "FR-12");
    d.eintrag(sense, Bern, "BE-44");
    const int senseFr = d.eintragVon(sense, Fribourg);
    // The number "1" must match Demo::Stelle, by which the selection window is set for the
    // pictures.
    const int plaffeien = d.stelle(senseFr, "1", "Plaffeien", 590450, 176300);
    const int sodbach = d.stelle(senseFr, "2", "Sodbach", 587900, 183650);
    d.stelle(senseFr, "3", "Thorishaus", 590100, 194800);

    // Plaffeien: a locked, a complete and a half-entered survey.
    const int gesperrt = d.erhebung(plaffeien, QDate(2022, 6, 21), anna);
    // The three surveys carry ErhebungStatus 3, 2 and 1 in the order named above.
    d.setzen(gesperrt,
             "WitterungID = 1, Stroemung = 2, PbAlgen = 2, PbMoose = 1, PbMakrophyten = 1, "
             "HetBewRange = 1, HetBewOrigin = 0, EisensulfidRange = 1, EisensulfidOrigin = 0, SchlammRange = 1, "
             "SchlammOrigin = 0, SchaumRange = 1, SchaumOrigin = 0, TruebungRange = 1, TruebungOrigin = 0, "
             "VerfaerbungRange = 1, VerfaerbungOrigin = 0, VerfaerbungArt = 0, GeruchRange = 1, GeruchOrigin = 0, "
             "KolmationRange = 1, KolmationOrigin = 0, FeststoffeRange = 1, FeststoffeOrigin = 0, ErhebungStatus = 3");
    const int vollstaendig = d.erhebung(plaffeien, QDate(2023, 6, 14), luc);
    d.setzen(vollstaendig,
             "WitterungID = 4, Stroemung = 2, PbAlgen = 2, PbMoose = 2, PbMakrophyten = 1, PbBem = ?1, "
             "HetBewRange = 99, HetBewOrigin = 99, EisensulfidRange = 1, EisensulfidOrigin = 0, SchlammRange = 2, "
             "SchlammOrigin = 1, SchlammsL = 1, SchaumRange = 1, SchaumOrigin = 0, TruebungRange = 2, "
             "TruebungOrigin = 2, TruebungBa = 1, VerfaerbungRange = 1, VerfaerbungOrigin = 0, VerfaerbungArt = 0, "
             "GeruchRange = 1, GeruchOrigin = 0, KolmationRange = 2, KolmationOrigin = 1, FeststoffeRange = 2, "
             "FeststoffeOrigin = 3, FeststoffeVe = 1, ErhebungStatus = 2",
             {QString::fromUtf8("Fadenalgen am Ufer")});
    const int offen = d.erhebung(plaffeien, QDate(2024, 7, 2), anna);
    d.setzen(offen,
             "WitterungID = 1, Bem = ?1, Stroemung = 2, PbAlgen = 3, PbMoose = 1, PbMakrophyten = 2, "
             "HetBewRange = 2, HetBewOrigin = -1, HetBewAb = 1, EisensulfidRange = 1, EisensulfidOrigin = 0, "
             "SchlammRange = 2, SchlammOrigin = 2, SchaumRange = 1, SchaumOrigin = 0, TruebungRange = 1, "
             "TruebungOrigin = 0, VerfaerbungRange = 2, VerfaerbungOrigin = 1, VerfaerbungFarbe = ?2, "
             "VerfaerbungArt = 1, ErhebungStatus = 1",
             {QString::fromUtf8("Restwasserstrecke, niedrige Wasserführung"), QString::fromUtf8("bräunlich")});
    // No setzen follows, so this survey has just its site, date and worker; the other columns keep
    // what the schema gives them.
    d.erhebung(sodbach, QDate(2024, 7, 2), luc);

    const int gerine = d.gewaesser(QString::fromUtf8("Gérine"), 3120, Fribourg, "FR-14");
    d.stelle(d.eintragVon(gerine, Fribourg), "1", "Marly", 578300, 181200);
    d.gewaesser("Bibera", 0, Fribourg, "FR-30");
    // Two water bodies of one name: the selection window asks which.
    d.gewaesser(QString::fromUtf8("Mühlebach"), 0, Fribourg, "FR-41");
    // Same name and canton as the row before, told apart by the cantonal number. The picture
    // nummernwahl needs both rows, since it enters this name to make the window appear.
    d.gewaesser(QString::fromUtf8("Mühlebach"), 0, Fribourg, "FR-42");
    // Canton Bern already carries the Saane with its national number.
    d.gewaesser("Saane", 3000, Bern, "BE-7");
}
