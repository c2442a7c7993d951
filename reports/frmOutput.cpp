#include "reports/frmOutput.h"
#include "selection/modCommon.h"
#include "toolkit/Builder.h"

namespace {
constexpr int Breite = 7200;
constexpr int Hoehe = 9210;
constexpr unsigned Blau = 0xFF0000;  // &H00BBGGRR
} // namespace

frmOutput::frmOutput() : SingleForm<frmOutput>("frmOutput")
{
    SetFixedBorder();
    BuildControls(*this, {
        // control                 container index caption left  top   width height
        {CTL(lblExportProgress),   "",       -1,   "",     2880, 8370, 2775, 240,
         {.font = {"MS Sans Serif", 8.25, true}, .foreColor = Blau, .alignment = Qt::AlignCenter}},
    });
    SetWidth(Breite);
    SetHeight(Hoehe);
}

void frmOutput::Form_Load()
{
    SchliessenEntfernen(*this);
    CenterOnScreen();
    lblExportProgress->SetCaption(QString());
}

void frmOutput::ExportProgress(const qint32& exportiert, const qint32& von)
{
    lblExportProgress->SetCaption(QString::number(exportiert) + QStringLiteral(" / ") + QString::number(von));
    emit Fortschritt(exportiert, von);
}
