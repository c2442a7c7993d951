// About box of the protocol sheet.
#include "selection/frmInfo.h"
#include "OrvelaConfig.h"
#include "common/Programmzustand.h"
#include "common/Shell.h"
#include "toolkit/Builder.h"

namespace {

// Lays out a fixed-size box from a control table in the constructor and wires its three click
// handlers; Form_Load then adds what depends on the run: position, version text and French
// captions. The language is read once, at load, so gSprache has to be settled before the box
// opens. The two links pass their targets to the shell helpers, while Ok changes shared program
// state before it unloads the box.
constexpr unsigned LinkBlau = 0x00FF0000;  // &H00BBGGRR
const FontSpec Verweis{"", 8.25, false, true};

// The protocol sheet, when it is loaded. Looked up by name: the sheet lives
// above this layer and the box needs only its place.
Form* Protokollblatt()
{
    // Walking the loaded forms loads nothing by itself. A sheet already unloading is passed over,
    // so the result can be null and the caller needs a fallback.
    for (Form* f : Form::loadedForms())
        if (f->objectName() == QLatin1String("frmProtokollblatt") && !f->IsUnloading())
            return f;
    return nullptr;
}

} // namespace

frmInfo::frmInfo() : SingleForm<frmInfo>("frmInfo")
{
    SetCaption("Info");
    SetFixedBorder();
    setFont(Form::fontOrFallback("MS Sans Serif", 8.25));

    const QString amt = QString::fromUtf8(OrvelaConfig::Issuer);
    const QString mail = QString::fromUtf8(OrvelaConfig::ContactMail);
    BuildControls(*this, {
        // control               container index caption                     left  top   width height
        {CTL(lblPrgTitle),       "", -1, "Kadri Orvela",                      240,  240, 4695,  360, {.font = {"", 12, true}}},
        {CTL(lblVersion),        "", -1, "",                                  240,  720, 4695,  255},
        {CTL(lblAuthor),         "", -1, amt,                                 240, 1080, 4695,  480, {.alignment = Qt::AlignLeft | Qt::AlignTop, .style = Style::WordWrap}},
        {CTL(lblContactTitle),   "", -1, "Contact:",                          240, 1680,  855,  255},
        {CTL(lblContact),        "", -1, mail,                               1095, 1680, 3840,  255, {.font = Verweis, .foreColor = LinkBlau}},
        {CTL(lblInternetTitle),  "", -1, "Internet - Kadri Orvela",           240, 2040, 4695,  255, {.font = Verweis, .foreColor = LinkBlau}},
        {CTL(cmdOk),             "", -1, "&Ok",                              2040, 2520, 1095,  375},
    });
    lblContact->SetLinkPointer(true);
    lblInternetTitle->SetLinkPointer(true);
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
    // Without a close box the user leaves through cmdOk_Click, which sets gPruefungAussetzen; a
    // plain close would leave that flag as it was.
    SchliessenEntfernen(*this);

    // For a sheet at left 1000 and 9000 wide, a box 5000 wide gets left 1000 + 4500 - 2500 = 3000.
    if (Form* blatt = Protokollblatt()) {
        // Centred over the sheet, wherever the sheet stands.
        SetLeft(blatt->Left() + blatt->Width() / 2 - Width() / 2);
        SetTop(blatt->Top() + 500);
    } else {
        CenterOnScreen();
    }

    lblVersion->SetCaption(QString("Version: %1.%2.%3")
                               .arg(OrvelaConfig::Major)
                               .arg(OrvelaConfig::Minor)
                               .arg(OrvelaConfig::Revision));

    // Any other language value, even an empty one, keeps the captions set in the constructor.
    if (gSprache == "fr") {
        lblPrgTitle->SetCaption("Kadru Orvele");
        lblInternetTitle->SetCaption("Internet - Kadru Orvele");
    }
}

// gTitelZusatz brings its own " - ", so version 1.2.3 in German gives the subject "Feedback -
// Kadri Orvela v1.2.3".
void frmInfo::lblContact_Click() { MailSenden(QString::fromUtf8(OrvelaConfig::ContactMail), "Feedback" + gTitelZusatz, ""); }

void frmInfo::lblInternetTitle_Click() { DateiOeffnen(QString::fromUtf8(OrvelaConfig::WebPage)); }

void frmInfo::cmdOk_Click()
{
    // Set ahead of Unload, so that code run by the closing already finds the flag.
    gPruefungAussetzen = true;
    Unload();
}
