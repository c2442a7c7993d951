// About box of the protocol sheet.
#include "selection/frmInfo.h"
#include "OrvelaConfig.h"
#include "selection/modCommon.h"

namespace {

constexpr unsigned LinkBlau = 0x00FF0000;  // &H00BBGGRR

// The protocol sheet, when it is loaded. Looked up by name: the sheet lives
// above this layer and the box needs only its place.
Form* Protokollblatt()
{
    for (Form* f : Form::loadedForms())
        if (f->objectName() == QLatin1String("frmProtokollblatt") && !f->IsUnloading())
            return f;
    return nullptr;
}

Label* Verweis(Label* l)
{
    l->SetForeColor(LinkBlau);
    l->SetUnderline(true);
    l->SetLinkPointer(true);
    return l;
}

} // namespace

frmInfo::frmInfo() : SingleForm<frmInfo>("frmInfo")
{
    SetCaption("Info");
    SetFixedBorder();
    setFont(Form::fontOrFallback("MS Sans Serif", 8.25));

    lblPrgTitle = new Label(this, this, "lblPrgTitle");
    lblPrgTitle->SetCaption("Kadri Orvela");
    lblPrgTitle->SetBold(true);
    lblPrgTitle->SetFontSize(12);
    lblPrgTitle->Move(240, 240, 4695, 360);

    lblVersion = new Label(this, this, "lblVersion");
    lblVersion->Move(240, 720, 4695, 255);

    lblAuthor = new Label(this, this, "lblAuthor");
    lblAuthor->SetCaption(QString::fromUtf8(OrvelaConfig::Issuer));
    lblAuthor->setWordWrap(true);
    lblAuthor->SetAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblAuthor->Move(240, 1080, 4695, 480);

    lblContactTitle = new Label(this, this, "lblContactTitle");
    lblContactTitle->SetCaption("Contact:");
    lblContactTitle->Move(240, 1680, 855, 255);

    lblContact = Verweis(new Label(this, this, "lblContact"));
    lblContact->SetCaption(QString::fromUtf8(OrvelaConfig::ContactMail));
    lblContact->Move(1095, 1680, 3840, 255);

    lblInternetTitle = Verweis(new Label(this, this, "lblInternetTitle"));
    lblInternetTitle->SetCaption("Internet - Kadri Orvela");
    lblInternetTitle->Move(240, 2040, 4695, 255);

    cmdOk = new CommandButton(this, this, "cmdOk");
    cmdOk->SetCaption("&Ok");
    cmdOk->Move(2040, 2520, 1095, 375);
    SetDefaultButton(cmdOk);
    SetCancelButton(cmdOk);  // Esc closes it the one way it closes

    SetWidth(5175);
    SetHeight(3135);

    lblContact->Click = [this] { lblContact_Click(); };
    lblInternetTitle->Click = [this] { lblInternetTitle_Click(); };
    cmdOk->Click = [this] { cmdOk_Click(); };
}

void frmInfo::Form_Load()
{
    SchliessenEntfernen(*this);

    if (Form* blatt = Protokollblatt()) {
        SetLeft((blatt->Width() + blatt->Left()) / 2 - Width() / 2);
        SetTop(blatt->Top() + 500);
    } else {
        CenterOnScreen();
    }

    lblVersion->SetCaption(QString("Version: %1.%2.%3")
                               .arg(OrvelaConfig::Major)
                               .arg(OrvelaConfig::Minor)
                               .arg(OrvelaConfig::Revision));

    if (gSprache == "fr") {
        lblPrgTitle->SetCaption("Kadru Orvele");
        lblInternetTitle->SetCaption("Internet - Kadru Orvele");
    }
}

void frmInfo::lblContact_Click() { MailSenden(QString::fromUtf8(OrvelaConfig::ContactMail), "Feedback" + gTitelZusatz, ""); }

void frmInfo::lblInternetTitle_Click() { DateiOeffnen(QString::fromUtf8(OrvelaConfig::WebPage)); }

void frmInfo::cmdOk_Click()
{
    gPruefungAussetzen = true;
    Unload();
}
