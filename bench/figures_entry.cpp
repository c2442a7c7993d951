// Figures of entering a survey on the protocol sheet, on the newest survey of
// the site with the most surveys: its activation (the stored row loaded into
// the controls and the matrix, and the check), and leaving it with a changed
// entry (the check, the save in one update, the sheet unloaded, the selection
// window shown again).
#include "bench/Auswahl.h"
#include "bench/Bench.h"
#include "protocol/frmProtokollblatt.h"
#include "selection/frmAuswahl.h"
#include <QCoreApplication>

namespace bench {
namespace {

// The sheet open on that survey, its opening's check message answered.
frmProtokollblatt& sheetOpen(Context& ctx)
{
    if (frmProtokollblatt::isLoaded())
        return frmProtokollblatt::instance();
    frmAuswahl& a = onBigSite(ctx);
    if (!a.Visible())
        a.Show();
    a.cmdOk->PerformClick();
    expect(frmProtokollblatt::isLoaded(), "the sheet did not open");
    ctx.boxes.clear();
    return frmProtokollblatt::instance();
}

int stored(const QString& column)
{
    return frmAuswahl::instance().datErhebung.Value(column).toInt();
}

int run = 0;  // changes the entry each run, so that every save writes something

const Registrar figures(210, {
    {"sheet-load",
     [](Context& ctx) { sheetOpen(ctx); },
     [](Context&) { frmProtokollblatt::instance().Form_Activate(); },
     [](Context& ctx) {
         frmProtokollblatt& b = frmProtokollblatt::instance();
         expect(ctx.boxes.size() <= 1, "the activation showed more than its check message");
         ctx.boxes.clear();
         for (auto [zeile, spalte] : {std::pair{2, "HetBewRange"}, std::pair{6, "TruebungRange"}, std::pair{10, "FeststoffeRange"}})
             expect(b.mParameter(zeile, 1).toInt() == stored(spalte), QString("matrix row %1 does not hold the stored level").arg(zeile));
     }},
    {"sheet-save",
     [](Context& ctx) {
         frmProtokollblatt& b = sheetOpen(ctx);
         if (b.mGesperrt)
             b.cmdLock_Click();  // a locked survey is never written
         ctx.boxes.clear();
         ++run;
         b.optSchlammRange(run % 3 + 1).SetValue(true);  // the incomplete question, if any, is answered Yes
     },
     [](Context&) { frmProtokollblatt::instance().Toolbar1->ClickButton(1); },
     [](Context& ctx) {
         ctx.boxes.clear();
         expect(!frmProtokollblatt::isLoaded() && frmAuswahl::instance().Visible(), "the sheet was not left");
         expect(stored("SchlammRange") == run % 3 + 1, "the changed level was not saved");
     }},
});

} // namespace
} // namespace bench
