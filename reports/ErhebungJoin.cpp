#include "reports/ErhebungJoin.h"
#include "common/Fenster.h"
#include "common/modCommon.h"
#include "data/DataSource.h"

namespace ErhebungJoin {

Abfrage Einzeilig(qint32 ktNr, qint32 gewId, const QString& usNr, const QDate& datum)
{
    Abfrage a;
    a.sql = QStringLiteral("SELECT * FROM ") + QLatin1String(FromKlausel) +
            QStringLiteral(" WHERE tblKanton.KtNr = %1 AND tblGewaesser.GewID = %2"
                           " AND tblUntersuchungsstelle.UsNr = ?1 AND tblErhebung.Datum = ")
                .arg(ktNr)
                .arg(gewId);
    a.werte = {usNr};
    if (Dates::inSurveyYears(datum)) {
        a.sql += dateLiteral(datum);
    } else {
        // A date that another program stored outside the years a literal can
        // carry goes in as a value; a date list showing no date finds no
        // survey (a Null equals nothing).
        a.sql += QStringLiteral("?2");
        a.werte.append(datum.isValid() ? QVariant(datum) : QVariant());
    }
    return a;
}

Abfrage AktuelleErhebung()
{
    const Fenster::Stand stand = Fenster::Auswahl().AktuellerStand();
    return Einzeilig(stand.ktNr, stand.gewId, stand.usNr, DatumLesen(stand.datum));
}

QString AbfrageSql(const QString& felder, qint32 ktNr, const QString& statusKlausel, const QString& gewKlausel,
                   const QString& datumKlausel)
{
    // The outermost parenthesis after Where closes only behind the three clauses, so a non-empty
    // clause has to bring its own leading AND and balanced parentheses.
    return QStringLiteral("SELECT ") + felder + QStringLiteral(" FROM ") + QLatin1String(FromKlausel) +
           QStringLiteral(" Where (((tblGewKt.KtNr) = %1) ").arg(ktNr) + statusKlausel + gewKlausel + datumKlausel +
           QStringLiteral(") ORDER BY tblGewaesser.GewName, tblUntersuchungsstelle.UsNr, tblErhebung.Datum");
}

void Oeffnen(DataSource& ds, const QString& dbPfad, const Abfrage& abfrage)
{
    ds.SetDatabaseName(dbPfad);
    ds.SetRecordSource(abfrage.sql, abfrage.werte);
    ds.Refresh();
}

} // namespace ErhebungJoin
