#include "reports/frmOutput.h"
#include "selection/modCommon.h"

namespace {
constexpr int Breite = 7200;
constexpr int Hoehe = 9210;
constexpr unsigned Blau = 0xFF0000;  // &H00BBGGRR
} // namespace

frmOutput::frmOutput() : SingleForm<frmOutput>("frmOutput")
{
    SetFixedBorder();
    lblExportProgress = new Label(this, this, "lblExportProgress");
    lblExportProgress->Move(2880, 8370, 2775, 240);
    lblExportProgress->SetAlignment(Qt::AlignCenter);
    lblExportProgress->SetBold(true);
    lblExportProgress->SetForeColor(Blau);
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
