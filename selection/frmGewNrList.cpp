// Chooser among the water bodies that share one name in the canton; the user
// leaves it only by choosing one.
#include "selection/frmGewNrList.h"
#include "common/Programmzustand.h"
#include "selection/frmAuswahl.h"
#include "toolkit/Builder.h"
#include "toolkit/Twips.h"
#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {
constexpr unsigned Hintergrund = 0x8080FF;  // light red (&H00BBGGRR)
constexpr unsigned Blau = 0xFF0000;
constexpr unsigned Hellgelb = 0xC0FFFF;
constexpr int Breite = 2655;
constexpr int Hoehe = 2940;
constexpr int Tabulator = 720;  // a tab stop every eight average characters

// Draws a row's tab characters as tab stops, so that the cantonal numbers stand
// in a column under their title.
class TabulatorZeile : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QStringList teile = o.text.split('\t');
        o.text.clear();
        QStyle* stil = o.widget ? o.widget->style() : QApplication::style();
        stil->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
        const QRect r = stil->subElementRect(QStyle::SE_ItemViewItemText, &o, o.widget);
        const int stop = Twips::toPx(Tabulator);
        p->save();
        p->setFont(o.font);
        p->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        int x = r.left();
        for (int i = 0; i < teile.size(); ++i) {
            if (i > 0)
                x = r.left() + ((x - r.left()) / stop + 1) * stop;
            p->drawText(QRect(x, r.top(), std::max(0, r.right() - x), r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                        teile[i]);
            x += o.fontMetrics.horizontalAdvance(teile[i]);
        }
        p->restore();
    }
};
} // namespace

frmGewNrList::frmGewNrList() : SingleForm<frmGewNrList>("frmGewNrList")
{
    SetBorderless();
    SetNoCloseBox();  // no cancel: a close request from the window system must not leave it unchosen
    SetBackColor(Hintergrund);
    setFont(SchriftOderErsatz("MS Sans Serif", 8.25));

    BuildControls(*this, {
        // control          container index caption  left  top   width height
        {CTL(lblTitle),     "", -1, "",               120,  135, 2415,  870,
         {.font = {.bold = true}, .foreColor = Blau, .backColor = Hintergrund,
          .alignment = Qt::AlignLeft | Qt::AlignTop, .style = Style::WordWrap}},
        {CTL(lblVelmarNr),  "", -1, "",               120, 1035,  975,  285, {.backColor = Hintergrund}},
        {CTL(lblKtNr),      "", -1, "",              1560, 1035,  855,  285, {.backColor = Hintergrund}},
        {CTL(lstGewNr),     "", -1, "",               120, 1305, 2415,  840},
        {CTL(cmdOk),        "", -1, "&Ok",            720, 2295, 1215,  510, {.backColor = Hellgelb}},
    });
    lstGewNr->setItemDelegate(new TabulatorZeile(lstGewNr));
    lstGewNr->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    SetWidth(Breite);
    SetHeight(Hoehe);

    cmdOk->Click = [this] { cmdOk_Click(); };
    lstGewNr->DblClick = [this] { lstGewNr_DblClick(); };
}

void frmGewNrList::Form_Load()
{
    // Centred horizontally over the selection window, kept on the screen.
    frmAuswahl& auswahl = frmAuswahl::instance();
    int links = qRound(auswahl.Left() + auswahl.Width() / 2.0 - Breite / 2.0);
    links = std::max(links, 0);
    links = std::min(links, Twips::screenWidth() - Breite);
    Move(links, auswahl.Top() + 1200, Breite, Hoehe);

    const QString name = auswahl.datGewName.Value(2).toString();
    if (IstDeutsch()) {
        lblTitle->SetCaption(QString::fromUtf8("Mehrere Einträge für '") + name + "' gefunden.\r\n" +
                             QString::fromUtf8("Bitte gewünschte Nummer wählen."));
        lblVelmarNr->SetCaption("VELMAR-Nr.");
        lblKtNr->SetCaption("Kt.-Nr.");
    } else {
        lblTitle->SetCaption(QString::fromUtf8("Plusieurs entrées pour '") + name + "'.\r\n" +
                             QString::fromUtf8("Sélectionnez le numéro désiré."));
        lblVelmarNr->SetCaption("No VELMAR");
        lblKtNr->SetCaption("No cant.");
    }
}

void frmGewNrList::Form_Activate()
{
    if (lstGewNr->ListCount() > 0)
        lstGewNr->SetListIndex(0);
}

void frmGewNrList::cmdOk_Click()
{
    gGewNrListIndex = lstGewNr->ListIndex();
    Unload();
}

void frmGewNrList::lstGewNr_DblClick()
{
    cmdOk_Click();
}
