// orvela-guide <source folder> <picture folder> <program folder>: takes the
// pictures of the windows in German and French on a demo database and sets
// the two guides as OrvelaOrvele10_de.pdf and OrvelaOrvele10_fr.pdf.
#include "common/modCommon.h"
#include "data/Database.h"
#include "protocol/frmProtokollblatt.h"
#include "selection/frmAuswahl.h"
#include "toolkit/Form.h"
#include "tools/help/Aufnahme.h"
#include "tools/help/Bilder.h"
#include "tools/help/Demo.h"
#include "tools/help/Satz.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>

namespace {

QString Lesen(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + pfad).toStdString());
    return QString::fromUtf8(f.readAll());
}

void Leitfaden(bool deutsch, const QString& quellen, const QString& bilderOrdner, const QString& programm)
{
    const QString sprache = deutsch ? "de" : "fr";
    QTemporaryDir ordner;
    if (!ordner.isValid())
        throw std::runtime_error("no temporary folder");
    QLocale::setDefault(QLocale(deutsch ? QLocale::German : QLocale::French, QLocale::Switzerland));
    Demo::DatenbankAnlegen(ordner.path() + "/" + DatenbankDatei);
    ResetProgramState();
    SetProgrammOrdner(ordner.path());

    const QString text = Lesen(quellen + "/" + sprache + ".md");
    const QStringList imText = BilderImText(text);
    QDir(bilderOrdner).mkpath(sprache);
    QMap<QString, QImage> bilder;
    for (const Bild& b : Bilder(deutsch)) {
        const QString datei = b.name + ".png";
        if (!imText.contains(datei))
            std::fprintf(stderr, "orvela-guide: %s: picture %s is not in the text\n", qPrintable(sprache),
                         qPrintable(datei));
        const QImage bild = b.aufnehmen();
        bild.save(bilderOrdner + "/" + sprache + "/" + datei);
        bilder.insert(datei, bild);
    }
    for (Form* f : Form::loadedForms())
        f->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Database::closeAll();

    LeitfadenSetzen(text, bilder, programm + "/OrvelaOrvele10_" + sprache + ".pdf");
}

} // namespace

int main(int argc, char** argv)
{
    // The windows are drawn offscreen, on a screen of an office desktop's size
    // (the protocol sheet takes the screen's height): no display is needed to
    // build the guides, and the pictures do not depend on the machine.
    QTemporaryDir bildschirm;
    const QString konfiguration = bildschirm.path() + "/screen.json";
    QFile datei(konfiguration);
    if (!bildschirm.isValid() || !datei.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "orvela-guide: no temporary folder\n");
        return 1;
    }
    datei.write(R"({"screens": [{"name": "Guide", "x": 0, "y": 0, "width": 1280, "height": 1024,)"
                R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    datei.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(konfiguration));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: orvela-guide <source folder> <picture folder> <program folder>\n");
        return 2;
    }
    AufnahmenVorbereiten();
    AuswahlAnmelden();
    ProtokollblattAnmelden();
    try {
        for (bool deutsch : {true, false})
            Leitfaden(deutsch, args[1], args[2], args[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvela-guide: %s\n", e.what());
        return 1;
    }
    return 0;
}
