// Figures of the protocol sheet: opening it from the selection window's Ok on
// the newest survey of the site with the most surveys, until it is shown with
// its load done.
#include "bench/Auswahl.h"
#include "bench/Bench.h"
#include "protocol/frmProtokollblatt.h"
#include "selection/frmAuswahl.h"
#include <QCoreApplication>

namespace bench {
namespace {

// The sheet is unloaded on every exit: each opening builds and loads it anew.
void inSelection(Context& ctx)
{
    if (frmProtokollblatt::isLoaded()) {
        frmProtokollblatt::instance().Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmAuswahl& a = onBigSite(ctx);
    if (!a.Visible())
        a.Show();
    expect(a.cmdOk->isEnabled(), "no survey is selected");
    // A locked survey opens without its check: the figure opens one that is
    // complete but not locked, as the sheet's lock button leaves it.
    const QVariant id = a.datErhebung.Value("ErhebungID");
    if (ctx.db().scalar("SELECT ErhebungStatus FROM tblErhebung WHERE ErhebungID = ?1", {id}).toInt() == 3) {
        ctx.db().exec("UPDATE tblErhebung SET ErhebungStatus = 2 WHERE ErhebungID = ?1", {id});
        a.ErhebungenAktualisieren();
        expect(a.datErhebung.Value("ErhebungID") == id, "the survey list lost the survey");
    }
}

const Registrar figures(200, {
    {"sheet-open",
     inSelection,
     [](Context&) { frmAuswahl::instance().cmdOk->PerformClick(); },
     [](Context& ctx) {
         frmAuswahl& a = frmAuswahl::instance();
         expect(frmProtokollblatt::isLoaded(), "the sheet is not loaded");
         // The activation checks the survey and says whether it is complete.
         expect(ctx.boxes.size() == 1 && !ctx.boxes[0].yesNo(), "the sheet's activation showed no check message");
         ctx.boxes.clear();
         frmProtokollblatt& b = frmProtokollblatt::instance();
         expect(b.Visible() && !a.Visible(), "the sheet is not shown in the selection window's place");
         expect(b.lblDatum->Caption() == a.cboUsDatum->Text(), "the sheet's header does not show the survey");
         expect(b.datErhebung.Value("ErhebungID") == a.datErhebung.Value("ErhebungID"),
                "the sheet does not stand on the selected survey");
         expect(b.cboWitterung->ListCount() > 1 && b.optKolmRange(3).Caption() != "", "the sheet's texts are not read");
     }},
});

} // namespace
} // namespace bench
