#include "selection/DatenbankStart.h"
#include "common/Programmzustand.h"
#include "data/Database.h"
#include "selection/Auswahl.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"
#include <QDir>

namespace {

// Holds UTF-8 string literals, which last for the whole run, so it can be copied freely. A null
// pointer means that there is no such text.
struct Text {
    const char* de;
    const char* fr;
};

// What is wrong, in each language; the path (and what is missing) follow.
Text Grund(int nummer)
{
    switch (nummer) {
    case DbError::FileMissing:
        return {"Die Datenbank wurde nicht gefunden:", "La base de données est introuvable:"};
    case DbError::FileNotAFile:
        return {"Unter diesem Pfad liegt keine Datenbankdatei, sondern ein Ordner, ein Gerät oder eine andere besondere Datei:",
                "Ce chemin ne désigne pas un fichier de base de données, mais un dossier, un périphérique ou un autre fichier spécial:"};
    case DbError::FileDamaged:
        return {"Die Datenbank ist beschädigt und wird nicht geöffnet:", "La base de données est endommagée et n'est pas ouverte:"};
    case DbError::FileLocked:
        return {"Die Datenbank wird von einem anderen Programm benutzt. Bitte das andere Programm schliessen und "
                "dieses Programm neu starten:",
                "La base de données est utilisée par un autre programme. Veuillez fermer l'autre programme et "
                "redémarrer ce programme:"};
    case DbError::FileSchema:
        return {"Die Datenbank passt nicht zu diesem Programm:", "La base de données ne correspond pas à ce programme:"};
    case DbError::FileReadOnly:
        return {"In die Datenbank kann nicht geschrieben werden (Datei und Ordner müssen beschreibbar sein):",
                "Impossible d'écrire dans la base de données (le fichier et le dossier doivent être accessibles en écriture):"};
    case DbError::FileTooNew:
    case DbError::FileFormatTooNew:  // the remedy is the same: the newer program
        return {"Die Datenbank stammt von einer neueren Version des Programms:",
                "La base de données provient d'une version plus récente du programme:"};
    case DbError::FileUpgrade:
        return {"Die Datenbank konnte nicht auf diese Version des Programms umgestellt werden und bleibt unverändert:",
                "La base de données n'a pas pu être adaptée à cette version du programme et reste inchangée:"};
    case DbError::FileNoCantons:
        return {"Die Datenbank enthält keine Kantone (die Tabelle tblKanton ist leer):",
                "La base de données ne contient aucun canton (la table tblKanton est vide):"};
    case DbError::FileCantonName:
        return {"In der Datenbank fehlt der Name eines Kantons (tblKanton.KtName):",
                "Dans la base de données, le nom d'un canton manque (tblKanton.KtName):"};
    case DbError::FileNotChecked:
        return {"Die Datenbank konnte nicht auf Schäden geprüft werden und wird nicht umgestellt:",
                "L'intégrité de la base de données n'a pas pu être vérifiée; elle n'est pas adaptée:"};
    default:
        return {"Die Datenbank kann nicht geöffnet werden:", "Impossible d'ouvrir la base de données:"};
    }
}

// The line after the path: what is missing, the schema or format of a newer file, the cause.
Text Zusatz(int nummer)
{
    switch (nummer) {
    case DbError::FileSchema:
        return {"Es fehlt oder weicht ab: ", "Manquant ou différent: "};
    case DbError::FileTooNew:
        return {"Schema-Version ", "Version du schéma "};
    case DbError::FileFormatTooNew:
        return {"Dateiformat-Version ", "Version du format de fichier "};
    case DbError::FileCantonName:
        return {"Ohne Namen: KtNr ", "Sans nom: KtNr "};
    case DbError::FileUpgrade:
        return {"", ""};
    default:
        return {nullptr, nullptr};
    }
}

// For FileTooNew with the detail "12" the German part is the reason, the path and "Schema-Version
// 12", each on its own line. A number without a label in Zusatz drops the detail, even when the
// exception brought one.
QString Teil(int nummer, const QString& pfad, const QString& detail, bool deutsch)
{
    const Text g = Grund(nummer), z = Zusatz(nummer);
    QString t = QString::fromUtf8(deutsch ? g.de : g.fr) + "\n" + pfad;
    if ((deutsch ? z.de : z.fr) && !detail.isEmpty())
        t += "\n" + QString::fromUtf8(deutsch ? z.de : z.fr) + detail;
    return t;
}

// One box in both languages, German first.
void Melden(int nummer, const QString& pfad, const QString& detail)
{
    const QString gezeigt = QDir::toNativeSeparators(pfad);
    MsgBox(Teil(nummer, gezeigt, detail, true) + "\n\n" + Teil(nummer, gezeigt, detail, false), vbCritical);
}

// The file failed its full check after the windows came up: the start's own
// message, and the program ends in order once the running handler is done.
// The hand-off file is written as a quit writes it, so that the run that
// finds the file mended starts where this one was.
void Beschaedigt(const QString& pfad, const QString&)
{
    Melden(DbError::FileDamaged, pfad, QString());
    Form::EndInOrder([] {
        if (gGestartet)
            AuswahlSpeichern();
    });
}

}  // namespace

bool DatenbankPruefen(const QString& pfad)
{
    int nummer = 0;
    QString detail;
    Database::setDamagedFileHandler(Beschaedigt);
    try {
        Database::open(pfad);
        return true;
    } catch (const DbOpenError& e) {
        nummer = e.number();
        detail = e.detail();
    } catch (const DbError& e) {
        nummer = e.number();
        detail = e.text();
    }
    Melden(nummer, pfad, detail);
    return false;
}
