#pragma once
// The selection window as the selection figures bring it about, for the
// figures of the windows that open from it.
#include "bench/Bench.h"
#include <QLocale>

class frmAuswahl;

namespace bench {
// Started from a hand-off file on Bern, its water body with the most sites and
// that water body's site with the most surveys, the newest survey selected.
frmAuswahl& onBigSite(Context& ctx);

// That site's key (the site with the most surveys of the whole file).
qint64 bigSiteId(Context& ctx);

// The hand-off file a quit on that survey leaves, in the program folder (the
// start restores it and shows the selection window on it), its date written
// as a program running in `locale` writes it.
void handOffOnBigSite(Context& ctx, const QLocale& locale);
}
