// Free input besides the options: the "Andere" remarks and their text boxes,
// the plant-growth remark with its picklist of stock remarks, and the weather.
#include "protocol/frmProtokollblatt.h"
#include "base/CrLf.h"
#include "common/modCommon.h"
#include "toolkit/Dialogs.h"
#include <QGuiApplication>

namespace {

const QString Leer = QStringLiteral("(leer)");
constexpr int vbKeyReturn = 13;
constexpr int vbKeyDelete = 46;

// Length as the text boxes count it: a line break is two characters.
int Laenge(QString s)
{
    s.replace(CrLf, QStringLiteral("\n"));
    return int(s.size() + s.count(QLatin1Char('\n')));
}

} // namespace

// ---- "Andere" ----

void frmProtokollblatt::AndereBemUmschalten(CheckBox& box, TextBox& text)
{
    if (box.Value() == 1) {
        text.SetVisible(true);
        text.SetEnabled(true);
        return;
    }
    if (!text.Text().isEmpty()) {
        const QString frage = DeFr("Diese Aktion löscht die vorhandenen 'anderen Bemerkungen'",
                                   QString::fromUtf8("Cette action efface les entrées existantes pour 'autres remarques'")) +
                              CrLf + CrLf + DeFr("Weiterfahren?", "Continuer ?");
        if (MsgBox(frage, vbYesNo, DeFr("Warnung", "Attention")) != vbYes) {
            box.SetValue(1);  // its handler shows the text again
            return;
        }
    }
    text.SetText(QString());
    text.SetVisible(false);
}

void frmProtokollblatt::chkHetBewBem_An_Click() { AndereBemUmschalten(*chkHetBewBem_An, *txtHbBem); }
void frmProtokollblatt::chkEsBem_An_Click() { AndereBemUmschalten(*chkEsBem_An, *txtEsBem); }
void frmProtokollblatt::chkSchlammBem_An_Click() { AndereBemUmschalten(*chkSchlammBem_An, *txtSchlammBem); }
void frmProtokollblatt::chkSchaumBem_An_Click() { AndereBemUmschalten(*chkSchaumBem_An, *txtSchaumBem); }
void frmProtokollblatt::chkTrBem_An_Click() { AndereBemUmschalten(*chkTrBem_An, *txtTrBem); }
void frmProtokollblatt::chkVfBem_An_Click() { AndereBemUmschalten(*chkVfBem_An, *txtVfBem); }
void frmProtokollblatt::chkGeruchBem_An_Click() { AndereBemUmschalten(*chkGeruchBem_An, *txtGeruchBem); }
void frmProtokollblatt::chkFsBem_An_Click() { AndereBemUmschalten(*chkFsBem_An, *txtFsBem); }

// ---- plant-growth remark and its picklist ----

// The picklist's text; the single entry of an empty list stands for no remark.
QString frmProtokollblatt::PbBemAuswahl() const
{
    const QString t = cboPbBem->Text();
    if (t == Leer && cboPbBem->ListCount() == 1 && cboPbBem->List(0) == Leer)
        return QString();
    return t;
}

void frmProtokollblatt::PbBemAnfuegen()
{
    const QString t = PbBemAuswahl();
    if (t.isEmpty())
        return;
    const QString alt = txtPbBem->Text();
    const QString neu = alt.isEmpty() ? t : alt + ";  " + t;
    // The box holds what its column holds; a remark that would not fit is refused, not cut.
    if (txtPbBem->MaxLength() > 0 && Laenge(neu) > txtPbBem->MaxLength()) {
        MsgBox(DeFr(QString::fromUtf8("Die Bemerkung darf höchstens %1 Zeichen lang sein."),
                    QString::fromUtf8("La remarque ne peut pas dépasser %1 caractères."))
                   .arg(txtPbBem->MaxLength()),
               vbOKOnly | vbCritical, DeFr("Eingabefehler", QString::fromUtf8("Erreur d'entrée")));
        return;
    }
    txtPbBem->SetText(neu);
}

// The remarks of the working language, sorted by text.
void frmProtokollblatt::PbBemListeFuellen()
{
    ComboFuellen(*cboPbBem, datLUT, 1, "SELECT * FROM lutPbBem WHERE PbBemSprache = ?1 ORDER BY PbBemText", {gSprache});
}

// The first stock remark whose text equals `text`, in either language; datLUT
// stands on it, or NoMatch. A text of the other language's list is thus not
// added again, and Delete removes it from the table whichever list holds it.
void frmProtokollblatt::PbBemSuchen(const QString& text)
{
    datLUT.SetRecordSource("lutPbBem");
    datLUT.Refresh();
    datLUT.FindFirst(Criteria{{"PbBemText", text}});
}

void frmProtokollblatt::cboPbBem_Click() { PbBemAnfuegen(); }

void frmProtokollblatt::cboPbBem_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == vbKeyReturn) {
        const QString t = PbBemAuswahl();
        PbBemSuchen(t);
        if (!t.isEmpty() && datLUT.NoMatch()) {
            const QString frage = IstDeutsch() ? "'" + t + QString::fromUtf8("' der Auswahl-Liste hinzufügen?")
                                               : "Ajouter '" + t + QString::fromUtf8("' à la liste ?");
            if (MsgBox(frage, vbYesNo, DeFr(QString::fromUtf8("Hinzufügen bestätigen"), "Ajouter ?")) == vbYes) {
                Transaction tx(gDbPfad);
                datLUT.AddNew();
                try {
                    datLUT.Fields("PbBemText").SetValue(t);
                    datLUT.Fields("PbBemSprache").SetValue(DeFr("de", "fr"));
                    datLUT.Update();
                } catch (...) {
                    datLUT.CancelUpdate();
                    throw;
                }
                tx.Commit();
            }
        }
        datLUT.Refresh();
        PbBemListeFuellen();
        cboPbBem->SetText(t);
        PbBemAnfuegen();  // whether or not it went into the list
    } else if (KeyCode == vbKeyDelete) {
        const QString t = PbBemAuswahl();
        PbBemSuchen(t);
        if (!t.isEmpty() && !datLUT.NoMatch()) {
            const QString frage = IstDeutsch() ? "Bemerkung" + CrLf + t + CrLf + "aus Liste entfernen?"
                                               : "Effacer la remarque" + CrLf + t + CrLf + "de la liste?";
            if (MsgBox(frage, vbYesNo, DeFr(QString::fromUtf8("Löschen bestätigen"), "Effacer ?")) == vbYes) {
                Transaction tx(gDbPfad);
                datLUT.Delete();
                tx.Commit();
            }
        }
        datLUT.Close();
        PbBemListeFuellen();
    }
}

// Entering the remark opens the picklist over its top, unless a right click
// asked to edit the text itself.
void frmProtokollblatt::txtPbBem_GotFocus()
{
    if (mPbBemEdit) {
        mPbBemEdit = false;
        return;
    }
    // A right click gives the focus before its own handler runs: it asks to
    // edit the text itself all the same.
    if (QGuiApplication::mouseButtons() & Qt::RightButton)
        return;
    if (cboPbBem->Visible())
        return;  // already open
    txtPbBem->SetHeight(txtPbBem->Height() - cboPbBem->Height());
    txtPbBem->SetTop(txtPbBem->Top() + cboPbBem->Height());
    cboPbBem->SetVisible(true);
    cboPbBem->SetFocus();
}

void frmProtokollblatt::cboPbBem_LostFocus()
{
    if (!cboPbBem->Visible())
        return;
    txtPbBem->SetTop(cboPbBem->Top());
    txtPbBem->SetHeight(txtPbBem->Height() + cboPbBem->Height());
    cboPbBem->SetVisible(false);
}

void frmProtokollblatt::txtPbBem_MouseDown(int Button, int Shift, int X, int Y)
{
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    Q_UNUSED(Y);
    if (Button == 2) {
        txtPbBem->SetEnabled(true);
        // The focus this press gives arrives after this handler: it edits the text itself.
        mPbBemEdit = true;
    }
}

// ---- weather ----

void frmProtokollblatt::cboWitterung_Click()
{
    if (mWitterungStumm || !mWitterungGeladen)
        return;
    datWitterung.Refresh();
    datWitterung.FindFirst(Criteria{{"WitterungText", cboWitterung->Text()}});
    if (datWitterung.NoMatch())
        return;  // "(leer)" or "Unable to read" is no weather
    ParameterSetzen(0, 1, qint16(datWitterung.Value("WitterungID").toInt()));
}
