#pragma once
// The query window. It also hosts the progress report of both exports, which
// works while the window is closed by loading it hidden.
#include "toolkit/Controls.h"
#include "toolkit/Form.h"

class frmOutput : public SingleForm<frmOutput> {
    Q_OBJECT
public:
    frmOutput();

    Label* lblExportProgress;

    void Form_Load() override;

    // "3 / 12" before the third of twelve surveys; neither waits nor tests for a cancel.
    void ExportProgress(const qint32& exportiert, const qint32& von);

signals:
    // Each report as it is shown.
    void Fortschritt(qint32 exportiert, qint32 von);
};
