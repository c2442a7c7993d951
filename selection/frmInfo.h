#pragma once
// About box: title, version, issuing office, contact mail and the issuer's web
// page; its Ok spares the protocol sheet its next completeness check.
#include "toolkit/Controls.h"
#include "toolkit/Form.h"

class frmInfo : public SingleForm<frmInfo> {
    Q_OBJECT
public:
    frmInfo();

    Label* lblPrgTitle;
    Label* lblVersion;
    Label* lblAuthor;
    Label* lblContactTitle;
    Label* lblContact;
    Label* lblInternetTitle;
    CommandButton* cmdOk;

    void Form_Load() override;
    void lblContact_Click();
    void lblInternetTitle_Click();
    void cmdOk_Click();
};
