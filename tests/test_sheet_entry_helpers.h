#pragma once
// Entering a survey on the sheet in a few words: steps written as a script,
// the matrix read back as text, the stored row read from the file.
#include "protocol/Parameterzeilen.h"
#include "tests/test_sheet_helpers.h"
#include <QtTest>

// Steps, blank-separated:
//   L<row>:<i>  level option i of row 2 to 10      O<row>:<i>  origin option i of row 2 to 9
//   P<col>:<i>  plant-growth option (1 algae, 2 mosses, 3 macrophytes)
//   K<i>        kind of discolouration            S<i>        current
//   F<i>+ F<i>- solid-waste origin box ticked or cleared
//   N<row>+ N<row>-  the row's "keine Angaben" box ticked or cleared
//   W<text>     weather chosen (blanks as '_'); W#<n> the list's entry n   C<text>     colour of discolouration typed
// Each is set in code, which runs the same handler as the user's click.
inline void schritte(frmProtokollblatt& b, const QString& skript)
{
    for (const QString& s : skript.split(' ', Qt::SkipEmptyParts)) {
        const QChar art = s[0];
        const QString rest = s.mid(1);
        const int zeile = rest.section(':', 0, 0).remove('+').remove('-').toInt();
        const int index = rest.section(':', 1, 1).toInt();
        if (art == 'L') {
            (b.*ParameterVon(zeile).stufen[0].optionen)(index).SetValue(true);
        } else if (art == 'O') {
            const auto herkunft = ParameterVon(zeile).herkunft.optionen;
            QVERIFY2(herkunft, qPrintable("no origin options in step " + s));
            (b.*herkunft)(index).SetValue(true);
        } else if (art == 'P') {
            (b.*ParameterVon(1).stufen[zeile - 1].optionen)(index).SetValue(true);
        } else if (art == 'K') {
            b.optVfArt(zeile).SetValue(true);
        } else if (art == 'S') {
            b.optStroemungRange(zeile).SetValue(true);
        } else if (art == 'F') {
            b.chkFsOrigin(zeile).SetValue(s.endsWith('+') ? 1 : 0);
        } else if (art == 'N') {
            const auto keineAngaben = ParameterVon(zeile).keineAngaben;
            QVERIFY2(keineAngaben, qPrintable("no \"keine Angaben\" box in step " + s));
            (b.*keineAngaben)->SetValue(s.endsWith('+') ? 1 : 0);
        } else if (art == 'C') {
            b.txtVfBemFarbe->SetText(QString(rest).replace('_', ' '));
        } else if (art == 'W' && rest.startsWith('#')) {
            b.cboWitterung->SetListIndex(rest.mid(1).toInt());
        } else if (art == 'W') {
            b.cboWitterung->SetText(QString(rest).replace('_', ' '));
        } else {
            QFAIL(qPrintable("unknown step " + s));
        }
    }
}

// One cell as text: its number, "-" for no value.
inline QString zelle(const frmProtokollblatt& b, int r, int c)
{
    const QVariant v = b.mParameter(r, c);
    return ParameterMatrix::IstZahl(v) ? QString::number(v.toInt()) : QString("-");
}

// The coded cells of every row, "r:c1,c2,c3" joined by blanks.
inline QString matrix(const frmProtokollblatt& b)
{
    QStringList zeilen;
    for (int r = 0; r < 12; ++r)
        zeilen << QString("%1:%2,%3,%4").arg(r).arg(zelle(b, r, 1), zelle(b, r, 2), zelle(b, r, 3));
    return zeilen.join(' ');
}

// Cells as "r,c=v;..." checked; every other cell as `vorher` had it.
inline void zellenPruefen(const frmProtokollblatt& b, const QString& erwartet, const QString& vorher)
{
    QMap<QString, QString> soll;
    for (const QString& teil : erwartet.split(';', Qt::SkipEmptyParts))
        soll.insert(teil.section('=', 0, 0), teil.section('=', 1, 1));
    const QStringList alt = vorher.split(' ');
    for (int r = 0; r < 12; ++r) {
        const QStringList altZeile = alt[r].section(':', 1).split(',');
        for (int c = 1; c <= 3; ++c) {
            const QString key = QString("%1,%2").arg(r).arg(c);
            const QString ist = zelle(b, r, c);
            const QString sollWert = soll.value(key, altZeile[c - 1]);
            QVERIFY2(ist == sollWert, qPrintable(QString("cell (%1): %2, expected %3").arg(key, ist, sollWert)));
        }
    }
}

inline QVariant spalte(Fixture& fx, int id, const QString& name)
{
    return fx.scalar("SELECT " + name + " FROM tblErhebung WHERE ErhebungID = ?1", {id});
}

// A control as "name" or "name:index".
inline Control* steuerelement(frmProtokollblatt& b, const QString& wer)
{
    Control* c = b.FindControl(wer.section(':', 0, 0), wer.contains(':') ? wer.section(':', 1, 1).toInt() : -1);
    if (!c)
        qFatal("no control %s", qPrintable(wer));
    return c;
}

// Chosen: an option that is on, a box that is ticked.
inline bool gewaehlt(Control* c)
{
    if (auto* o = dynamic_cast<OptionButton*>(c))
        return o->Value();
    if (auto* k = dynamic_cast<CheckBox*>(c))
        return k->Value() == 1;
    qFatal("%s is neither option nor box", qPrintable(c->Name()));
}

// States as "+name" enabled, "-name" disabled, "*name" chosen, "_name" not
// chosen, "^name" visible, "~name" hidden.
inline void zustandPruefen(frmProtokollblatt& b, const QString& zustaende)
{
    for (const QString& z : zustaende.split(' ', Qt::SkipEmptyParts)) {
        Control* c = steuerelement(b, z.mid(1));
        bool ok = false;
        switch (z[0].toLatin1()) {
        case '+': ok = c->Enabled(); break;
        case '-': ok = !c->Enabled(); break;
        case '*': ok = gewaehlt(c); break;
        case '_': ok = !gewaehlt(c); break;
        case '^': ok = c->Visible(); break;
        case '~': ok = !c->Visible(); break;
        default: qFatal("unknown state %s", qPrintable(z));
        }
        QVERIFY2(ok, qPrintable("state " + z));
    }
}

// What the sheet shows of a survey: the matrix, every option and box chosen or
// not and enabled or not, the frames' enabling, the remark texts' boxes.
inline QString zustand(frmProtokollblatt& b)
{
    QStringList z{matrix(b)};
    for (Control* c : b.Controls()) {
        const QString name = c->Index() >= 0 ? c->Name() + ":" + QString::number(c->Index()) : c->Name();
        if (dynamic_cast<OptionButton*>(c) || dynamic_cast<CheckBox*>(c))
            z << name + (gewaehlt(c) ? "*" : "_") + (c->Enabled() ? "+" : "-");
        else if (dynamic_cast<Frame*>(c))
            z << name + (c->Enabled() ? "+" : "-");
    }
    for (Control* c : {static_cast<Control*>(b.txtVfBemFarbe), static_cast<Control*>(b.lblVfBem_Farbe),
                       static_cast<Control*>(b.txtPbBem), static_cast<Control*>(b.cboPbBem)})
        z << c->Name() + (c->Enabled() ? "+" : "-") + (c->Visible() ? "^" : "~");
    z << "Farbe=" + b.txtVfBemFarbe->Text() << "Witterung=" + b.cboWitterung->Text();
    return z.join('\n');
}
