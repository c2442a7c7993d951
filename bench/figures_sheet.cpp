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
